#pragma once

#include "toolkit/audio/regular_file.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A sound file converted to the device's format (see wave_decoding.h). Never changed once made,
// so a voice may play it while the game's sounds are looked up and converted.
struct ConvertedSound {
    std::vector<unsigned char> samples;
    // How long it plays, rounded up.
    std::chrono::microseconds length() const;
};

// A file met for the first time is converted on a thread that gives way to the game's (a hit:
// the game goes on meanwhile), or at the game's own priority (a sound the game waits for).
enum class ConversionPriority { GivingWay, AsTheGame };

// The converted sounds kept for the next hit, each under the version of its file (device,
// inode, size and modification time): an unchanged file is converted only once, and a file
// added, replaced or removed counts from the next sound on. Files are read whole within a
// bound, and the sounds kept, playing ones included, take a bounded amount of memory together.
// Used from one thread.
class ConvertedSounds
{
public:
    // Told of a sound let go to make room for a new one: a voice still playing it must stop, so
    // that it no longer counts against the memory.
    using LettingGo = std::function<void(const std::shared_ptr<const ConvertedSound> &)>;
    explicit ConvertedSounds(LettingGo lettingGo);

    // The converted sound of a file as it is now, or null for a missing file, one that is no
    // regular file, no wave file, or one beyond the bounds.
    std::shared_ptr<const ConvertedSound> soundOf(const std::string &path,
                                                  ConversionPriority priority);

    int keptSounds() const;
    int conversions() const;

private:
    // The kept sound of that version of a file, then the one used last; or null.
    std::shared_ptr<const ConvertedSound> keptSound(const FileIdentity &identity);
    void makeRoomFor(std::size_t bytes);

    LettingGo m_lettingGo;
    std::map<FileIdentity, std::shared_ptr<const ConvertedSound>> m_kept;
    std::list<FileIdentity> m_keptOrder; // the one used longest ago first
    std::size_t m_keptBytes = 0;
    int m_conversions = 0;
};
