#pragma once

#include <cstdint>

// The match as plain numbers: the ball's steps and the positions of the three moving bodies.
// The rules change them and nothing else; the main window reads them back after every call into
// the rules and moves its controls there, in one place.

namespace kelvane
{

enum class Body { LeftPaddle, Ball, RightPaddle };

struct Position {
    int32_t Left = 0;
    int32_t Top = 0;
    friend bool operator==(const Position &, const Position &) = default;
};

// The layout's fixed numbers the rules work with.
namespace field
{
inline constexpr Position BallHome{336, 248};
inline constexpr Position LeftPaddleStart{40, 48};
inline constexpr Position RightPaddleStart{632, 424};
inline constexpr int32_t StartStep = 5;
} // namespace field

struct MatchState {
    int32_t StepX = field::StartStep;
    int32_t StepY = field::StartStep;
    Position ball = field::BallHome;
    Position leftPaddle = field::LeftPaddleStart;
    Position rightPaddle = field::RightPaddleStart;

    Position position(Body body) const;
    // The ball back at its home position; the paddles and the steps stay as they are.
    void putBallHome();
};

} // namespace kelvane
