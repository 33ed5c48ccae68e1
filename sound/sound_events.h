#pragma once

#include "match/tick.h"
#include "toolkit/sound_playback.h"

#include <functional>
#include <optional>
#include <string_view>

namespace kelvane
{

struct SoundCall {
    std::string_view fileName; // a bare name, looked up in the skin folder in use
    PlayMode mode;
    friend bool operator==(const SoundCall &, const SoundCall &) = default;
};

// What an event of the match plays. The settings are read at the moment of the event, and
// "Reverse stereo" only when sound is on, so it is passed as a question, not an answer.
std::optional<SoundCall> SoundFor(TickEvent event, bool soundEnabled,
                                  const std::function<bool()> &reverseStereo);

} // namespace kelvane
