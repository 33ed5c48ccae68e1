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

void stepPaddle(MatchState &state, Body paddle, bool held, int32_t direction, MatchView *view)
{
    if (!held)
        return;
    const int32_t top = state.position(paddle).Top;
    const bool mayMove = direction > 0 ? top < tick::PaddleDownLimit : top > tick::PaddleUpLimit;
    if (mayMove)
        state.setTop(paddle, top + direction * tick::PaddleStep, view);
}

} // namespace

TickEvents playTick(MatchState &state, HeldKeys keys, MatchView *view)
{
    TickEvents events;

    stepPaddle(state, Body::LeftPaddle, keys.z, +1, view);
    stepPaddle(state, Body::LeftPaddle, keys.q, -1, view);
    stepPaddle(state, Body::RightPaddle, keys.p, -1, view);
    stepPaddle(state, Body::RightPaddle, keys.l, +1, view);

    state.setLeft(Body::Ball, state.ball.Left + state.StepX, view);
    state.setTop(Body::Ball, state.ball.Top + state.StepY, view);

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
