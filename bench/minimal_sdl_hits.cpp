// The floor for the game's hit sounds: the least an SDL2 program does to play a hit. Linked to
// SDL, it opens the default device once, in the wave file's own format, with a buffer of
// FRAMES frames, and on each hit restarts the sound at its callback's next call.
// Usage: bench_minimal_sdl_hits FRAMES WAVE INTERVAL_MS COUNT
// Prints "driver NAME", then "hit NS" (CLOCK_MONOTONIC) as each hit is asked for.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace
{

Uint8 *sound = nullptr;
Uint32 soundBytes = 0;
Uint32 position = 0;
std::atomic<bool> isHitAsked{false};

long long nowNs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void SDLCALL fill(void *, Uint8 *out, int bytes)
{
    if (isHitAsked.exchange(false))
        position = 0;
    const Uint32 count = std::min(soundBytes - position, static_cast<Uint32>(bytes));
    std::memcpy(out, sound + position, count);
    std::memset(out + count, 0, static_cast<std::size_t>(bytes) - count);
    position += count;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s FRAMES WAVE INTERVAL_MS COUNT\n", argv[0]);
        return 2;
    }
    SDL_AudioSpec format;
    if (SDL_Init(SDL_INIT_AUDIO) != 0 || !SDL_LoadWAV(argv[2], &format, &sound, &soundBytes)) {
        std::fprintf(stderr, "bench_minimal_sdl_hits: %s\n", SDL_GetError());
        return 1;
    }
    position = soundBytes;
    format.samples = static_cast<Uint16>(std::atoi(argv[1]));
    format.callback = fill;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (device == 0) {
        std::fprintf(stderr, "bench_minimal_sdl_hits: %s\n", SDL_GetError());
        return 1;
    }
    SDL_PauseAudioDevice(device, 0);
    std::printf("driver %s\n", SDL_GetCurrentAudioDriver());
    std::fflush(stdout);
    SDL_Delay(300);
    const int interval = std::atoi(argv[3]);
    for (int hit = 0, count = std::atoi(argv[4]); hit < count; ++hit) {
        std::printf("hit %lld\n", nowNs());
        std::fflush(stdout);
        isHitAsked = true;
        SDL_Delay(static_cast<Uint32>(interval));
    }
    SDL_CloseAudioDevice(device);
    SDL_FreeWAV(sound);
    SDL_Quit();
    return 0;
}
