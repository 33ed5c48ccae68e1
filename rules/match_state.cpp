/*
 * Reads a body's position from the match state and resets the ball.
 */
#include "rules/match_state.h"

namespace kelvane
{

Position MatchState::position(Body body) const
{
    switch (body) {
    case Body::LeftPaddle:
        return leftPaddle;
    case Body::RightPaddle:
        return rightPaddle;
    case Body::Ball:
        break;
    }
    // Ball, and any out-of-range enum value, end here.
    return ball;
}

void MatchState::putBallHome()
{
    ball = field::BallHome;
}

} // namespace kelvane
