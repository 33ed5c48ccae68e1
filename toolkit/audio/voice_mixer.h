#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Adds up the sounds that play at once, as the sound device asks for more. A sound is signed
// 16-bit samples in the machine's byte order, the channels of a frame side by side, exactly as
// the device plays them; sounds are added sample by sample, so each channel adds to its own,
// and sums beyond a knee are bent below full scale.
// A voice only points into its sound's samples: whoever starts a sound keeps the samples
// unchanged and alive until its voice no longer plays. Not safe from two threads at once.
//
// Our own rather than SDL2_mixer: the game plays a few short waves, already converted to the
// device's format, which takes the 140 lines of voice_mixer.cpp. Debian's libsdl2-mixer-2.0-0
// depends on six codec libraries the game never uses (FLAC, MIDI through fluidsynth and a sound
// font, MOD, MP3, Opus, Vorbis), and fluidsynth in turn on JACK, libsndfile, libinstpatch and
// readline: all of them installed on every player's machine and loaded with the mixer.
class VoiceMixer
{
public:
    using Clock = std::chrono::steady_clock;

    // Where a voice's last sample went: into the output asked for at mixedAt, at that byte.
    struct VoiceEnd {
        Clock::time_point mixedAt;
        std::size_t byteOffset = 0;
    };

    explicit VoiceMixer(int voices);

    // Starts a sound on a free voice; when every voice is busy, the sound started longest ago is
    // cut off to make room. Returns the voice. A sound whose first samples have not been asked
    // for by startBy is dropped unheard: played late it would only sound out of place, and the
    // sounds held up together would come out as one loud crack.
    int start(std::span<const unsigned char> samples,
              Clock::time_point startBy = Clock::time_point::max());
    void stop(int voice);
    void stopAll();
    // False once the voice's sound has been mixed to its end, stopped or cut off.
    bool isPlaying(int voice) const;
    int playingVoices() const;
    // Where the voice's sound ended once it has been mixed to its end; nothing while it plays,
    // and for a sound stopped, cut off or dropped.
    std::optional<VoiceEnd> endOf(int voice) const;
    // How many sounds were dropped for starting too late.
    int lateSounds() const { return m_lateSounds; }

    // Fills the output with the next samples of every voice added up, silence where none plays.
    // A voice whose sound ends within the output is free again from there. The output is asked
    // for at the time now.
    void mix(std::span<unsigned char> output, Clock::time_point now = Clock::time_point::min());

private:
    struct Voice {
        std::span<const unsigned char> samples;
        std::size_t position = 0;  // bytes mixed so far
        std::uint64_t started = 0; // the number of the start, to tell the oldest
        Clock::time_point startBy = Clock::time_point::max();
        std::optional<VoiceEnd> end; // once mixed to its end
        bool isPlaying() const;
    };

    void dropLateVoices(Clock::time_point now);
    void addUpInto(std::span<unsigned char> piece);
    void addInto(Voice &voice, std::span<std::int64_t> sums);
    void copyInto(Voice &voice, std::span<unsigned char> piece);
    void advance(Voice &voice, std::size_t bytes);

    std::vector<Voice> m_voices;
    std::uint64_t m_starts = 0;
    int m_lateSounds = 0;
    // The output being mixed: when it was asked for, and how far it has been filled.
    Clock::time_point m_mixedAt;
    std::size_t m_mixedBytes = 0;
};
