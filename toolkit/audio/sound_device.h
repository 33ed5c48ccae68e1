#pragma once

#include "toolkit/audio/voice_mixer.h"

#include <cstdint>
#include <span>

// The sound card as SDL opens it, playing what its voice mixer adds up. SDL calls the mixer
// from a thread of its own, holding the device's lock; every call here that looks at or changes
// the voices takes that lock too, so a sound's samples are never read once its voice has been
// stopped or has let it go. All calls come from one thread; SDL's audio must be initialised.
class SoundDevice
{
public:
    explicit SoundDevice(int voices);
    ~SoundDevice();
    SoundDevice(const SoundDevice &) = delete;
    SoundDevice &operator=(const SoundDevice &) = delete;

    // Opens the system's default device in the one format the sounds are converted to (see
    // wave_decoding.h), and starts it. May never return when a sound server takes the
    // connection and never answers.
    bool open();
    // Stops every voice and lets the device go.
    void close();
    bool isOpen() const;

    // As VoiceMixer's, under the device's lock.
    int start(std::span<const unsigned char> samples);
    void stop(int voice);
    bool isPlaying(int voice) const;
    int playingVoices() const;

private:
    std::uint32_t m_device = 0; // SDL's id of the open device, 0 while closed
    VoiceMixer m_mixer;
};
