#pragma once

#include <QImage>
#include <QSize>

#include <string>

// Reads a bitmap file once, whole, into memory, and makes of those bytes the picture a control
// of the `shown` size shows: the picture's top-left part, at most that size (a control cuts a
// larger picture at its edges). A zero-byte file gives an empty picture. Raises EFOpenError
// "Cannot open file <path>" when the file is missing, cannot be read or is not a plain file,
// EReadError "Stream read error" when it is shorter than the 14-byte file header, and
// EInvalidGraphic "Bitmap image is not valid" when it lacks the "BM" signature, is larger than
// a skin file may be, or is not a whole picture of a kind we read.
QImage readBitmapFile(const std::string &path, const QSize &shown);
