#pragma once

#include <cstdint>
#include <string>
#include <vector>

// 16-bit PCM samples, the channels of one frame side by side (left, then right).
struct WaveSound {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;
};

// Writes a plain RIFF/WAVE file; false if it cannot be written.
bool writeWaveFile(const std::string &path, const WaveSound &sound);
