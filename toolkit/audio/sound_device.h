#pragma once

#include "toolkit/audio/voice_mixer.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include <sys/types.h>

// How much sound the device is asked to hold at a time. Short: a hit is heard within a few
// milliseconds of its tick. Safe: 23 ms, for a server that lets a short buffer run dry.
enum class BufferLength { Short, Safe };

// The sound card as SDL opens it, playing what its voice mixer adds up. SDL calls the mixer
// from a thread of its own, holding the device's lock; every call here that looks at or changes
// the voices takes that lock too, so a sound's samples are never read once its voice has been
// stopped or has let it go. All calls come from one thread; SDL's audio must be initialised.
class SoundDevice
{
public:
    using Clock = std::chrono::steady_clock;

    explicit SoundDevice(int voices);
    ~SoundDevice();
    SoundDevice(const SoundDevice &) = delete;
    SoundDevice &operator=(const SoundDevice &) = delete;

    // Opens the system's default device in the one format the sounds are converted to (see
    // wave_decoding.h), and starts it. May never return when a sound server takes the
    // connection and never answers.
    bool open(BufferLength length);
    // Stops every voice and lets the device go.
    void close();
    bool isOpen() const;
    BufferLength bufferLength() const { return m_bufferLength; }
    // The device was lost while open (its server ended, or the card went away), or SDL has
    // not asked for samples for a long while (its server stopped answering); it plays no more
    // and must be closed and opened again.
    bool isLost() const;
    // How often since the device opened SDL asked for samples much later than the buffer's
    // length after the last time: the card has run dry meanwhile, and the listener heard a gap.
    int dryRuns() const { return m_dryRuns.load(); }
    // Once SDL has mixed on its thread, raises that thread to real-time where the system allows
    // it (see sound_device.cpp); then does nothing until the device is opened again.
    void raiseMixingThread();

    // As VoiceMixer's, under the device's lock.
    int start(std::span<const unsigned char> samples, Clock::time_point startBy);
    void stop(int voice);
    bool isPlaying(int voice) const;
    int playingVoices() const;
    int lateSounds() const;
    // When the last sample of a voice mixed to its end will have been played by the device:
    // the rest of the buffer it went into, and what the server holds ahead of it. Nothing for
    // a voice that still plays, or that was stopped.
    std::optional<Clock::time_point> playedOutAt(int voice) const;

private:
    static void mixInto(void *device, std::uint8_t *output, int bytes);

    std::uint32_t m_device = 0; // SDL's id of the open device, 0 while closed
    BufferLength m_bufferLength = BufferLength::Short;
    Clock::duration m_bufferDuration{};
    VoiceMixer m_mixer;
    // SDL's thread's own, but for the count and the time of the last mix.
    Clock::time_point m_lastMix;
    std::atomic<Clock::rep> m_lastMixTicks{0};
    Clock::time_point m_openedAt;
    std::atomic<int> m_dryRuns{0};
    // The thread SDL mixes on, as it first calls the mixer; 0 until then.
    std::atomic<pid_t> m_mixingThread{0};
    bool m_isMixingThreadRaised = false;
};
