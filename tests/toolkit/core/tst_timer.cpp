#include "toolkit/core/timer.h"

#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

// Every check here holds on a slow machine: events may come late but never early, and a
// slow machine delivers fewer events, not more.
class TimerTest : public QObject
{
    Q_OBJECT
private slots:
    void period_data();
    void period();
    void firstEventComesAFullIntervalAfterSwitchingOn();
    void settingTheSameValueChangesNothing_data();
    void settingTheSameValueChangesNothing();
    void neverFasterThanTheFloor();
    void noBurstAfterAStall();
    void errorInOnTimerDoesNotStopTheTimer();
};

void TimerTest::period_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<qint64>("microseconds");

    QTest::newRow("1 ms, the step timer") << 1 << qint64(15625);
    QTest::newRow("15 ms") << 15 << qint64(15625);
    QTest::newRow("16 ms") << 16 << qint64(16000);
    QTest::newRow("1000 ms, the clock timer") << 1000 << qint64(1000000);
}

void TimerTest::period()
{
    QFETCH(int, interval);
    QFETCH(qint64, microseconds);
    TTimer timer;
    timer.setInterval(interval);
    QCOMPARE(timer.Interval(), interval);
    QCOMPARE(qint64(timer.period().count()), microseconds);
}

void TimerTest::firstEventComesAFullIntervalAfterSwitchingOn()
{
    TTimer timer;
    timer.setInterval(300);
    qint64 eventAt = -1;
    QElapsedTimer clock;
    int events = 0;
    timer.OnTimer = [&](QObject *sender) {
        QCOMPARE(sender, &timer);
        ++events;
        eventAt = clock.elapsed();
    };

    clock.start();
    timer.setEnabled(true);
    QTest::qWait(150);
    timer.setEnabled(false);
    const qint64 switchedOff = clock.elapsed();
    if (switchedOff < 300)
        QCOMPARE(events, 0);

    // The part that had run is dropped: the next event is a whole interval after switching on.
    events = 0;
    QTest::qWait(50);
    QCOMPARE(events, 0);
    clock.restart();
    timer.setEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(events, 1, 10000);
    QVERIFY2(eventAt >= 300, qPrintable(QString::number(eventAt)));
    timer.setEnabled(false);
}

void TimerTest::settingTheSameValueChangesNothing_data()
{
    QTest::addColumn<bool>("setInterval");
    QTest::newRow("switching on again") << false;
    QTest::newRow("the same interval again") << true;
}

void TimerTest::settingTheSameValueChangesNothing()
{
    // Were the interval restarted by every call, no event could ever come.
    QFETCH(bool, setInterval);
    TTimer timer;
    timer.setInterval(100);
    int events = 0;
    timer.OnTimer = [&](QObject *) { ++events; };
    timer.setEnabled(true);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1000) {
        QTest::qWait(20);
        if (setInterval)
            timer.setInterval(100);
        else
            timer.setEnabled(true);
    }
    QVERIFY(timer.Enabled());
    QVERIFY2(events >= 1, "every call started a fresh interval");
}

void TimerTest::neverFasterThanTheFloor()
{
    // Asked for 1 ms, the timer gives at most 64 events a second (a plain 1 ms timer gives
    // hundreds).
    TTimer timer;
    timer.setInterval(1);
    int events = 0;
    timer.OnTimer = [&](QObject *) { ++events; };
    QElapsedTimer clock;
    clock.start();
    timer.setEnabled(true);
    QTest::qWait(500);
    timer.setEnabled(false);
    const double elapsedMs = clock.nsecsElapsed() / 1e6;
    QVERIFY(events >= 1);
    QVERIFY2(events <= elapsedMs / 15.625 + 1,
             qPrintable(QStringLiteral("%1 events in %2 ms").arg(events).arg(elapsedMs)));
}

void TimerTest::noBurstAfterAStall()
{
    TTimer timer;
    timer.setInterval(1);
    int events = 0;
    timer.OnTimer = [&](QObject *) { ++events; };
    timer.setEnabled(true);
    QTest::qWait(50);

    // The loop is busy for about twenty periods...
    std::this_thread::sleep_for(320ms);
    const int beforeStall = events;
    // ...then the late event comes once, and the missed ones are not made up.
    QCoreApplication::processEvents();
    QVERIFY2(events - beforeStall <= 1, qPrintable(QString::number(events - beforeStall)));

    QElapsedTimer clock;
    clock.start();
    const int afterLateOne = events;
    QTest::qWait(100);
    const double elapsedMs = clock.nsecsElapsed() / 1e6;
    QVERIFY2(events - afterLateOne <= elapsedMs / 15.625 + 2,
             qPrintable(QStringLiteral("%1 events in %2 ms after a stall")
                            .arg(events - afterLateOne)
                            .arg(elapsedMs)));
    timer.setEnabled(false);
}

void TimerTest::errorInOnTimerDoesNotStopTheTimer()
{
    // No application object: the error is dropped, and the timer goes on.
    TTimer timer;
    timer.setInterval(1);
    int events = 0;
    timer.OnTimer = [&](QObject *) {
        ++events;
        throw std::runtime_error("Not enough timers available");
    };
    timer.setEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(events >= 2, 10000);
    timer.setEnabled(false);
}

QTEST_MAIN(TimerTest)
#include "tst_timer.moc"
