/*
 * Checks soundFor, which picks the sound for a tick event. Paddle hits play a file without
 * waiting, the match end plays one until it ends, and nothing plays while sound is off. The stereo
 * setting comes through a callback. The rows check both which file it selects and how often it is
 * read.
 */
#include "rules/sound_events.h"

#include <QString>
#include <QTest>

using namespace kelvane;

// These declarations let the two enums serve as QTest data columns.
Q_DECLARE_METATYPE(kelvane::TickEvent)
Q_DECLARE_METATYPE(kelvane::SoundWait)

class SoundEventsTest : public QObject
{
    Q_OBJECT
private slots:
    void eventTable_data();
    void eventTable();
};

void SoundEventsTest::eventTable_data()
{
    QTest::addColumn<TickEvent>("event");
    QTest::addColumn<bool>("soundEnabled");
    QTest::addColumn<bool>("reverseStereo");
    QTest::addColumn<QString>("file"); // empty: nothing is played
    QTest::addColumn<SoundWait>("wait");
    // How many times soundFor is expected to call the stereo callback.
    QTest::addColumn<int>("reverseReadings");

    constexpr auto Async = SoundWait::None;
    constexpr auto Sync = SoundWait::UntilEnd;
    constexpr auto Right = TickEvent::RightPaddleHit;
    constexpr auto Left = TickEvent::LeftPaddleHit;
    constexpr auto End = TickEvent::MatchEnd;

    // Only paddle hits read the setting, once each, and reversing swaps their left and right
    // files; the match end never reads it.
    QTest::newRow("right hit") << Right << true << false << "right.wav" << Async << 1;
    QTest::newRow("left hit") << Left << true << false << "left.wav" << Async << 1;
    QTest::newRow("match end") << End << true << false << "end.wav" << Sync << 0;
    QTest::newRow("right hit, reversed") << Right << true << true << "left.wav" << Async << 1;
    QTest::newRow("left hit, reversed") << Left << true << true << "right.wav" << Async << 1;
    QTest::newRow("match end, reversed") << End << true << true << "end.wav" << Sync << 0;
    // With sound off the callback is never read, whichever way it would answer, and no call is
    // returned.
    for (const bool reverse : {false, true}) {
        const char *suffix = reverse ? ", reversed" : "";
        QTest::addRow("right hit, sound off%s", suffix)
            << Right << false << reverse << "" << Async << 0;
        QTest::addRow("left hit, sound off%s", suffix)
            << Left << false << reverse << "" << Async << 0;
        QTest::addRow("match end, sound off%s", suffix)
            << End << false << reverse << "" << Sync << 0;
    }
}

void SoundEventsTest::eventTable()
{
    QFETCH(TickEvent, event);
    QFETCH(bool, soundEnabled);
    QFETCH(bool, reverseStereo);
    QFETCH(QString, file);
    QFETCH(SoundWait, wait);
    QFETCH(int, reverseReadings);

    int readings = 0;
    // The callback counts its calls and answers with the row's setting.
    const auto call = soundFor(event, soundEnabled, [&] {
        ++readings;
        return reverseStereo;
    });

    QCOMPARE(readings, reverseReadings);
    QCOMPARE(call.has_value(), !file.isEmpty());
    if (call) {
        QCOMPARE(QString::fromLatin1(call->fileName.data(), call->fileName.size()), file);
        QCOMPARE(call->wait, wait);
    }
}

QTEST_APPLESS_MAIN(SoundEventsTest)
#include "tst_sound_events.moc"
