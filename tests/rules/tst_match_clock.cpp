/*
 * Checks clockSecond, which takes minute and second counts and returns them advanced by one
 * second, with both also given as text. Seconds run from 0 to 59 and roll into the minutes.
 * Seconds text is always two digits, while minutes text has at least two and otherwise as many as
 * the count needs. clockSecond_data pins single steps, including the int32 limit where minutes
 * stop rather than wrap. countingFromZero feeds each result back in, starting from default counts,
 * as a running clock would.
 */
#include "rules/match_clock.h"

#include <QString>
#include <QTest>

#include <limits>

using namespace kelvane;

class MatchClockTest : public QObject
{
    Q_OBJECT
private slots:
    void clockSecond_data();
    void clockSecond();
    void countingFromZero_data();
    void countingFromZero();
};

void MatchClockTest::clockSecond_data()
{
    QTest::addColumn<int>("minutesBefore");
    QTest::addColumn<int>("secondsBefore");
    QTest::addColumn<int>("minutesAfter");
    QTest::addColumn<int>("secondsAfter");
    QTest::addColumn<QString>("minutesText");
    QTest::addColumn<QString>("secondsText");

    // Rows at the int32 maximum check that adding a minute does not wrap past it.
    constexpr int32_t largest = std::numeric_limits<int32_t>::max();

    QTest::newRow("00:01") << 0 << 0 << 0 << 1 << "00"
                           << "01";
    QTest::newRow("00:10") << 0 << 9 << 0 << 10 << "00"
                           << "10";
    QTest::newRow("01:00") << 0 << 59 << 1 << 0 << "01"
                           << "00";
    QTest::newRow("10:00") << 9 << 59 << 10 << 0 << "10"
                           << "00";
    QTest::newRow("100:00") << 99 << 59 << 100 << 0 << "100"
                            << "00";
    QTest::newRow("after Stop at 00:07") << 0 << 7 << 0 << 8 << "00"
                                         << "08";
    QTest::newRow("carried minutes after a match end") << 1 << 0 << 1 << 1 << "01"
                                                       << "01";
    // Minutes text grows with the count and is never cut to a fixed width.
    QTest::newRow("seven digits") << 9999999 << 59 << 10000000 << 0 << "10000000"
                                  << "00";
    QTest::newRow("very large minutes")
        << largest - 1 << 59 << largest << 0 << QString::number(largest) << "00";
    // With minutes already at the largest value, 59 seconds still rolls to 00 but the minutes stay
    // put.
    QTest::newRow("minutes stop at the largest count")
        << largest << 59 << largest << 0 << QString::number(largest) << "00";
}

void MatchClockTest::clockSecond()
{
    QFETCH(int, minutesBefore);
    QFETCH(int, secondsBefore);
    QFETCH(int, minutesAfter);
    QFETCH(int, secondsAfter);
    QFETCH(QString, minutesText);
    QFETCH(QString, secondsText);

    const ClockSecondResult second = kelvane::clockSecond({minutesBefore, secondsBefore});
    QCOMPARE(second.counts.Minutes, minutesAfter);
    QCOMPARE(second.counts.Seconds, secondsAfter);
    QCOMPARE(QString::fromStdString(second.MinutesText), minutesText);
    QCOMPARE(QString::fromStdString(second.SecondsText), secondsText);
}

void MatchClockTest::countingFromZero_data()
{
    QTest::addColumn<int>("clockSeconds");
    QTest::addColumn<QString>("shown");

    QTest::newRow("1st") << 1 << "00:01";
    QTest::newRow("60th") << 60 << "01:00";
    QTest::newRow("61st") << 61 << "01:01";
    QTest::newRow("600th") << 600 << "10:00";
    QTest::newRow("3599th") << 3599 << "59:59";
    QTest::newRow("6000th") << 6000 << "100:00";
}

void MatchClockTest::countingFromZero()
{
    QFETCH(int, clockSeconds);
    QFETCH(QString, shown);

    // Default counts stand for 00:00, since one step from them must show 00:01.
    ClockCounts counts;
    ClockSecondResult second;
    for (int i = 0; i < clockSeconds; ++i) {
        second = kelvane::clockSecond(counts);
        counts = second.counts;
        // Every intermediate second is checked for range and width, not only the last one.
        QVERIFY(counts.Seconds >= 0 && counts.Seconds <= 59);
        QCOMPARE(second.SecondsText.size(), std::size_t(2));
    }
    // The last result's two texts joined with a colon give the shown time; for example, 61 steps
    // give 01:01.
    QCOMPARE(QString::fromStdString(second.MinutesText + ":" + second.SecondsText), shown);
}

QTEST_APPLESS_MAIN(MatchClockTest)
#include "tst_match_clock.moc"
