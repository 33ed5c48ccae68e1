/*
 * Writes a sine tone of the given length and pitch as a wave file, filling a WaveSound sample by
 * sample and handing it to writeWaveFile.
 */
#include "wave_fixture.h"

#include "tools/wave_file.h"

#include <cmath>
#include <numbers>

bool writeTone(const QString &path, double seconds, double pitch)
{
    WaveSound sound;
    // The length is truncated to whole frames: 2 s at 44100 Hz gives 88200.
    const auto frames = static_cast<std::size_t>(seconds * sound.sampleRate);
    sound.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sound.sampleRate;
        sound.samples[i] =
            static_cast<int16_t>(std::lround(12000 * std::sin(2 * std::numbers::pi * pitch * t)));
    }
    return writeWaveFile(path.toStdString(), sound);
}
