#include "toolkit/audio/voice_mixer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{

constexpr std::size_t SampleBytes = sizeof(std::int16_t);
// The output is made this many samples at a time; the sums of a piece are kept on the stack,
// as the device's thread must not allocate.
constexpr std::size_t PieceSamples = 512;

std::int16_t sampleAt(const unsigned char *bytes)
{
    std::int16_t sample;
    std::memcpy(&sample, bytes, SampleBytes);
    return sample;
}

// Voices added up are bent once, after every voice has been added (a loud voice and a quiet
// one of opposite sign still sum to what both would make on their own): up to the knee a sum
// passes unchanged, and beyond it it is bent smoothly, without a corner, towards the ceiling,
// which it never reaches. So two loud sounds together never clip, where clipped they would hold
// full scale and crackle; one sound alone is copied through as loud as it is.
constexpr std::int64_t Knee = 24000;
constexpr std::int64_t Ceiling = 32000;

std::int16_t limited(std::int64_t sum)
{
    const std::int64_t size = sum < 0 ? -sum : sum;
    if (size <= Knee)
        return static_cast<std::int16_t>(sum);
    const std::int64_t over = size - Knee;
    const std::int64_t room = Ceiling - Knee;
    const std::int64_t bent = Knee + over * room / (over + room);
    return static_cast<std::int16_t>(sum < 0 ? -bent : bent);
}

} // namespace

bool VoiceMixer::Voice::isPlaying() const
{
    return position + SampleBytes <= samples.size();
}

VoiceMixer::VoiceMixer(int voices) : m_voices(static_cast<std::size_t>(std::max(voices, 1))) {}

int VoiceMixer::start(std::span<const unsigned char> samples, Clock::time_point startBy)
{
    auto chosen = std::find_if(m_voices.begin(), m_voices.end(),
                               [](const Voice &voice) { return !voice.isPlaying(); });
    if (chosen == m_voices.end())
        chosen = std::min_element(
            m_voices.begin(), m_voices.end(),
            [](const Voice &one, const Voice &other) { return one.started < other.started; });
    *chosen = {samples, 0, ++m_starts, startBy, std::nullopt};
    return static_cast<int>(chosen - m_voices.begin());
}

void VoiceMixer::stop(int voice)
{
    if (voice >= 0 && voice < static_cast<int>(m_voices.size()))
        m_voices[static_cast<std::size_t>(voice)] = {};
}

void VoiceMixer::stopAll()
{
    std::fill(m_voices.begin(), m_voices.end(), Voice{});
}

bool VoiceMixer::isPlaying(int voice) const
{
    return voice >= 0 && voice < static_cast<int>(m_voices.size()) &&
           m_voices[static_cast<std::size_t>(voice)].isPlaying();
}

int VoiceMixer::playingVoices() const
{
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(),
                                          [](const Voice &voice) { return voice.isPlaying(); }));
}

std::optional<VoiceMixer::VoiceEnd> VoiceMixer::endOf(int voice) const
{
    if (voice < 0 || voice >= static_cast<int>(m_voices.size()))
        return std::nullopt;
    return m_voices[static_cast<std::size_t>(voice)].end;
}

void VoiceMixer::dropLateVoices(Clock::time_point now)
{
    for (Voice &voice : m_voices) {
        if (voice.isPlaying() && voice.position == 0 && voice.startBy < now) {
            voice = {};
            ++m_lateSounds;
        }
    }
}

void VoiceMixer::mix(std::span<unsigned char> output, Clock::time_point now)
{
    dropLateVoices(now);
    m_mixedAt = now;
    const std::size_t samples = output.size() / SampleBytes;
    for (std::size_t done = 0; done < samples; done += PieceSamples) {
        m_mixedBytes = done * SampleBytes;
        const std::span<unsigned char> piece = output.subspan(
            done * SampleBytes, std::min(PieceSamples, samples - done) * SampleBytes);
        // Most of the time nothing plays, or one sound alone: those need no adding up.
        const auto playing = std::find_if(m_voices.begin(), m_voices.end(),
                                          [](const Voice &voice) { return voice.isPlaying(); });
        if (playing == m_voices.end())
            std::fill(piece.begin(), piece.end(), 0);
        else if (playingVoices() == 1)
            copyInto(*playing, piece);
        else
            addUpInto(piece);
    }
    // An odd byte left over is no whole sample.
    std::fill(output.begin() + static_cast<std::ptrdiff_t>(samples * SampleBytes), output.end(), 0);
}

void VoiceMixer::addUpInto(std::span<unsigned char> piece)
{
    std::array<std::int64_t, PieceSamples> buffer;
    const std::span<std::int64_t> sums(buffer.data(), piece.size() / SampleBytes);
    std::fill(sums.begin(), sums.end(), 0);
    for (Voice &voice : m_voices)
        addInto(voice, sums);
    unsigned char *out = piece.data();
    for (const std::int64_t sum : sums) {
        const std::int16_t sample = limited(sum);
        std::memcpy(out, &sample, SampleBytes);
        out += SampleBytes;
    }
}

void VoiceMixer::copyInto(Voice &voice, std::span<unsigned char> piece)
{
    const std::size_t count =
        std::min((voice.samples.size() - voice.position) / SampleBytes * SampleBytes, piece.size());
    std::memcpy(piece.data(), voice.samples.data() + voice.position, count);
    std::fill(piece.begin() + static_cast<std::ptrdiff_t>(count), piece.end(), 0);
    advance(voice, count);
}

void VoiceMixer::addInto(Voice &voice, std::span<std::int64_t> sums)
{
    if (!voice.isPlaying())
        return;
    const std::size_t left = (voice.samples.size() - voice.position) / SampleBytes;
    const std::size_t count = std::min(left, sums.size());
    const unsigned char *in = voice.samples.data() + voice.position;
    for (std::size_t i = 0; i < count; ++i)
        sums[i] += sampleAt(in + i * SampleBytes);
    advance(voice, count * SampleBytes);
}

void VoiceMixer::advance(Voice &voice, std::size_t bytes)
{
    voice.position += bytes;
    if (!voice.isPlaying()) {
        // Nothing of the sound is looked at again; where it ended is kept until the voice
        // plays another.
        const VoiceEnd end{m_mixedAt, m_mixedBytes + bytes};
        voice = {};
        voice.end = end;
    }
}
