#include "toolkit/voice_mixer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace
{

constexpr std::size_t SampleBytes = sizeof(std::int16_t);
// The sums are kept this many samples at a time, on the stack: the device's thread must not
// allocate.
constexpr std::size_t PieceSamples = 512;

std::int16_t sampleAt(const unsigned char *bytes)
{
    std::int16_t sample;
    std::memcpy(&sample, bytes, SampleBytes);
    return sample;
}

// Clipped once, after every voice has been added: a loud voice and a quiet one of opposite
// sign still sum to what both would make on their own.
std::int16_t clipped(std::int32_t sum)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        sum, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

} // namespace

bool VoiceMixer::Voice::isPlaying() const
{
    return position + SampleBytes <= samples.size();
}

VoiceMixer::VoiceMixer(int voices) : m_voices(static_cast<std::size_t>(std::max(voices, 1))) {}

int VoiceMixer::start(std::span<const unsigned char> samples)
{
    auto chosen = std::find_if(m_voices.begin(), m_voices.end(),
                               [](const Voice &voice) { return !voice.isPlaying(); });
    if (chosen == m_voices.end())
        chosen = std::min_element(
            m_voices.begin(), m_voices.end(),
            [](const Voice &one, const Voice &other) { return one.started < other.started; });
    *chosen = {samples, 0, ++m_starts};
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

void VoiceMixer::mix(std::span<unsigned char> output)
{
    std::array<std::int32_t, PieceSamples> sums;
    const std::size_t samples = output.size() / SampleBytes;
    for (std::size_t done = 0; done < samples; done += PieceSamples) {
        const std::span<std::int32_t> piece(sums.data(), std::min(PieceSamples, samples - done));
        std::fill(piece.begin(), piece.end(), 0);
        for (Voice &voice : m_voices)
            addInto(voice, piece);
        unsigned char *out = output.data() + done * SampleBytes;
        for (const std::int32_t sum : piece) {
            const std::int16_t sample = clipped(sum);
            std::memcpy(out, &sample, SampleBytes);
            out += SampleBytes;
        }
    }
    // An odd byte left over is no whole sample.
    std::fill(output.begin() + static_cast<std::ptrdiff_t>(samples * SampleBytes), output.end(), 0);
}

void VoiceMixer::addInto(Voice &voice, std::span<std::int32_t> sums)
{
    if (!voice.isPlaying())
        return;
    const std::size_t left = (voice.samples.size() - voice.position) / SampleBytes;
    const std::size_t count = std::min(left, sums.size());
    const unsigned char *in = voice.samples.data() + voice.position;
    for (std::size_t i = 0; i < count; ++i)
        sums[i] += sampleAt(in + i * SampleBytes);
    voice.position += count * SampleBytes;
    if (!voice.isPlaying())
        voice = {}; // nothing of the sound is looked at again
}
