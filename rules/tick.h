#pragma once

#include "rules/match_state.h"

#include <array>
#include <cstddef>

namespace kelvane
{

// Virtual-key codes of the four paddle keys, in the order a tick polls them.
enum class PaddleKey : int { Z = 90, Q = 81, P = 80, L = 76 };
inline constexpr std::array<PaddleKey, 4> PollOrder{PaddleKey::Z, PaddleKey::Q, PaddleKey::P,
                                                    PaddleKey::L};

struct HeldKeys {
    bool z = false; // left paddle down
    bool q = false; // left paddle up
    bool p = false; // right paddle up
    bool l = false; // right paddle down
};

// What a tick raised, in the order it raised it: at most one of each.
enum class TickEvent { RightPaddleHit, LeftPaddleHit, MatchEnd };

class TickEvents
{
public:
    void add(TickEvent event) { m_events[m_count++] = event; }
    const TickEvent *begin() const { return m_events.data(); }
    const TickEvent *end() const { return m_events.data() + m_count; }
    std::size_t size() const { return m_count; }
    bool contains(TickEvent event) const;

private:
    std::array<TickEvent, 3> m_events{};
    std::size_t m_count = 0;
};

// The tick's fixed numbers. The walls are not the field's edges: the ball turns once its top
// is below 30 or past 493. The field bounds are exact: 647 = 24 + 640 - 17.
namespace tick
{
inline constexpr int32_t PaddleStep = 10;
inline constexpr int32_t PaddleUpLimit = 40;    // an up step needs Top > 40
inline constexpr int32_t PaddleDownLimit = 440; // a down step needs Top < 440
inline constexpr int32_t BallSize = 17;
inline constexpr int32_t PaddleHeight = 65;
inline constexpr int32_t TopWall = 30;
inline constexpr int32_t BottomWall = 493;
inline constexpr int32_t FieldLeftBound = 24;
inline constexpr int32_t FieldRightBound = 647;
} // namespace tick

// One tick: paddles, ball, paddle hits, walls, field bounds. Every test sees the moves made
// earlier in the same tick. The match end itself (timers, message) is the caller's to carry
// out; the tick only reports it.
TickEvents playTick(MatchState &state, HeldKeys keys);

} // namespace kelvane
