// Records a sound server's monitor source (through the PulseAudio protocol, which PipeWire
// serves too) for a while and prints each sound heard in it: when it started on the
// CLOCK_MONOTONIC clock, its peak, how long it sat at full scale and how long it lasted.
// Usage: kelvane_monitor_onsets SOURCE SECONDS
// Recording ends after SECONDS, or sooner on SIGTERM or SIGINT, so that a test can stop it once
// what it waits for has happened. Prints "ready NS" once recording, then at the end one line
// per sound:
// "onset NS PEAK FULL_SCALE_US LENGTH_US".
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace
{

constexpr int Rate = 44100;
constexpr int Channels = 2;
constexpr int ReadFrames = 64;
// A sound starts where a sample reaches Quiet after at least QuietFrames below it, and ends
// where QuietFrames below it follow. The null sink's silence is exact zeros.
constexpr int Quiet = 300;
constexpr std::int64_t QuietFrames = Rate * 20 / 1000;
constexpr int FullScale = 32700;

volatile std::sig_atomic_t isStopAsked = 0;

void askStop(int)
{
    isStopAsked = 1;
}

std::int64_t nowNs()
{
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t framesNs(std::int64_t frames)
{
    return frames * 1'000'000'000 / Rate;
}

// A sound's start is timed from the reads that return its first frames, up to this many frames
// after it: each read's time less the frames it returned after the start is a late estimate of
// it (the read may have waited to be scheduled), and the earliest is the closest. Only reads
// just after the start count, so neither the sink's clock drifting from ours nor a stretch the
// server never delivered shifts it.
constexpr std::int64_t TimingFrames = Rate * 50 / 1000;

struct Sound {
    std::int64_t firstFrame = 0;
    std::int64_t startNs = INT64_MAX;
    std::int64_t frames = 0;
    std::int64_t fullScaleFrames = 0;
    int peak = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SOURCE SECONDS\n", argv[0]);
        return 2;
    }
    const pa_sample_spec sampleFormat = {PA_SAMPLE_S16LE, Rate, Channels};
    // Small fragments: each read returns as soon as the server has the samples.
    const pa_buffer_attr attributes = {
        static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
        static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1), ReadFrames * Channels * 2};
    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "kelvane-monitor", PA_STREAM_RECORD, argv[1],
                                      "monitor", &sampleFormat, nullptr, &attributes, &error);
    if (!stream) {
        std::fprintf(stderr, "kelvane_monitor_onsets: %s\n", pa_strerror(error));
        return 1;
    }
    std::signal(SIGTERM, askStop);
    std::signal(SIGINT, askStop);
    const std::int64_t endNs = nowNs() + static_cast<std::int64_t>(std::atof(argv[2]) * 1e9);
    std::printf("ready %lld\n", static_cast<long long>(nowNs()));
    std::fflush(stdout);

    std::int64_t frames = 0;
    std::int64_t quietFor = QuietFrames;
    std::int64_t lastLoud = 0;
    bool isSounding = false;
    Sound sound;
    std::vector<Sound> sounds;
    std::int16_t buffer[ReadFrames * Channels];
    while (nowNs() < endNs && !isStopAsked) {
        if (pa_simple_read(stream, buffer, sizeof buffer, &error) < 0) {
            std::fprintf(stderr, "kelvane_monitor_onsets: %s\n", pa_strerror(error));
            break;
        }
        const std::int64_t readAt = nowNs();
        for (int i = 0; i < ReadFrames; ++i, ++frames) {
            int level = 0;
            for (int c = 0; c < Channels; ++c)
                level = std::max(level, std::abs(static_cast<int>(buffer[i * Channels + c])));
            if (!isSounding) {
                if (level >= Quiet && quietFor >= QuietFrames) {
                    isSounding = true;
                    sound = {frames, INT64_MAX, 0, 0, 0};
                } else {
                    quietFor = level < Quiet ? quietFor + 1 : 0;
                    continue;
                }
            }
            sound.peak = std::max(sound.peak, level);
            sound.fullScaleFrames += level >= FullScale ? 1 : 0;
            if (level >= Quiet) {
                lastLoud = frames;
            } else if (frames - lastLoud >= QuietFrames) {
                sound.frames = lastLoud + 1 - sound.firstFrame;
                sounds.push_back(sound);
                isSounding = false;
                quietFor = frames - lastLoud;
            }
        }
        const auto timeStart = [&](Sound &timed) {
            if (frames - timed.firstFrame <= TimingFrames)
                timed.startNs =
                    std::min(timed.startNs, readAt - framesNs(frames - timed.firstFrame));
        };
        for (auto heard = sounds.rbegin(); heard != sounds.rend(); ++heard)
            timeStart(*heard);
        if (isSounding)
            timeStart(sound);
    }
    pa_simple_free(stream);
    for (const Sound &heard : sounds) {
        std::printf("onset %lld %d %lld %lld\n", static_cast<long long>(heard.startNs), heard.peak,
                    static_cast<long long>(framesNs(heard.fullScaleFrames) / 1000),
                    static_cast<long long>(framesNs(heard.frames) / 1000));
    }
    return 0;
}
