#pragma once

#include <QByteArray>
#include <QString>

// Test sounds: a tone of the given length as a 16-bit 44100 Hz mono wave file.
bool writeTone(const QString &path, double seconds, double pitch = 440.0);
// Any bytes under a file name, for the files that are not what they claim to be.
bool writeBytes(const QString &path, const QByteArray &bytes);
