/*
 * Checks playTick, which advances a MatchState by one tick under the held keys and returns the
 * events raised. The rows pin the order within a tick. Paddles move first, then the ball moves by
 * its steps. The new position is then tested against the walls, the paddle zones and the field
 * bounds, each of which flips a step or raises an event. States are compared through text
 * descriptions. serveDirection checks that, after putBallHome, the next tick serves along the
 * steps that were left.
 */
#include "rules/tick.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

using namespace kelvane;

Q_DECLARE_METATYPE(kelvane::MatchState)
Q_DECLARE_METATYPE(kelvane::Position)

namespace kelvane
{
// Found by argument-dependent lookup, so QCOMPARE prints a Position as (left, top) when two
// differ; QTest::toString returns a buffer that QTest frees.
char *toString(const Position &position)
{
    return QTest::toString(QStringLiteral("(%1, %2)").arg(position.Left).arg(position.Top));
}
} // namespace kelvane

namespace
{

// A match as a row states it: the steps, the ball, and the two paddles' tops.
MatchState matchWith(int32_t stepX, int32_t stepY, Position ball, int32_t leftTop = 48,
                     int32_t rightTop = 424)
{
    // Paddle tops default to 48 on the left and 424 on the right; all other fields keep
    // MatchState's defaults.
    MatchState state;
    state.StepX = stepX;
    state.StepY = stepY;
    state.ball = ball;
    state.leftPaddle.Top = leftTop;
    state.rightPaddle.Top = rightTop;
    return state;
}

// Each letter present in the string marks that key as held.
HeldKeys keysFrom(const QString &held)
{
    HeldKeys keys;
    keys.z = held.contains(QLatin1Char('z'));
    keys.q = held.contains(QLatin1Char('q'));
    keys.p = held.contains(QLatin1Char('p'));
    keys.l = held.contains(QLatin1Char('l'));
    return keys;
}

QString describe(const TickEvents &events)
{
    QStringList names;
    for (const TickEvent event : events) {
        switch (event) {
        case TickEvent::RightPaddleHit:
            names << QStringLiteral("right");
            break;
        case TickEvent::LeftPaddleHit:
            names << QStringLiteral("left");
            break;
        case TickEvent::MatchEnd:
            names << QStringLiteral("end");
            break;
        }
    }
    // Events of one tick are joined with '+', and a tick with none reads "none".
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char('+'));
}

QString describe(const MatchState &state)
{
    // Comparing these strings shows both whole states as text when a row fails.
    return QStringLiteral("step %1,%2 ball %3,%4 paddles %5/%6 %7/%8")
        .arg(state.StepX)
        .arg(state.StepY)
        .arg(state.ball.Left)
        .arg(state.ball.Top)
        .arg(state.leftPaddle.Left)
        .arg(state.leftPaddle.Top)
        .arg(state.rightPaddle.Left)
        .arg(state.rightPaddle.Top);
}

} // namespace

class TickTest : public QObject
{
    Q_OBJECT
private slots:
    void tick_data();
    void tick();
    void ballHomeMovesTheBallAlone();
    void serveDirection_data();
    void serveDirection();
};

