// Plays the game's sounds as a match does, for the sound suite and the sound benchmark: hits of
// left.wav from the current directory at a fixed interval, with the device held as during a
// match (unless --free), then end.wav played to its end (with --end). Prints on standard output,
// on the CLOCK_MONOTONIC clock in nanoseconds: "open NS" once the device is open, "hit NS" as
// each hit is asked for, "end NS" before the end sound and "over NS" once its call returned,
// and last "load LATE FAILED LOST", the sounds dropped for starting late, the failed openings
// and the lost devices.
// Usage: kelvane_sound_hits [--free] [--end] INTERVAL_MS COUNT
#include "toolkit/audio/sound_playback.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <thread>

namespace
{

long long nowNs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void say(const char *what)
{
    std::printf("%s %lld\n", what, nowNs());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    bool isHeld = true;
    bool playsEnd = false;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        isHeld = isHeld && std::strcmp(argv[first], "--free") != 0;
        playsEnd = playsEnd || std::strcmp(argv[first], "--end") == 0;
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: %s [--free] [--end] INTERVAL_MS COUNT\n", argv[0]);
        return 2;
    }
    const auto interval = std::chrono::milliseconds(std::atoi(argv[first]));
    const int count = std::atoi(argv[first + 1]);

    startSoundDevice();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (soundDeviceState() == SoundDeviceState::Opening &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (soundDeviceState() == SoundDeviceState::Open)
        say("open");
    if (isHeld)
        holdSoundDevice();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto next = std::chrono::steady_clock::now();
    for (int hit = 0; hit < count; ++hit) {
        std::this_thread::sleep_until(next);
        say("hit");
        sndPlaySound("left.wav", PlayMode::Asynchronous);
        next += interval;
    }
    std::this_thread::sleep_until(next);
    if (playsEnd) {
        say("end");
        sndPlaySound("end.wav", PlayMode::Synchronous);
        say("over");
    }
    releaseSoundDevice();
    const SoundPlaybackLoad load = soundPlaybackLoad();
    std::printf("load %d %d %d\n", load.lateSounds, load.failedOpenings, load.lostDevices);
    return 0;
}
