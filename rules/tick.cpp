#include "rules/tick.h"

#include <algorithm>

namespace kelvane
{

bool TickEvents::contains(TickEvent event) const
{
    return std::find(begin(), end(), event) != end();
}

namespace
{

// The hit span compares only the ball's top edge with the paddle; strict on both ends.
bool withinSpan(const Position &paddle, const Position &ball)
{
    return paddle.Top < ball.Top && ball.Top < paddle.Top + tick::PaddleHeight;
}

void stepPaddle(Position &paddle, bool held, int32_t direction)
{
    if (!held)
        return;
    const bool mayMove =
        direction > 0 ? paddle.Top < tick::PaddleDownLimit : paddle.Top > tick::PaddleUpLimit;
    if (mayMove)
        paddle.Top += direction * tick::PaddleStep;
}

} // namespace

TickEvents playTick(MatchState &state, HeldKeys keys)
{
    TickEvents events;

    stepPaddle(state.leftPaddle, keys.z, +1);
    stepPaddle(state.leftPaddle, keys.q, -1);
    stepPaddle(state.rightPaddle, keys.p, -1);
    stepPaddle(state.rightPaddle, keys.l, +1);

    state.ball.Left += state.StepX;
    state.ball.Top += state.StepY;

    // The hit zones have no far end: a ball behind a paddle is still in its zone.
    if (state.ball.Left > state.rightPaddle.Left - tick::BallSize &&
        withinSpan(state.rightPaddle, state.ball)) {
        events.add(TickEvent::RightPaddleHit);
        state.StepX = -state.StepX;
    }
    if (state.ball.Left < state.leftPaddle.Left + tick::BallSize &&
        withinSpan(state.leftPaddle, state.ball)) {
        events.add(TickEvent::LeftPaddleHit);
        state.StepX = -state.StepX;
    }
    if (state.ball.Top < tick::TopWall || state.ball.Top > tick::BottomWall)
        state.StepY = -state.StepY;

    if (state.ball.Left < tick::FieldLeftBound || state.ball.Left > tick::FieldRightBound)
        events.add(TickEvent::MatchEnd);
    return events;
}

} // namespace kelvane