void TickTest::tick_data()
{
    QTest::addColumn<MatchState>("before");
    QTest::addColumn<QString>("keys"); // held through every tick
    QTest::addColumn<int>("ticks");
    QTest::addColumn<MatchState>("after");
    QTest::addColumn<QString>("events"); // one entry per tick

    // homeAfterOne is home one tick on at step 5,5, which puts home at (336, 248).
    const Position home = field::BallHome;
    const Position homeAfterOne{341, 253};

    // Paddle limits: the limit is tested before the step, so a paddle can end beyond it.
    QTest::newRow("Z moves the left paddle down")
        << matchWith(5, 5, home, 48) << "z" << 1 << matchWith(5, 5, homeAfterOne, 58) << "none";
    // Z adds 10 while the left top is below 440, so 438 passes the test and lands at 448; 440
    // fails it.
    QTest::newRow("Z from 438 ends at 448")
        << matchWith(5, 5, home, 438) << "z" << 1 << matchWith(5, 5, homeAfterOne, 448) << "none";
    QTest::newRow("Z at 440 does nothing")
        << matchWith(5, 5, home, 440) << "z" << 1 << matchWith(5, 5, homeAfterOne, 440) << "none";
    // Q subtracts 10 while the top is above 40; P and L apply the same limits to the right paddle.
    QTest::newRow("Q from 48 ends at 38")
        << matchWith(5, 5, home, 48) << "q" << 1 << matchWith(5, 5, homeAfterOne, 38) << "none";
    QTest::newRow("Q at 40 does nothing")
        << matchWith(5, 5, home, 40) << "q" << 1 << matchWith(5, 5, homeAfterOne, 40) << "none";
    QTest::newRow("P from 44 ends at 34") << matchWith(5, 5, home, 48, 44) << "p" << 1
                                          << matchWith(5, 5, homeAfterOne, 48, 34) << "none";
    QTest::newRow("P at 40 does nothing") << matchWith(5, 5, home, 48, 40) << "p" << 1
                                          << matchWith(5, 5, homeAfterOne, 48, 40) << "none";
    QTest::newRow("L from 434 ends at 444") << matchWith(5, 5, home, 48, 434) << "l" << 1
                                            << matchWith(5, 5, homeAfterOne, 48, 444) << "none";
    QTest::newRow("L at 440 does nothing") << matchWith(5, 5, home, 48, 440) << "l" << 1
                                           << matchWith(5, 5, homeAfterOne, 48, 440) << "none";
    // Three ticks at 10 each take the paddle from 48 to 78, and the ball moves 15 each way from
    // home.
    QTest::newRow("Z held moves 10 per tick")
        << matchWith(5, 5, home, 48) << "z" << 3 << matchWith(5, 5, {351, 263}, 78)
        << "none, none, none";

    // Both keys of one paddle: down then up for the left, up then down for the right.
    QTest::newRow("Z and Q mid-field cancel")
        << matchWith(5, 5, home, 200) << "zq" << 1 << matchWith(5, 5, homeAfterOne, 200) << "none";
    // Down is blocked at 440 but up is not, so the pair nets -10.
    QTest::newRow("Z and Q at 440 step up")
        << matchWith(5, 5, home, 440) << "zq" << 1 << matchWith(5, 5, homeAfterOne, 430) << "none";
    // From 448 the first tick only steps up to 438. After that, each tick goes down to 448 and
    // back up to 438.
    QTest::newRow("Z and Q from 448 settle at 438")
        << matchWith(5, 5, home, 448) << "zq" << 2 << matchWith(5, 5, {346, 258}, 438)
        << "none, none";
    QTest::newRow("P and L mid-field cancel") << matchWith(5, 5, home, 48, 200) << "pl" << 1
                                              << matchWith(5, 5, homeAfterOne, 48, 200) << "none";
    // For the right paddle up runs first. At 34 it is blocked and down takes the paddle to 44;
    // after that, each tick goes to 34 and back to 44.
    QTest::newRow("P and L from 34 settle at 44")
        << matchWith(5, 5, home, 48, 34) << "pl" << 2 << matchWith(5, 5, {346, 258}, 48, 44)
        << "none, none";
    QTest::newRow("all four keys") << matchWith(5, 5, home, 440, 40) << "zqpl" << 1
                                   << matchWith(5, 5, homeAfterOne, 430, 50) << "none";

    // Walls: the ball turns once its top is below 30 or above 493, whichever way it moves.
    QTest::newRow("top 30 does not turn")
        << matchWith(5, -5, {300, 35}) << "" << 1 << matchWith(5, -5, {305, 30}) << "none";
    // Walls are tested on the moved ball: 34 less 5 is 29, below 30, so StepY is negated.
    QTest::newRow("top 29 turns") << matchWith(5, -5, {300, 34}) << "" << 1
                                  << matchWith(5, 5, {305, 29}) << "none";
    QTest::newRow("top 493 does not turn")
        << matchWith(5, 5, {300, 488}) << "" << 1 << matchWith(5, 5, {305, 493}) << "none";
    QTest::newRow("top 494 turns")
        << matchWith(5, 5, {300, 489}) << "" << 1 << matchWith(5, -5, {305, 494}) << "none";
    // At step 12 the ball reaches 500 before turning, 7 past the 493 limit.
    QTest::newRow("turns at 500 with step 12")
        << matchWith(12, 12, {300, 488}) << "" << 1 << matchWith(12, -12, {312, 500}) << "none";
    // The wall negates StepY whatever the direction, so a ball moving down at top 25 is sent up
    // again.
    QTest::newRow("a wall turns a ball already moving away")
        << matchWith(5, 5, {300, 20}) << "" << 1 << matchWith(5, -5, {305, 25}) << "none";

    // Hit zones and spans: only the ball's top edge counts, strictly inside the paddle's span.
    QTest::newRow("right zone starts at 616") << matchWith(5, 5, {611, 215}, 48, 200) << "" << 1
                                              << matchWith(-5, 5, {616, 220}, 48, 200) << "right";
    // The right zone is a ball left of 616 or more after the move, with no far end; 615 misses it.
    QTest::newRow("615 is outside the right zone")
        << matchWith(5, 5, {610, 215}, 48, 200) << "" << 1 << matchWith(5, 5, {615, 220}, 48, 200)
        << "none";
    QTest::newRow("right zone has no far end") << matchWith(5, 5, {635, 215}, 48, 200) << "" << 1
                                               << matchWith(-5, 5, {640, 220}, 48, 200) << "right";
    // A ball already moving left in the zone is turned right again, since a hit simply negates
    // StepX.
    QTest::newRow("right hit ignores the ball's direction")
        << matchWith(-5, 5, {630, 215}, 48, 200) << "" << 1 << matchWith(5, 5, {625, 220}, 48, 200)
        << "right";
    QTest::newRow("ball top on the paddle's top passes")
        << matchWith(5, 5, {615, 195}, 48, 200) << "" << 1 << matchWith(5, 5, {620, 200}, 48, 200)
        << "none";
    // A hit needs paddle top < ball top < paddle top + 65 after the move; with the paddle at 200,
    // tops 201 through 264 are hit.
    QTest::newRow("ball top one below the paddle's top is hit")
        << matchWith(5, 5, {615, 196}, 48, 200) << "" << 1 << matchWith(-5, 5, {620, 201}, 48, 200)
        << "right";
    QTest::newRow("ball top at the paddle's top + 64 is hit")
        << matchWith(5, 5, {615, 259}, 48, 200) << "" << 1 << matchWith(-5, 5, {620, 264}, 48, 200)
        << "right";
    QTest::newRow("ball top at the paddle's top + 65 passes")
        << matchWith(5, 5, {615, 260}, 48, 200) << "" << 1 << matchWith(5, 5, {620, 265}, 48, 200)
        << "none";
    // The left zone is a ball left of 56 or less after the move.
    QTest::newRow("left zone starts at 56")
        << matchWith(-5, 5, {61, 95}, 48) << "" << 1 << matchWith(5, 5, {56, 100}, 48) << "left";
    QTest::newRow("57 is outside the left zone")
        << matchWith(-5, 5, {62, 95}, 48) << "" << 1 << matchWith(-5, 5, {57, 100}, 48) << "none";
    // A step of 12 jumps from 60 to 48, well inside the zone, and is still hit.
    QTest::newRow("left zone at step 12 entered at 48")
        << matchWith(-12, 12, {60, 88}, 48) << "" << 1 << matchWith(12, 12, {48, 100}, 48)
        << "left";
    // After the hit the ball moves back to 611, outside the zone, so the second tick raises
    // nothing.
    QTest::newRow("a hit takes the ball out of the zone")
        << matchWith(5, 5, {611, 215}, 48, 200) << "" << 2 << matchWith(-5, 5, {611, 225}, 48, 200)
        << "right, none";

    // Caught in a zone: the paddle came late, so the ball shakes and is hit on every tick
    // until its top leaves the span, then goes on the way it last moved, out behind the paddle.
    QTest::newRow("ball caught in the right zone")
        << matchWith(5, 5, {625, 220}, 48, 200) << "" << 13 << matchWith(5, 5, {650, 285}, 48, 200)
        << "right, right, right, right, right, right, right, right, none, none, none, none, end";

    // Field bounds are exact: 24 and 647 are still in play.
    QTest::newRow("left 24 stays in play")
        << matchWith(-5, 5, {29, 300}, 48) << "" << 1 << matchWith(-5, 5, {24, 305}, 48) << "none";
    // The match ends once the ball's left drops below 24 or rises above 647 after the move.
    QTest::newRow("left 23 ends the match")
        << matchWith(-5, 5, {28, 300}, 48) << "" << 1 << matchWith(-5, 5, {23, 305}, 48) << "end";
    QTest::newRow("left 647 stays in play") << matchWith(5, 5, {642, 300}, 48, 40) << "" << 1
                                            << matchWith(5, 5, {647, 305}, 48, 40) << "none";
    QTest::newRow("left 648 ends the match") << matchWith(5, 5, {643, 300}, 48, 40) << "" << 1
                                             << matchWith(5, 5, {648, 305}, 48, 40) << "end";
    // Bounds are checked on the position reached, so 32 less 8 stands exactly at 24 for one tick
    // before 16 ends the match.
    QTest::newRow("step 8 stands at 24 then leaves at 16")
        << matchWith(-8, 8, {32, 300}, 48) << "" << 2 << matchWith(-8, 8, {16, 316}, 48)
        << "none, end";
    QTest::newRow("step 12 stands at 24 then leaves at 12")
        << matchWith(-12, 12, {36, 300}, 48) << "" << 2 << matchWith(-12, 12, {12, 324}, 48)
        << "none, end";

    // Several outcomes in one tick.
    QTest::newRow("right hit and exit in one tick")
        << matchWith(5, 5, {645, 215}, 48, 200) << "" << 1 << matchWith(-5, 5, {650, 220}, 48, 200)
        << "right+end";
    // One tick reports both the hit and the exit, joined as left+end, and StepX is still negated.
    QTest::newRow("left hit and exit in one tick") << matchWith(-5, 5, {27, 95}, 48) << "" << 1
                                                   << matchWith(5, 5, {22, 100}, 48) << "left+end";
    // Paddle and wall both flip a step in one tick, giving -5,-5, but only the paddle raises an
    // event.
    QTest::newRow("paddle and wall in one tick")
        << matchWith(5, 5, {611, 489}, 48, 440) << "" << 1 << matchWith(-5, -5, {616, 494}, 48, 440)
        << "right";
    // P moves the paddle from 230 to 220 before the ball is tested, so the ball's new top of 225
    // lies inside the span; at 230 it would not.
    QTest::newRow("a paddle moved into the ball's way hits it")
        << matchWith(5, 5, {611, 220}, 48, 230) << "p" << 1 << matchWith(-5, 5, {616, 225}, 48, 220)
        << "right";
}

