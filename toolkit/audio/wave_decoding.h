#pragma once

#include <cstddef>
#include <vector>

// The one format the sound device is opened with: 44100 Hz, 16-bit stereo in the machine's
// byte order, so a sound can be converted before the device is open.
constexpr int DeviceFrequency = 44100;
constexpr int DeviceChannels = 2;
constexpr int DeviceBytesPerFrame = DeviceChannels * 2;

// The samples of a RIFF/WAVE file converted to the device's format, all of them to the last
// frame, or nothing when the file is no wave file, cannot be read, has a sample rate outside
// 1000 Hz to 768 kHz, or would take more than maxBytes once converted (a short file at 1000 Hz
// may still take hundreds of megabytes). The file is taken over: its chunk sizes are cut to
// what it really holds, so that no header can make the reading reserve more memory than the
// file's own size warrants. What is checked before converting keeps the work and the memory
// within maxBytes.
std::vector<unsigned char> decodeWave(std::vector<unsigned char> file, std::size_t maxBytes);
