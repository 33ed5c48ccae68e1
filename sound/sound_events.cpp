/*
 * Turns a match event into the sound to play, or none.
 */
#include "sound/sound_events.h"

namespace kelvane
{

std::optional<SoundCall> SoundFor(TickEvent event, bool soundEnabled,
                                  const std::function<bool()> &reverseStereo)
{
    // Returning here keeps reverseStereo from being asked when sound is off.
    if (!soundEnabled)
        return std::nullopt;
    switch (event) {
    case TickEvent::RightPaddleHit:
        // Paddle hits play without waiting. The match end plays synchronously.
        return SoundCall{reverseStereo() ? "left.wav" : "right.wav", PlayMode::Asynchronous};
    case TickEvent::LeftPaddleHit:
        return SoundCall{reverseStereo() ? "right.wav" : "left.wav", PlayMode::Asynchronous};
    case TickEvent::MatchEnd:
        return SoundCall{"end.wav", PlayMode::Synchronous};
    }
    // Reached only by a value outside the three events.
    return std::nullopt;
}

} // namespace kelvane
