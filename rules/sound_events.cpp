/*
 * Maps a match event to its sound file and wait mode.
 */
#include "rules/sound_events.h"

namespace kelvane
{

std::optional<SoundCall> soundFor(TickEvent event, bool soundEnabled,
                                  const std::function<bool()> &reverseStereo)
{
    if (!soundEnabled)
        return std::nullopt;
    switch (event) {
    case TickEvent::RightPaddleHit:
        // Reversal swaps the file names, so a right-paddle hit then plays left.wav.
        return SoundCall{reverseStereo() ? "left.wav" : "right.wav", SoundWait::None};
    case TickEvent::LeftPaddleHit:
        return SoundCall{reverseStereo() ? "right.wav" : "left.wav", SoundWait::None};
    case TickEvent::MatchEnd:
        // Only the match end blocks until its sound finishes.
        return SoundCall{"end.wav", SoundWait::UntilEnd};
    }
    return std::nullopt;
}

} // namespace kelvane
