#include "forms/Unit1.h"
#include "forms/Unit4.h"
#include "tests/support/window_set_fixture.h"
#include "toolkit/audio/sound_playback.h"
#include "toolkit/input/key_state.h"
#include "wave_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace
{

struct TickTimes {
    qint64 last = -1;  // the tick that ended the match, in milliseconds
    qint64 others = 0; // the slowest of the ticks before it
};

// Runs ticks as Timer1 would until "Game over !" comes up, timing each.
TickTimes playUntilTheMatchEnds(WindowSetFixture &fixture)
{
    TickTimes times;
    for (int ticks = 1; ticks <= 2000; ++ticks) {
        QElapsedTimer tick;
        tick.start();
        Form1->Przesun(Form1->Timer1);
        if (!fixture.boxes.isEmpty()) {
            times.last = tick.elapsed();
            return times;
        }
        times.others = std::max(times.others, tick.elapsed());
    }
    return times;
}

} // namespace

class MatchEndSoundTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void gameOverAfterTheEndSound_data();
    void gameOverAfterTheEndSound();
    void keysPressedMeanwhileCountAfterwards();
    void keyReleasedMeanwhileIsUpAfterwards();
    // Last: once the program has been asked to quit, no later event loop runs.
    void closeRequestMeanwhileEndsTheGameAfterTheBox();

private:
    std::unique_ptr<WindowSetFixture> m_fixture;
};

void MatchEndSoundTest::init()
{
    // As start-up does; sounds play once the device is open.
    startSoundDevice();
    QTRY_VERIFY(soundDeviceState() == SoundDeviceState::Open);
    m_fixture = std::make_unique<WindowSetFixture>();
    QVERIFY(m_fixture->setUp(WindowSetFixture::MainWindowShown));
    // The skin folder in use, where the sounds are looked for.
    QVERIFY(QDir::currentPath().endsWith("/Skins/Standard"));
}

void MatchEndSoundTest::cleanup()
{
    m_fixture.reset();
}

void MatchEndSoundTest::gameOverAfterTheEndSound_data()
{
    QTest::addColumn<bool>("soundEnabled");
    QTest::addColumn<bool>("endSoundThere");
    QTest::addColumn<bool>("waits");

    QTest::newRow("sound on") << true << true << true;
    QTest::newRow("sound off") << false << true << false;
    QTest::newRow("sound on, no end.wav in the skin folder") << true << false << false;
}

void MatchEndSoundTest::gameOverAfterTheEndSound()
{
    QFETCH(bool, soundEnabled);
    QFETCH(bool, endSoundThere);
    QFETCH(bool, waits);

    if (endSoundThere)
        QVERIFY(writeTone("end.wav", 0.4));
    // The right paddle's hit on the way starts its sound without holding the ticks up.
    QVERIFY(writeTone("right.wav", 0.4, 660));
    Form4->dzwiek->setChecked(soundEnabled);

    QTest::mouseClick(Form1->StartButton, Qt::LeftButton);
    QTest::keyPress(Form1, Qt::Key_Z); // the left paddle out of the ball's way
    const TickTimes times = playUntilTheMatchEnds(*m_fixture);
    QTest::keyRelease(Form1, Qt::Key_Z);

    QCOMPARE(m_fixture->boxes.size(), 1);
    QCOMPARE(m_fixture->boxes.first().text, QStringLiteral("Game over !"));
    QVERIFY2(times.others < 200, qPrintable(QString::number(times.others)));
    if (waits)
        QVERIFY2(times.last >= 380 && times.last < 1400, qPrintable(QString::number(times.last)));
    else
        QVERIFY2(times.last < 200, qPrintable(QString::number(times.last)));
}

void MatchEndSoundTest::keysPressedMeanwhileCountAfterwards()
{
    QVERIFY(writeTone("end.wav", 0.4));
    bool heldDuringTheSound = true;
    QTimer::singleShot(100ms, [&] {
        QTest::keyPress(Form1, Qt::Key_Q);
        heldDuringTheSound = KeyState::instance().isHeld(Qt::Key_Q);
    });
    bool heldWhenTheBoxCameUp = true;
    m_fixture->whileBoxIsUp = [&](const WindowSetFixture::Box &) {
        heldWhenTheBoxCameUp = KeyState::instance().isHeld(Qt::Key_Q);
    };

    QTest::mouseClick(Form1->StartButton, Qt::LeftButton);
    QTest::keyPress(Form1, Qt::Key_P);
    QVERIFY(playUntilTheMatchEnds(*m_fixture).last >= 380);
    QTest::keyRelease(Form1, Qt::Key_P);

    QVERIFY(!heldDuringTheSound);
    QVERIFY(!heldWhenTheBoxCameUp);
    QCoreApplication::sendPostedEvents();
    QVERIFY(KeyState::instance().isHeld(Qt::Key_Q));
    QTest::keyRelease(Form1, Qt::Key_Q);
}

void MatchEndSoundTest::keyReleasedMeanwhileIsUpAfterwards()
{
    // Q held as the ball leaves the field and let go while the end sound plays: the left paddle
    // must not go on moving up in the next match.
    QVERIFY(writeTone("end.wav", 0.4));
    QTimer::singleShot(100ms, [] { QTest::keyRelease(Form1->windowHandle(), Qt::Key_Q); });
    bool heldWhenTheBoxCameUp = true;
    m_fixture->whileBoxIsUp = [&](const WindowSetFixture::Box &) {
        heldWhenTheBoxCameUp = KeyState::instance().isHeld(Qt::Key_Q);
    };

    QTest::mouseClick(Form1->StartButton, Qt::LeftButton);
    QTest::keyPress(Form1, Qt::Key_Q);
    QVERIFY(playUntilTheMatchEnds(*m_fixture).last >= 380);

    QVERIFY(!heldWhenTheBoxCameUp);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!KeyState::instance().isHeld(Qt::Key_Q));
}

void MatchEndSoundTest::closeRequestMeanwhileEndsTheGameAfterTheBox()
{
    // The window manager asks the main window to close while the end sound plays.
    QVERIFY(writeTone("end.wav", 0.4));
    QTimer::singleShot(100ms, [] { Form1->windowHandle()->close(); });
    // The box runs an event loop of its own until the user dismisses it; here, after 300 ms.
    int boxEnded = -1;
    m_fixture->whileBoxIsUp = [&](const WindowSetFixture::Box &) {
        QEventLoop box;
        QTimer::singleShot(300ms, &box, [&] { box.exit(1); });
        boxEnded = box.exec();
    };

    QTest::mouseClick(Form1->StartButton, Qt::LeftButton);
    QTest::keyPress(Form1, Qt::Key_Z); // the left paddle out of the ball's way
    QVERIFY(playUntilTheMatchEnds(*m_fixture).last >= 380);
    QTest::keyRelease(Form1, Qt::Key_Z);

    // The box stayed until it was dismissed, and the request was kept, not dropped.
    QCOMPARE(boxEnded, 1);
    QVERIFY(Form1->isVisible());
    // Once the handler is back in the main event loop, the quit request ends it at once.
    QEventLoop mainLoop;
    QTimer::singleShot(300ms, &mainLoop, [&] { mainLoop.exit(1); });
    QVERIFY(mainLoop.exec() != 1);
}

QTEST_MAIN(MatchEndSoundTest)
#include "tst_match_end_sound.moc"
