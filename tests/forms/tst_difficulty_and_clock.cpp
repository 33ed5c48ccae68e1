/*
 * Drives the main window's difficulty button and match clock and checks what they show. Each click
 * moves the level label through Easy, Medium and Hard, changing its caption, its colour and the
 * ball's step, but only between matches and while StepX is positive. The clock labels count up
 * with each Zegar call, stay put after Stop and after a match ends, and widen to the right as the
 * minutes grow. Each test gets a fresh fixture with the main window shown, and Przesun and Zegar
 * are called directly rather than waiting on Timer1 and Timer2.
 */
#include "window_set_fixture.h"

#include "forms/Unit1.h"

#include <QTest>

namespace
{

void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Holds P, calls Przesun up to 2000 times until fixture.boxes grows, then releases P. It fails
// unless exactly one entry was added, and the tick cap keeps the loop bounded.
void endTheMatch(WindowSetFixture &fixture)
{
    // The right paddle held up out of the ball's way: the ball leaves on the right.
    const qsizetype boxesBefore = fixture.boxes.size();
    QTest::keyPress(Form1, Qt::Key_P);
    for (int ticks = 0; ticks < 2000 && fixture.boxes.size() == boxesBefore; ++ticks)
        Form1->Przesun(Form1->Timer1);
    QTest::keyRelease(Form1, Qt::Key_P);
    QCOMPARE(fixture.boxes.size(), boxesBefore + 1);
}

QString shownTime()
{
    // Reads only the minutes (Label2) and seconds (Label3) captions and joins them with ":". The
    // separator label, Label5, is not read.
    return Form1->Label2->Caption() + ":" + Form1->Label3->Caption();
}

// A label fitted to its caption, with its left edge where the layout put it.
void verifyFitted(TLabel *label, QPoint topLeft)
{
    // The top-left corner must stay where the layout put it, and a size equal to sizeHint shows
    // the label was refitted to its new caption.
    QCOMPARE(label->pos(), topLeft);
    QCOMPARE(label->size(), label->sizeHint());
}

} // namespace

class DifficultyAndClockTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void labelAtStart();
    void clicksGoRoundTheCycle_data();
    void clicksGoRoundTheCycle();
    void negativeStepIgnoresTheClick_data();
    void negativeStepIgnoresTheClick();
    void levelChangeServesRightAndDown();
    void buttonOnlyWorksBetweenMatches();
    void clockCountsWhileRunning();
    void clockAfterStopAndStart();
    void clockAfterAMatchEnd();
    void clockLabelsGrowToTheRight_data();
    void clockLabelsGrowToTheRight();

private:
    std::unique_ptr<WindowSetFixture> m_fixture;
};

void DifficultyAndClockTest::init()
{
    m_fixture = std::make_unique<WindowSetFixture>();
    QVERIFY(m_fixture->setUp(WindowSetFixture::MainWindowShown));
}

void DifficultyAndClockTest::cleanup()
{
    m_fixture.reset();
}

void DifficultyAndClockTest::labelAtStart()
{
    QCOMPARE(Form1->Label1->Caption(), QStringLiteral("Easy"));
    QCOMPARE(Form1->Label1->fontColor(), QColor(0, 128, 0));
    verifyFitted(Form1->Label1, QPoint(776, 160));
    QVERIFY(Form1->DiffButton->isEnabled());
    QCOMPARE(shownTime(), QStringLiteral("00:00"));
    verifyFitted(Form1->Label2, QPoint(736, 200));
    verifyFitted(Form1->Label3, QPoint(776, 200));
}

void DifficultyAndClockTest::clicksGoRoundTheCycle_data()
{
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("step");

    // The level cycle runs Easy 5, Medium 8, Hard 12, then back to Easy. Four clicks therefore
    // wrap round to Medium.
    QTest::newRow("one click: Medium, yellow") << 1 << "Medium" << QColor(255, 255, 0) << 8;
    QTest::newRow("two clicks: Hard, red") << 2 << "Hard" << QColor(255, 0, 0) << 12;
    QTest::newRow("three clicks: Easy, green") << 3 << "Easy" << QColor(0, 128, 0) << 5;
    QTest::newRow("four clicks: Medium again") << 4 << "Medium" << QColor(255, 255, 0) << 8;
}

