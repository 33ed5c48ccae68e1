#include "rules/match_state.h"

namespace kelvane
{

namespace
{
Position &slot(MatchState &state, Body body)
{
    switch (body) {
    case Body::LeftPaddle:
        return state.leftPaddle;
    case Body::RightPaddle:
        return state.rightPaddle;
    case Body::Ball:
        break;
    }
    return state.ball;
}
} // namespace

Position MatchState::position(Body body) const
{
    return slot(const_cast<MatchState &>(*this), body);
}

void MatchState::setLeft(Body body, int32_t left, MatchView *view)
{
    slot(*this, body).Left = left;
    if (view)
        view->setLeft(body, left);
}

void MatchState::setTop(Body body, int32_t top, MatchView *view)
{
    slot(*this, body).Top = top;
    if (view)
        view->setTop(body, top);
}

void MatchState::putBallHome(MatchView *view)
{
    setLeft(Body::Ball, field::BallHome.Left, view);
    setTop(Body::Ball, field::BallHome.Top, view);
}

} // namespace kelvane
