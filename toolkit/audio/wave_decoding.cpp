#include "toolkit/audio/wave_decoding.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{

// Sample rates outside these are no sound anyone records, and SDL's converter sizes its work
// space by how far the rate is from the device's: at 1 Hz, 180 MB for a single frame.
constexpr int MinFrequency = 1000;
constexpr int MaxFrequency = 768000;
// The device's frames one piece given to SDL's converter may become.
constexpr Uint64 MaxConvertedPieceFrames = 16 * 1024;

bool isRiffWave(const std::vector<unsigned char> &file)
{
    return file.size() >= 12 && std::memcmp(file.data(), "RIFF", 4) == 0 &&
           std::memcmp(file.data() + 8, "WAVE", 4) == 0;
}

std::uint32_t readSize(const std::vector<unsigned char> &file, std::size_t at)
{
    return static_cast<std::uint32_t>(file[at]) | static_cast<std::uint32_t>(file[at + 1]) << 8 |
           static_cast<std::uint32_t>(file[at + 2]) << 16 |
           static_cast<std::uint32_t>(file[at + 3]) << 24;
}

void writeSize(std::vector<unsigned char> &file, std::size_t at, std::uint32_t size)
{
    for (int i = 0; i < 4; ++i)
        file[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(size >> (8 * i));
}

// SDL reserves what a chunk's header claims before it reads the chunk, so a header claiming
// 4 GiB of samples makes it ask for 4 GiB. Every size is cut here to the bytes that follow it.
void cutChunkSizesToFile(std::vector<unsigned char> &file)
{
    const auto cut = [&](std::size_t sizeAt) {
        const std::size_t following = file.size() - (sizeAt + 4);
        const std::uint32_t claimed = readSize(file, sizeAt);
        const std::uint32_t real =
            static_cast<std::uint32_t>(std::min<std::size_t>(claimed, following));
        writeSize(file, sizeAt, real);
        return real;
    };
    cut(4); // the RIFF chunk
    for (std::size_t chunk = 12; chunk + 8 <= file.size();) {
        const std::uint32_t size = cut(chunk + 4);
        chunk += 8 + std::size_t{size} + (size & 1); // chunks start on even offsets
    }
}

// SDL's buffer from SDL_LoadWAV_RW, freed with SDL's allocator.
struct WaveData {
    ~WaveData() { SDL_FreeWAV(samples); }
    SDL_AudioSpec audio = {}; // sample format, channels and rate
    Uint8 *samples = nullptr;
    Uint32 length = 0;
};

// What SDL_LoadWAV_RW gives: unsigned 8-bit samples are silent at their middle, the signed and
// floating ones at zero.
unsigned char silenceOf(SDL_AudioFormat format)
{
    return format == AUDIO_U8 ? 0x80 : 0x00;
}

} // namespace

std::vector<unsigned char> decodeWave(std::vector<unsigned char> file, std::size_t maxBytes)
{
    // Other formats SDL knows are not ours to play.
    if (!isRiffWave(file) || file.size() > static_cast<std::size_t>(SDL_MAX_SINT32))
        return {};
    cutChunkSizesToFile(file);
    WaveData wave;
    SDL_RWops *memory = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!memory || !SDL_LoadWAV_RW(memory, 1, &wave.audio, &wave.samples, &wave.length))
        return {};
    file = {}; // SDL holds its own copy of the samples now
    const int frameBytes = SDL_AUDIO_BITSIZE(wave.audio.format) / 8 * wave.audio.channels;
    if (wave.audio.freq < MinFrequency || wave.audio.freq > MaxFrequency || frameBytes <= 0)
        return {};
    // The converted length, worked out before any conversion is tried.
    const Uint64 frames = wave.length / static_cast<Uint32>(frameBytes);
    const Uint64 sourceRate = static_cast<Uint64>(wave.audio.freq);
    const Uint64 convertedFrames = (frames * DeviceFrequency + sourceRate / 2) / sourceRate;
    const std::size_t convertedBytes =
        static_cast<std::size_t>(convertedFrames) * DeviceBytesPerFrame;
    if (convertedBytes > maxBytes)
        return {};

    // Converted piece by piece, so that no more than the result and a piece's work space is
    // ever held. Every piece is whole frames: SDL refuses a piece that ends inside a frame, as
    // 65,536 bytes would for 3, 5, 6 or 7 channels.
    SDL_AudioStream *stream =
        SDL_NewAudioStream(wave.audio.format, wave.audio.channels, wave.audio.freq, AUDIO_S16SYS,
                           DeviceChannels, DeviceFrequency);
    if (!stream)
        return {};
    std::vector<unsigned char> samples;
    samples.reserve(convertedBytes);
    const auto takeConverted = [&] {
        for (int ready = SDL_AudioStreamAvailable(stream);
             ready > 0 && samples.size() < convertedBytes;
             ready = SDL_AudioStreamAvailable(stream)) {
            const std::size_t at = samples.size();
            const std::size_t wanted =
                std::min<std::size_t>(static_cast<std::size_t>(ready), convertedBytes - at);
            samples.resize(at + wanted);
            const int got =
                SDL_AudioStreamGet(stream, samples.data() + at, static_cast<int>(wanted));
            samples.resize(at + static_cast<std::size_t>(got > 0 ? got : 0));
            if (got <= 0)
                break;
        }
    };
    // A piece's frames, at most 64 KiB, and few enough that SDL's work space for converting
    // them stays small however far the sample rate is from the device's: SDL sizes that space
    // by what the piece becomes.
    const Uint64 pieceFrames = std::clamp<Uint64>(
        MaxConvertedPieceFrames * sourceRate / DeviceFrequency, 1, 64 * 1024 / frameBytes);
    const auto piece = static_cast<Uint32>(pieceFrames * static_cast<Uint64>(frameBytes));
    const Uint32 usable = static_cast<Uint32>(frames) * static_cast<Uint32>(frameBytes);
    bool isWhole = true;
    for (Uint32 done = 0; done < usable && isWhole; done += piece) {
        const Uint32 size = std::min(piece, usable - done);
        isWhole = SDL_AudioStreamPut(stream, wave.samples + done, static_cast<int>(size)) == 0;
        takeConverted();
    }
    // SDL's resampler holds back the last few hundred frames it was given, and its flush lets
    // some of them go unconverted. Silence after the sound carries all of it through; the
    // result is then cut to the sound's own length.
    const Uint64 holdBack = 1024 * ((sourceRate + DeviceFrequency - 1) / DeviceFrequency);
    const std::vector<unsigned char> silence(
        static_cast<std::size_t>(std::min<Uint64>(holdBack, piece / frameBytes) * frameBytes),
        silenceOf(wave.audio.format));
    for (Uint64 padded = 0; padded < holdBack && isWhole && samples.size() < convertedBytes;
         padded += silence.size() / static_cast<std::size_t>(frameBytes)) {
        isWhole = SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0;
        takeConverted();
    }
    if (isWhole && samples.size() < convertedBytes) {
        isWhole = SDL_AudioStreamFlush(stream) == 0;
        takeConverted();
    }
    SDL_FreeAudioStream(stream);
    if (!isWhole)
        return {};
    return samples;
}
