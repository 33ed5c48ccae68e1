#pragma once

#include <QString>

// Test sounds: a tone of the given length as a 16-bit 44100 Hz mono wave file.
bool writeTone(const QString &path, double seconds, double pitch = 440.0);
