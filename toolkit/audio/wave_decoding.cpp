#include "toolkit/audio/wave_decoding.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace
{

bool isRiffWave(const std::vector<unsigned char> &file)
{
    return file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 &&
           std::memcmp(file.data() + 8, "WAVE", 4) == 0;
}

// SDL's buffer from SDL_LoadWAV_RW, freed with SDL's allocator.
struct WaveData {
    ~WaveData() { SDL_FreeWAV(samples); }
    SDL_AudioSpec audio = {}; // sample format, channels and rate
    Uint8 *samples = nullptr;
    Uint32 length = 0;
};

} // namespace

std::vector<unsigned char> decodeWave(const std::vector<unsigned char> &file, std::size_t maxBytes)
{
    // Other formats SDL knows are not ours to play.
    if (!isRiffWave(file) || file.size() > static_cast<std::size_t>(SDL_MAX_SINT32))
        return {};
    WaveData wave;
    SDL_RWops *memory = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!memory || !SDL_LoadWAV_RW(memory, 1, &wave.audio, &wave.samples, &wave.length))
        return {};
    const int frameBytes = SDL_AUDIO_BITSIZE(wave.audio.format) / 8 * wave.audio.channels;
    if (wave.audio.freq <= 0 || frameBytes <= 0)
        return {};
    // The converted length, worked out before any conversion is tried.
    const Uint64 frames = wave.length / static_cast<Uint32>(frameBytes);
    const Uint64 convertedFrames =
        frames * DeviceFrequency / static_cast<Uint64>(wave.audio.freq) + 1;
    if (convertedFrames * DeviceBytesPerFrame > maxBytes)
        return {};

    // Converted piece by piece, so that no more than the result and a piece's work space is
    // ever held.
    SDL_AudioStream *stream =
        SDL_NewAudioStream(wave.audio.format, wave.audio.channels, wave.audio.freq, AUDIO_S16SYS,
                           DeviceChannels, DeviceFrequency);
    if (!stream)
        return {};
    std::vector<unsigned char> samples;
    samples.reserve(static_cast<std::size_t>(convertedFrames * DeviceBytesPerFrame));
    const auto takeConverted = [&] {
        for (int ready = SDL_AudioStreamAvailable(stream); ready > 0 && samples.size() <= maxBytes;
             ready = SDL_AudioStreamAvailable(stream)) {
            const std::size_t at = samples.size();
            samples.resize(at + static_cast<std::size_t>(ready));
            const int got = SDL_AudioStreamGet(stream, samples.data() + at, ready);
            samples.resize(at + static_cast<std::size_t>(got > 0 ? got : 0));
            if (got <= 0)
                break;
        }
    };
    constexpr Uint32 Piece = 64 * 1024;
    const Uint32 usable = static_cast<Uint32>(frames) * static_cast<Uint32>(frameBytes);
    bool isWhole = true;
    for (Uint32 done = 0; done < usable && isWhole; done += Piece) {
        const Uint32 piece = std::min(Piece, usable - done);
        isWhole = SDL_AudioStreamPut(stream, wave.samples + done, static_cast<int>(piece)) == 0;
        takeConverted();
    }
    isWhole = isWhole && SDL_AudioStreamFlush(stream) == 0;
    takeConverted();
    SDL_FreeAudioStream(stream);
    if (!isWhole || samples.size() > maxBytes)
        return {};
    return samples;
}
