#include "window_set_fixture.h"

#include "forms/Unit1.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"

#include <QTest>

namespace
{

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs ticks as Timer1 would until the match ends; returns how many it took.
int playUntilTheMatchEnds(WindowSetFixture &fixture)
{
    const qsizetype boxesBefore = fixture.boxes.size();
    for (int ticks = 1; ticks <= 2000; ++ticks) {
        Form1->Przesun(Form1->Timer1);
        if (fixture.boxes.size() > boxesBefore)
            return ticks;
    }
    return -1;
}

// The match state is the two timers, always switched together.
QString matchState()
{
    if (Form1->Timer1->Enabled() != Form1->Timer2->Enabled())
        return QStringLiteral("timers out of step");
    return Form1->Timer1->Enabled() ? QStringLiteral("running") : QStringLiteral("idle");
}

} // namespace

class MatchControlTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void stateTable_data();
    void stateTable();
    void matchEndSequence();
    void nextServeKeepsTheSteps_data();
    void nextServeKeepsTheSteps();
    void helpAndSettingsDuringAMatch();
    void controlsShowTheMatch_data();
    void controlsShowTheMatch();

private:
    std::unique_ptr<WindowSetFixture> m_fixture;
};

void MatchControlTest::init()
{
    m_fixture = std::make_unique<WindowSetFixture>();
    QVERIFY(m_fixture->setUp(WindowSetFixture::MainWindowShown));
}

void MatchControlTest::cleanup()
{
    m_fixture.reset();
}

void MatchControlTest::stateTable_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QPoint>("ballAfter");

    const QPoint home(336, 248);
    const QPoint afterThreeTicks(351, 263);
    QTest::newRow("idle, Start") << "idle"
                                 << "Start"
                                 << "running" << home;
    QTest::newRow("running, Start changes nothing") << "running"
                                                    << "Start"
                                                    << "running" << afterThreeTicks;
    QTest::newRow("running, Stop") << "running"
                                   << "Stop"
                                   << "idle" << home;
    QTest::newRow("idle, Stop") << "idle"
                                << "Stop"
                                << "idle" << home;
    QTest::newRow("after a match end, Stop") << "ended"
                                             << "Stop"
                                             << "idle" << home;
    QTest::newRow("after a match end, Start") << "ended"
                                              << "Start"
                                              << "running" << home;
    QTest::newRow("after Stop, Start") << "stopped"
                                       << "Start"
                                       << "running" << home;
}

void MatchControlTest::stateTable()
{
    QFETCH(QString, before);
    QFETCH(QString, button);
    QFETCH(QString, after);
    QFETCH(QPoint, ballAfter);

    if (before != "idle") {
        click(Form1->StartButton);
        for (int i = 0; i < 3; ++i)
            Form1->Przesun(Form1->Timer1);
    }
    if (before == "stopped")
        click(Form1->StopButton);
    if (before == "ended") {
        QTest::keyPress(Form1, Qt::Key_P); // the right paddle out of the ball's way
        QVERIFY(playUntilTheMatchEnds(*m_fixture) > 0);
        QTest::keyRelease(Form1, Qt::Key_P);
    }
    const QPoint paddlesBefore(Form1->Image2->y(), Form1->Image3->y());
    const int stepX = Form1->Match.StepX;
    const int stepY = Form1->Match.StepY;

    click(button == "Start" ? Form1->StartButton : Form1->StopButton);

    QCOMPARE(matchState(), after);
    QCOMPARE(Form1->DiffButton->isEnabled(), after == "idle");
    QCOMPARE(Form1->Ball->pos(), ballAfter);
    // The buttons never touch the paddles or the steps.
    QCOMPARE(QPoint(Form1->Image2->y(), Form1->Image3->y()), paddlesBefore);
    QCOMPARE(Form1->Match.StepX, stepX);
    QCOMPARE(Form1->Match.StepY, stepY);
    for (QAbstractButton *other : {static_cast<QAbstractButton *>(Form1->StartButton),
                                   static_cast<QAbstractButton *>(Form1->StopButton),
                                   static_cast<QAbstractButton *>(Form1->ExitButton),
                                   static_cast<QAbstractButton *>(Form1->HelpButton),
                                   static_cast<QAbstractButton *>(Form1->Button1)})
        QVERIFY(other->isEnabled());
}

