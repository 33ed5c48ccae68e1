#pragma once

#include <QImage>

#include <string>

// Reads a bitmap file into a new picture. A zero-byte file gives an empty picture. Raises
// EFOpenError "Cannot open file <path>" when the file is missing, cannot be read or is not a
// plain file, EReadError "Stream read error" when it is shorter than the 14-byte file header,
// and EInvalidGraphic "Bitmap image is not valid" when it lacks the "BM" signature or cannot
// be decoded (pictures too large to hold included).
QImage readBitmapFile(const std::string &path);
