// Plays the game's sounds as a match does, for the sound suite and the sound benchmark: hits of
// left.wav from the current directory at a fixed interval, with the device held as during a
// match (unless --free), then end.wav played to its end (with --end). Prints on standard output,
// on the CLOCK_MONOTONIC clock in nanoseconds: "open NS" once the device is open, "hit NS" as
// each hit is asked for, "end NS" before the end sound and "over NS" once its call returned,
// and last "load LATE FAILED LOST", the sounds dropped for starting late, the failed openings
// and the lost devices. With --silent MS it then stays held and silent that long, and prints
// "held_cpu_ms" for that time; lets the device go, waits out the quiet spell, and prints
// "free_cpu_ms" for as long again.
// Usage: kelvane_sound_hits [--free] [--end] [--silent MS] INTERVAL_MS COUNT
//        kelvane_sound_hits --clock   (prints "now NS" and ends: the time for a script)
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

double cpuMs()
{
    timespec used = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// The CPU time the process uses over a while of doing nothing itself.
double cpuMsOver(std::chrono::milliseconds duration)
{
    const double before = cpuMs();
    std::this_thread::sleep_for(duration);
    return cpuMs() - before;
}

void say(const char *what)
{
    std::printf("%s %lld\n", what, nowNs());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--clock") == 0) {
        say("now");
        return 0;
    }
    setSoundIconName(KELVANE_DESKTOP_ID); // as the game does, before any thread
    QCoreApplication application(argc, argv);
    bool isHeld = true;
    bool playsEnd = false;
    std::chrono::milliseconds silent{0};
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        isHeld = isHeld && std::strcmp(argv[first], "--free") != 0;
        playsEnd = playsEnd || std::strcmp(argv[first], "--end") == 0;
        if (std::strcmp(argv[first], "--silent") == 0 && first + 1 < argc)
            silent = std::chrono::milliseconds(std::atoi(argv[++first]));
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: %s [--free] [--end] INTERVAL_MS COUNT\n", argv[0]);
        return 2;
    }
    const auto interval = std::chrono::milliseconds(std::atoi(argv[first]));
    const int count = std::atoi(argv[first + 1]);

    setSoundName("Kelvane"); // as the game names itself
    startSoundDevice();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (soundDeviceState() == SoundDeviceState::Opening &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (soundDeviceState() == SoundDeviceState::Open)
        say("open");
    if (isHeld)
        holdSoundDevice();
    // As long as the ball takes to cross the field before the first hit of a match.
    std::this_thread::sleep_for(std::chrono::seconds(1));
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
    if (silent.count() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the last sound over
        std::printf("held_cpu_ms %.1f\n", cpuMsOver(silent));
        releaseSoundDevice();
        std::this_thread::sleep_for(std::chrono::milliseconds(3500)); // the quiet spell
        std::printf("free_cpu_ms %.1f\n", cpuMsOver(silent));
    }
    releaseSoundDevice();
    const SoundPlaybackLoad load = soundPlaybackLoad();
    std::printf("load %d %d %d\n", load.lateSounds, load.failedOpenings, load.lostDevices);
    return 0;
}