void MatchControlTest::matchEndSequence()
{
    click(Form1->StartButton);
    Form1->Clock = {1, 22};
    Form1->Zegar(Form1->Timer2);

    // What the player sees while "Game over !" is up.
    struct Seen {
        bool timer1, timer2, diffEnabled;
        QPoint ball;
        int seconds;
        QString title, text;
    } seen{};
    m_fixture->whileBoxIsUp = [&](const WindowSetFixture::Box &box) {
        seen = {Form1->Timer1->Enabled(),
                Form1->Timer2->Enabled(),
                Form1->DiffButton->isEnabled(),
                Form1->Ball->pos(),
                Form1->Clock.Seconds,
                box.title,
                box.text};
    };

    // With the right paddle held up out of its way, the ball leaves the field on the right
    // after bouncing once off the bottom wall.
    QTest::keyPress(Form1, Qt::Key_P);
    QCOMPARE(playUntilTheMatchEnds(*m_fixture), 63);
    QTest::keyRelease(Form1, Qt::Key_P);

    QCOMPARE(m_fixture->boxes.size(), 1);
    QCOMPARE(m_fixture->boxes.first().kind, BoxKind::Message);
    QCOMPARE(seen.title, QStringLiteral("Kelvane"));
    QCOMPARE(seen.text, QStringLiteral("Game over !"));
    QVERIFY(!seen.timer1);
    QVERIFY(!seen.timer2);
    QCOMPARE(seen.ball, QPoint(336, 248));
    QCOMPARE(seen.seconds, 23); // set back only once the message is closed
    QVERIFY(!seen.diffEnabled);

    QCOMPARE(matchState(), QStringLiteral("idle"));
    QCOMPARE(Form1->Clock.Seconds, 0);
    QCOMPARE(Form1->Clock.Minutes, 1);
    QCOMPARE(Form1->Label2->Caption(), QStringLiteral("01"));
    QCOMPARE(Form1->Label3->Caption(), QStringLiteral("23"));
    QVERIFY(Form1->DiffButton->isEnabled());
    // The steps keep the final tick's signs and the paddles stay where they are.
    QCOMPARE(Form1->Match.StepX, 5);
    QCOMPARE(Form1->Match.StepY, -5);
    QCOMPARE(Form1->Image3->pos(), QPoint(632, 34));
    QCOMPARE(Form1->Image2->pos(), QPoint(40, 48));
}

void MatchControlTest::nextServeKeepsTheSteps_data()
{
    QTest::addColumn<QString>("keys");  // held through the match before
    QTest::addColumn<int>("stopAfter"); // ticks before "Stop"; 0: play until the match ends
    QTest::addColumn<QPoint>("firstServe");

    QTest::newRow("first match: right and down") << "" << -1 << QPoint(341, 253);
    // The right paddle sends the ball back and the left paddle, held down, misses it.
    QTest::newRow("after a match lost on the left") << "z" << 0 << QPoint(331, 253);
    // The right paddle, held up, misses the ball coming back up from the bottom wall.
    QTest::newRow("after a match lost on the right") << "p" << 0 << QPoint(341, 243);
    QTest::newRow("after Stop once the ball goes up") << "" << 55 << QPoint(341, 243);
}

void MatchControlTest::nextServeKeepsTheSteps()
{
    QFETCH(QString, keys);
    QFETCH(int, stopAfter);
    QFETCH(QPoint, firstServe);

    if (stopAfter >= 0) {
        for (const QChar key : keys)
            QTest::keyPress(Form1, key.toUpper().toLatin1());
        click(Form1->StartButton);
        if (stopAfter > 0) {
            for (int i = 0; i < stopAfter; ++i)
                Form1->Przesun(Form1->Timer1);
            click(Form1->StopButton);
        } else {
            QVERIFY(playUntilTheMatchEnds(*m_fixture) > 0);
        }
        for (const QChar key : keys)
            QTest::keyRelease(Form1, key.toUpper().toLatin1());
    }

    QCOMPARE(Form1->Ball->pos(), QPoint(336, 248));
    click(Form1->StartButton);
    Form1->Przesun(Form1->Timer1);
    QCOMPARE(Form1->Ball->pos(), firstServe);
}

void MatchControlTest::controlsShowTheMatch_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("a tick") << "tick";
    QTest::newRow("Stop") << "Stop";
    QTest::newRow("the match end") << "end";
}

void MatchControlTest::controlsShowTheMatch()
{
    // Whatever moves the bodies, the three controls end where the match state has them: the
    // paddles are moved in the state alone, so a way that showed only what it moved itself
    // leaves them behind.
    QFETCH(QString, action);
    click(Form1->StartButton);
    Form1->Match.leftPaddle.Top = 100;
    Form1->Match.rightPaddle.Top = 300;
    if (action == "end") {
        Form1->Match.ball = {30, 200};
        Form1->Match.StepX = -10;
    }

    if (action == "Stop")
        click(Form1->StopButton);
    else
        Form1->Przesun(Form1->Timer1);

    QCOMPARE(matchState(), action == "tick" ? QStringLiteral("running") : QStringLiteral("idle"));
    using kelvane::Body;
    for (const auto &[body, control] :
         {std::pair<Body, QWidget *>{Body::LeftPaddle, Form1->Image2},
          std::pair<Body, QWidget *>{Body::Ball, Form1->Ball},
          std::pair<Body, QWidget *>{Body::RightPaddle, Form1->Image3}}) {
        const kelvane::Position at = Form1->Match.position(body);
        QCOMPARE(control->pos(), QPoint(at.Left, at.Top));
    }
}

void MatchControlTest::helpAndSettingsDuringAMatch()
{
    click(Form1->StartButton);
    click(Form1->HelpButton);
    QVERIFY(Form3->isVisible());
    click(Form1->Button1);
    QVERIFY(Form4->isVisible());
    // A second click brings the window to the front again; it does not hide it.
    click(Form1->HelpButton);
    click(Form1->Button1);
    QVERIFY(Form3->isVisible());
    QVERIFY(Form4->isVisible());
    QCOMPARE(matchState(), QStringLiteral("running"));
    QVERIFY(!Form1->DiffButton->isEnabled());
}

QTEST_MAIN(MatchControlTest)
#include "tst_match_control.moc"
