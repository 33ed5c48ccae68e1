#pragma once

#include <QString>

// Test sounds: a tone of the given length as a 16-bit 44100 Hz mono wave file.
bool writeTone(const QString &path, double seconds, double pitch = 440.0);

// A wave file of one level throughout, 16-bit 44100 Hz stereo: the device's own format, so
// it plays as written, and what sounds at any moment tells which of such sounds play.
bool writeLevel(const QString &path, double seconds, qint16 level);

// A 2 KB wave file that declares a sample rate of 1 Hz: 1000 samples meant to last 1000 s.
bool writeOneHertzWave(const QString &path);

// A well-formed 16-bit 44100 Hz mono wave file of the given data size, silent; the file is
// sparse, so it takes no room on the disk.
bool writeSilentWave(const QString &path, qint64 dataBytes);
