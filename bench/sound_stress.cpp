// Odd sound files against the game's tick: how late a tick comes around a hit that plays each
// file, how long the hit's call takes, the peak memory after many hits, and the CPU the process
// uses once the sounds are over. The tick here is a 64 Hz timer, as the game's runs.
// Usage: bench_sound_stress   (SDL_AUDIODRIVER chooses the device; default dummy)
#include "toolkit/audio/sound_playback.h"
#include "tools/wave_file.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace
{

constexpr qint64 TickNs = 15625000;
constexpr int Hits = 10;

double peakResidentMb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

double cpuSeconds()
{
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

WaveSound tone(int rate, double seconds)
{
    WaveSound sound;
    sound.sampleRate = rate;
    sound.samples.resize(static_cast<std::size_t>(rate * seconds));
    for (std::size_t i = 0; i < sound.samples.size(); ++i)
        sound.samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.06));
    return sound;
}

// Waits as the game does when nothing happens: in the event loop, without waking up.
void sleepInEventLoop(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// A silent wave file of the given data size, sparse on the disk and never held in memory here.
void writeSilentWave(const char *path, std::uint32_t dataBytes)
{
    writeWaveFile(path, WaveSound{});
    QFile file(path);
    file.open(QIODevice::ReadWrite);
    const auto putSize = [&](qint64 at, std::uint32_t size) {
        const char bytes[4] = {char(size), char(size >> 8), char(size >> 16), char(size >> 24)};
        file.seek(at);
        file.write(bytes, 4);
    };
    putSize(4, 36 + dataBytes);
    putSize(40, dataBytes);
    file.resize(44 + qint64{dataBytes});
}

struct Figures {
    double worstLateMs = 0; // the latest tick, the hits' included
    double worstCallMs = 0; // the longest hit call
    int mostVoices = 0;     // whether the file was heard at all
};

// Ticks for a while, playing the file on every 16th tick, and times every tick.
Figures tickWithHits(const char *file)
{
    Figures figures;
    QElapsedTimer clock;
    clock.start();
    qint64 due = TickNs;
    int tick = 0;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(15);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        figures.worstLateMs = std::max(figures.worstLateMs, (now - due) / 1e6);
        due = std::max(due + TickNs, now);
        figures.mostVoices = std::max(figures.mostVoices, soundPlaybackLoad().playingVoices);
        if (++tick % 16 == 0 && file) {
            QElapsedTimer call;
            call.start();
            sndPlaySound(file, PlayMode::Asynchronous);
            figures.worstCallMs = std::max(figures.worstCallMs, call.nsecsElapsed() / 1e6);
        }
        if (tick == 16 * Hits)
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    });
    timer.start();
    loop.exec();
    return figures;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    QDir::setCurrent(folder.path());
    writeWaveFile("hit.wav", tone(44100, 0.1));
    writeWaveFile("one-hertz.wav", tone(1, 1000)); // 2 KB that claim 1000 s
    writeSilentWave("huge.wav", 200000000);
    writeWaveFile("largest-played.wav", tone(8000, 45)); // near the bound once converted
    ::mkfifo("fifo.wav", 0644);

    startSoundDevice();
    QElapsedTimer waiting;
    waiting.start();
    while (soundDeviceState() == SoundDeviceState::Opening && waiting.elapsed() < 5000)
        sleepInEventLoop(10);
    std::printf("sound device: %s (SDL_AUDIODRIVER=%s)\n",
                soundDeviceState() == SoundDeviceState::Open ? "open" : "none",
                qgetenv("SDL_AUDIODRIVER").constData());

    std::printf("%-34s %20s %18s %8s\n", "160 ticks, a hit every 16th, playing",
                "worst tick (ms late)", "longest hit call (ms)", "heard");
    for (const char *file : {static_cast<const char *>(nullptr), "hit.wav", "missing.wav",
                             "one-hertz.wav", "huge.wav", "fifo.wav", "largest-played.wav"}) {
        sleepInEventLoop(300); // the sounds before are over
        const Figures figures = tickWithHits(file);
        std::printf("%-34s %20.2f %18.3f %8s\n", file ? file : "(no sound: the ticks alone)",
                    figures.worstLateMs, figures.worstCallMs,
                    file ? (figures.mostVoices > 0 ? "yes" : "no") : "");
    }
    std::printf("peak resident memory after all hits: %.1f MB (bound: 128)\n", peakResidentMb());

    // Idle once the sounds are over: the device is let go after a quiet spell.
    while (soundPlaybackLoad().playingVoices > 0)
        sleepInEventLoop(100); // the largest file plays for 45 s
    sleepInEventLoop(4000);
    const double idleStart = cpuSeconds();
    QElapsedTimer idle;
    idle.start();
    sleepInEventLoop(10000);
    std::printf("CPU idle after the sounds: %.2f %% of one core (aim: <= 0.1)\n",
                100 * (cpuSeconds() - idleStart) / (idle.nsecsElapsed() / 1e9));
    return 0;
}
