#include "toolkit/audio/converted_sounds.h"

#include "toolkit/audio/wave_decoding.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// The bounds that keep any sound file from stalling the game or filling its memory: a file is
// read whole, a sound is at most about 47 s once converted, and the converted sounds kept for
// the next hit, playing ones included, take at most this much together.
constexpr std::int64_t MaxFileBytes = 8 << 20;
constexpr std::size_t MaxSoundBytes = 8 << 20;
constexpr std::size_t MaxKeptBytes = 24 << 20;

// Converting a large file takes a tenth of a second or more of CPU. On a busy machine the
// game's own thread must not have to share a core with that while a match runs, so a hit's
// file is converted on a thread that gives way to every other. Not a sound the game waits for:
// beside a few programs at the usual priority such a thread gets a hundredth of a core, and the
// end sound's second of samples then took longer to convert than the game waits for it to
// start; the game's thread has nothing to do meanwhile.
std::vector<unsigned char> convert(std::vector<unsigned char> file, ConversionPriority priority)
{
    std::vector<unsigned char> samples;
    std::thread([&] {
        if (priority == ConversionPriority::GivingWay)
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
        samples = decodeWave(std::move(file), MaxSoundBytes);
        SDL_TLSCleanup(); // SDL's error text for this thread
    }).join();
    return samples;
}

} // namespace

std::chrono::microseconds ConvertedSound::length() const
{
    return std::chrono::microseconds(std::uint64_t{samples.size()} * 1000000 /
                                     (DeviceFrequency * DeviceBytesPerFrame)) +
           1ms;
}

ConvertedSounds::ConvertedSounds(LettingGo lettingGo) : m_lettingGo(std::move(lettingGo)) {}

std::shared_ptr<const ConvertedSound> ConvertedSounds::soundOf(const std::string &path,
                                                               ConversionPriority priority)
{
    const std::optional<FileIdentity> identity = regularFileIdentity(path);
    if (!identity || identity->size > MaxFileBytes)
        return nullptr;
    if (auto kept = keptSound(*identity))
        return kept;
    std::optional<FileBytes> file = readRegularFile(path, MaxFileBytes);
    if (!file)
        return nullptr;
    // Replaced between the look at its entry and the reading by a version kept already: kept
    // twice, it would be counted twice against the bound and let go twice.
    if (auto kept = keptSound(file->identity))
        return kept;
    std::vector<unsigned char> samples = convert(std::move(file->bytes), priority);
    ++m_conversions;
    if (samples.empty())
        return nullptr;
    auto sound = std::make_shared<const ConvertedSound>(ConvertedSound{std::move(samples)});
    makeRoomFor(sound->samples.size());
    m_kept.emplace(file->identity, sound);
    m_keptOrder.push_back(file->identity);
    m_keptBytes += sound->samples.size();
    return sound;
}

std::shared_ptr<const ConvertedSound> ConvertedSounds::keptSound(const FileIdentity &identity)
{
    const auto kept = m_kept.find(identity);
    if (kept == m_kept.end())
        return nullptr;
    m_keptOrder.remove(identity);
    m_keptOrder.push_back(identity);
    return kept->second;
}

int ConvertedSounds::keptSounds() const
{
    return static_cast<int>(m_kept.size());
}

int ConvertedSounds::conversions() const
{
    return m_conversions;
}

// Lets go of the sounds used longest ago.
void ConvertedSounds::makeRoomFor(std::size_t bytes)
{
    while (!m_keptOrder.empty() && m_keptBytes + bytes > MaxKeptBytes) {
        const auto oldest = m_kept.find(m_keptOrder.front());
        m_keptOrder.pop_front();
        m_lettingGo(oldest->second);
        m_keptBytes -= oldest->second->samples.size();
        m_kept.erase(oldest);
    }
}