void DifficultyAndClockTest::clicksGoRoundTheCycle()
{
    QFETCH(int, clicks);
    QFETCH(QString, caption);
    QFETCH(QColor, colour);
    QFETCH(int, step);

    for (int i = 0; i < clicks; ++i)
        click(Form1->DiffButton);
    QCOMPARE(Form1->Label1->Caption(), caption);
    QCOMPARE(Form1->Label1->fontColor(), colour);
    QCOMPARE(Form1->Match.StepX, step);
    QCOMPARE(Form1->Match.StepY, step);
    verifyFitted(Form1->Label1, QPoint(776, 160)); // centred, yet it grows to the right

    // The ball moves by the level's step.
    click(Form1->StartButton);
    // One tick after Start moves the ball from (336, 248) by the step on both axes. For Hard, with
    // a step of 12, that gives (348, 260).
    Form1->Przesun(Form1->Timer1);
    QCOMPARE(Form1->Ball->pos(), QPoint(336 + step, 248 + step));
}

void DifficultyAndClockTest::negativeStepIgnoresTheClick_data()
{
    QTest::addColumn<int>("clicksFirst");
    QTest::addColumn<int>("stepX");

    // clicksFirst picks the level (0 clicks for Easy, 1 for Medium, 2 for Hard), and stepX is that
    // level's step made negative.
    QTest::newRow("-5") << 0 << -5;
    QTest::newRow("-8") << 1 << -8;
    QTest::newRow("-12") << 2 << -12;
}

void DifficultyAndClockTest::negativeStepIgnoresTheClick()
{
    // As after a match lost on the left: the level is read from the signed step.
    QFETCH(int, clicksFirst);
    QFETCH(int, stepX);
    for (int i = 0; i < clicksFirst; ++i)
        click(Form1->DiffButton);
    const QString caption = Form1->Label1->Caption();
    const QColor colour = Form1->Label1->fontColor();
    Form1->Match.StepX = stepX;
    Form1->Match.StepY = -stepX;

    // With a negative StepX the click changes nothing: caption, colour and both steps stay as they
    // were, and the button stays enabled.
    click(Form1->DiffButton);
    QVERIFY(Form1->DiffButton->isEnabled());
    QCOMPARE(Form1->Label1->Caption(), caption);
    QCOMPARE(Form1->Label1->fontColor(), colour);
    QCOMPARE(Form1->Match.StepX, stepX);
    QCOMPARE(Form1->Match.StepY, -stepX);
}

void DifficultyAndClockTest::levelChangeServesRightAndDown()
{
    // Whatever the signs were before, choosing Medium sets both steps to +8, so the next serve
    // goes right and down.
    Form1->Match.StepY = -5; // the last match ended with the ball going up
    click(Form1->DiffButton);
    QCOMPARE(Form1->Match.StepX, 8);
    QCOMPARE(Form1->Match.StepY, 8);
}

void DifficultyAndClockTest::buttonOnlyWorksBetweenMatches()
{
    click(Form1->StartButton);
    QVERIFY(!Form1->DiffButton->isEnabled());
    click(Form1->DiffButton); // a disabled button ignores the click
    QCOMPARE(Form1->Label1->Caption(), QStringLiteral("Easy"));
    // 5 is Easy's step, left as it was.
    QCOMPARE(Form1->Match.StepX, 5);

    click(Form1->StopButton);
    QVERIFY(Form1->DiffButton->isEnabled());
    click(Form1->DiffButton);
    QCOMPARE(Form1->Label1->Caption(), QStringLiteral("Medium"));

    click(Form1->StartButton);
    QVERIFY(!Form1->DiffButton->isEnabled());
    endTheMatch(*m_fixture);
    QVERIFY(Form1->DiffButton->isEnabled());
    // The match was lost on the right, so StepX stays positive and the click moves Medium on to
    // Hard.
    QVERIFY(Form1->Match.StepX > 0); // lost on the right: the click works
    click(Form1->DiffButton);
    QCOMPARE(Form1->Label1->Caption(), QStringLiteral("Hard"));
    QCOMPARE(Form1->Label1->fontColor(), QColor(255, 0, 0));
}

