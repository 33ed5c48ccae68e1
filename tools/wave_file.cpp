#include "tools/wave_file.h"

#include <fstream>

namespace
{

// Wave files are little-endian whatever the machine.
void put(std::ofstream &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

bool writeWaveFile(const std::string &path, const WaveSound &sound)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto channels = static_cast<uint32_t>(sound.channels);
    const auto rate = static_cast<uint32_t>(sound.sampleRate);
    const auto dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    out.write("RIFF", 4);
    put(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(out, 16, 4); // size of the format block
    put(out, 1, 2);  // PCM
    put(out, channels, 2);
    put(out, rate, 4);
    put(out, rate * channels * 2, 4); // bytes per second
    put(out, channels * 2, 2);        // bytes per frame
    put(out, 16, 2);                  // bits per sample
    out.write("data", 4);
    put(out, dataBytes, 4);
    for (const int16_t sample : sound.samples)
        put(out, static_cast<uint16_t>(sample), 2);
    return static_cast<bool>(out.flush());
}
