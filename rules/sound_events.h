#pragma once

#include "rules/tick.h"

#include <functional>
#include <optional>
#include <string_view>

namespace kelvane
{

// Whether the game goes on at once or waits until the sound has been heard to its end.
enum class SoundWait { None, UntilEnd };

struct SoundCall {
    std::string_view fileName; // a bare name, looked up in the skin folder in use
    SoundWait wait;
    friend bool operator==(const SoundCall &, const SoundCall &) = default;
};

// What an event of the match plays. The settings are read at the moment of the event, and
// "Reverse stereo" only when sound is on, so it is passed as a question, not an answer.
std::optional<SoundCall> soundFor(TickEvent event, bool soundEnabled,
                                  const std::function<bool()> &reverseStereo);

} // namespace kelvane
