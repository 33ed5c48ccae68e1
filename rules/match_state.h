#pragma once

#include <cstdint>

// The match as plain numbers: the ball's steps and the positions of the three moving bodies.
// The controls on the screen show these positions; every change is handed on to them through
// a MatchView as it is made, so a window always shows what the rules see.

namespace kelvane
{

enum class Body { LeftPaddle, Ball, RightPaddle };

struct Position {
    int32_t Left = 0;
    int32_t Top = 0;
    friend bool operator==(const Position &, const Position &) = default;
};

// Receives each move the moment the rules make it, in the rules' own order.
class MatchView
{
public:
    virtual ~MatchView() = default;
    virtual void setLeft(Body body, int32_t left) = 0;
    virtual void setTop(Body body, int32_t top) = 0;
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
    // Moves a body and tells the view at once.
    void setLeft(Body body, int32_t left, MatchView *view);
    void setTop(Body body, int32_t top, MatchView *view);
    // Left first, then top, as two separate moves.
    void putBallHome(MatchView *view);
};

} // namespace kelvane