void DifficultyAndClockTest::clockCountsWhileRunning()
{
    click(Form1->StartButton);
    QVERIFY(Form1->Timer2->Enabled());
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        Form1->Zegar(Form1->Timer2);
        shown << shownTime();
    }
    // Each Zegar call adds one second. MinutesText and SecondsText hold the same two-digit strings
    // the labels show.
    QCOMPARE(shown, (QStringList{"00:01", "00:02", "00:03"}));
    QCOMPARE(QString::fromStdString(Form1->MinutesText), QStringLiteral("00"));
    QCOMPARE(QString::fromStdString(Form1->SecondsText), QStringLiteral("03"));
}

void DifficultyAndClockTest::clockAfterStopAndStart()
{
    click(Form1->StartButton);
    for (int i = 0; i < 7; ++i)
        Form1->Zegar(Form1->Timer2);
    click(Form1->StopButton);
    QVERIFY(!Form1->Timer2->Enabled());
    QCOMPARE(shownTime(), QStringLiteral("00:07")); // "Stop" leaves the clock as it is

    click(Form1->StartButton);
    QVERIFY(Form1->Timer2->Enabled());
    QCOMPARE(shownTime(), QStringLiteral("00:07"));
    Form1->Zegar(Form1->Timer2);
    QCOMPARE(shownTime(), QStringLiteral("00:08"));
}

void DifficultyAndClockTest::clockAfterAMatchEnd()
{
    click(Form1->StartButton);
    // 83 ticks make 1 minute 23 seconds.
    for (int i = 0; i < 83; ++i)
        Form1->Zegar(Form1->Timer2);
    QCOMPARE(shownTime(), QStringLiteral("01:23"));

    endTheMatch(*m_fixture);
    QCOMPARE(shownTime(), QStringLiteral("01:23")); // the final time stays up
    // The labels keep 01:23, but the counter's seconds drop to 0 while the minutes stay at 1. The
    // first tick after Start therefore shows 01:01, not 01:24.
    QCOMPARE(Form1->Clock.Seconds, 0);
    QCOMPARE(Form1->Clock.Minutes, 1);

    click(Form1->StartButton);
    Form1->Zegar(Form1->Timer2);
    QCOMPARE(shownTime(), QStringLiteral("01:01"));
}

void DifficultyAndClockTest::clockLabelsGrowToTheRight_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("shown");

    // 99:59 plus one tick gives 100:00, and 9999999:59 plus one tick gives eight minute digits.
    QTest::newRow("100 minutes") << 99 << "100:00";
    QTest::newRow("ten million minutes") << 9999999 << "10000000:00";
}

void DifficultyAndClockTest::clockLabelsGrowToTheRight()
{
    QFETCH(int, minutes);
    QFETCH(QString, shown);

    const int widthBefore = Form1->Label2->width();
    Form1->Clock = {minutes, 59};
    Form1->Zegar(Form1->Timer2);
    QCOMPARE(shownTime(), shown);

    verifyFitted(Form1->Label2, QPoint(736, 200));
    QVERIFY(Form1->Label2->width() > widthBefore);
    verifyFitted(Form1->Label3, QPoint(776, 200));
    // The separator sits at 760, between the minutes at 736 and the seconds at 776. Wider minutes
    // keep their left edge and so reach under it.
    verifyFitted(Form1->Label5, QPoint(760, 200));
    // The minutes run under the separator, which is drawn over them.
    const QRect overlap = Form1->Label2->geometry() & Form1->Label5->geometry();
    QVERIFY(!overlap.isEmpty());
    // childAt at the centre of the overlap returns Label5, which shows the separator is stacked
    // above Label2.
    QCOMPARE(Form1->childAt(overlap.center()), Form1->Label5);
}

QTEST_MAIN(DifficultyAndClockTest)
#include "tst_difficulty_and_clock.moc"