void TickTest::tick()
{
    QFETCH(MatchState, before);
    QFETCH(QString, keys);
    QFETCH(int, ticks);
    QFETCH(MatchState, after);
    QFETCH(QString, events);

    MatchState state = before;
    QStringList raised;
    // The same held keys apply on every tick, and each tick's events form one entry.
    for (int i = 0; i < ticks; ++i)
        raised << describe(playTick(state, keysFrom(keys)));

    QCOMPARE(raised.join(QStringLiteral(", ")), events);
    QCOMPARE(describe(state), describe(after));
}

void TickTest::ballHomeMovesTheBallAlone()
{
    // "Stop" and the match end put the ball home; the paddles and the steps stay as they are.
    MatchState state = matchWith(-8, 8, {100, 400}, 200, 300);
    state.putBallHome();
    QCOMPARE(describe(state), describe(matchWith(-8, 8, field::BallHome, 200, 300)));
}

void TickTest::serveDirection_data()
{
    QTest::addColumn<MatchState>("before");
    QTest::addColumn<int>("ticksBeforeStop"); // 0: play until the match ends
    QTest::addColumn<Position>("firstServe");

    // After the end or Stop, the next tick moves home by the steps left at that moment: (336, 248)
    // plus (-5, -5) gives (331, 243).
    QTest::newRow("after a match lost on the left")
        << matchWith(-5, -5, {100, 300}, 400) << 0 << Position{331, 243};
    QTest::newRow("after a match lost on the right, going up")
        << matchWith(8, -8, {560, 300}, 48, 40) << 0 << Position{344, 240};
    QTest::newRow("after a hit and exit in one tick")
        << matchWith(5, 5, {645, 215}, 48, 200) << 0 << Position{331, 253};
    // Three ticks at -12 leave the steps unchanged, so the serve lands at (324, 236).
    QTest::newRow("after Stop while moving left and up")
        << matchWith(-12, -12, {300, 300}) << 3 << Position{324, 236};
    // The wall turned StepY to +5 on the only tick, so the serve goes down to (341, 253).
    QTest::newRow("after Stop once the wall turned the ball")
        << matchWith(5, -5, {300, 34}) << 1 << Position{341, 253};
}

void TickTest::serveDirection()
{
    QFETCH(MatchState, before);
    QFETCH(int, ticksBeforeStop);
    QFETCH(Position, firstServe);

    MatchState state = before;
    if (ticksBeforeStop == 0) {
        int ticks = 0;
        // Ticks run with no keys until one reports the match end; the counter stops a row whose
        // ball never leaves.
        while (!playTick(state, {}).contains(TickEvent::MatchEnd))
            QVERIFY2(++ticks < 1000, "the match never ended");
    } else {
        for (int i = 0; i < ticksBeforeStop; ++i)
            QVERIFY(!playTick(state, {}).contains(TickEvent::MatchEnd));
    }
    // The match end and "Stop" put only the ball home; the steps stay as they were.
    state.putBallHome();
    // One tick from home shows the direction that putBallHome left in the steps.
    playTick(state, {});
    QCOMPARE(state.ball, firstServe);
}

QTEST_APPLESS_MAIN(TickTest)
#include "tst_tick.moc"
