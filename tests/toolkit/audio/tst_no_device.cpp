#include "toolkit/audio/sound_playback.h"
#include "wave_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

// A machine without a sound device: every sound is silent and the game goes on. The device is
// looked for again on later sounds, no more often than a back-off allows, and found once there
// is one.
class NoDeviceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void silentAndLookedForAgain();

private:
    QTemporaryDir m_folder;
    QString m_previousFolder;
};

void NoDeviceTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder.path()));
    QVERIFY(writeTone("end.wav", 0.3));
}

void NoDeviceTest::cleanupTestCase()
{
    QDir::setCurrent(m_previousFolder);
}

void NoDeviceTest::silentAndLookedForAgain()
{
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    QElapsedTimer timer;
    timer.start();
    sndPlaySound("end.wav", PlayMode::Asynchronous);
    sndPlaySound("end.wav", PlayMode::Synchronous);
    QVERIFY2(timer.elapsed() < 200, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(soundPlaybackLoad().playingVoices, 0);
    QTRY_VERIFY(soundDeviceState() != SoundDeviceState::Opening);
    QCOMPARE(soundDeviceState(), SoundDeviceState::Unavailable);

    // A hit on every tick for a second: silent at once, and the device tried a few times only
    // (where no sound server runs, not again within that second).
    const int failedBefore = soundPlaybackLoad().failedOpenings;
    timer.restart();
    while (timer.elapsed() < 1000) {
        sndPlaySound("end.wav", PlayMode::Asynchronous);
        QTest::qWait(1);
    }
    const int failed = soundPlaybackLoad().failedOpenings - failedBefore;
    QVERIFY2(failed <= 10, qPrintable(QString::number(failed)));
    QCOMPARE(soundPlaybackLoad().playingVoices, 0);

    // A device that would open now is found on a later sound, which plays.
    qputenv("SDL_AUDIODRIVER", "dummy");
    timer.restart();
    bool isHeard = false;
    while (!isHeard && timer.elapsed() < 8000) {
        sndPlaySound("end.wav", PlayMode::Asynchronous);
        QTest::qWait(50);
        isHeard = soundPlaybackLoad().playingVoices > 0;
    }
    QVERIFY(isHeard);
    QCOMPARE(soundDeviceState(), SoundDeviceState::Open);
}

QTEST_MAIN(NoDeviceTest)
#include "tst_no_device.moc"
