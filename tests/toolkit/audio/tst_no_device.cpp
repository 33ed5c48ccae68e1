#include "toolkit/audio/sound_playback.h"
#include "wave_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

// A machine without a sound device: every sound is silent, the game goes on, and the device is
// looked for only once (each attempt may leave the sound system's complaints on the terminal).
class NoDeviceTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void silentAndTriedOnce();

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

void NoDeviceTest::silentAndTriedOnce()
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

    // A device that would open now is not tried again.
    qputenv("SDL_AUDIODRIVER", "dummy");
    sndPlaySound("end.wav", PlayMode::Asynchronous);
    QCOMPARE(soundPlaybackLoad().playingVoices, 0);
    QCOMPARE(soundPlaybackLoad().loadedSounds, 0);
}

QTEST_MAIN(NoDeviceTest)
#include "tst_no_device.moc"
