#include "test_files.h"
#include "toolkit/audio/sound_playback.h"
#include "wave_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

Q_DECLARE_METATYPE(PlayMode)

namespace
{

// Plays a file of the current directory and tells how long the call took, in milliseconds.
qint64 timedPlay(const char *fileName, PlayMode mode)
{
    QElapsedTimer timer;
    timer.start();
    sndPlaySound(fileName, mode);
    return timer.elapsed();
}

// A well-formed wave header whose data block claims far more bytes than follow.
QByteArray truncatedWave(const QString &wholeFile)
{
    QFile file(wholeFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(44 + 200);
}

using SignalHandler = void (*)(int);

// What the process does on a signal.
SignalHandler handlerOf(int signalNumber)
{
    struct sigaction action = {};
    sigaction(signalNumber, nullptr, &action);
    return action.sa_handler;
}

// Should a FIFO's reader wait for a writer, this opens the FIFO's other end after a while, so
// that a test that would hang fails instead.
class FifoRescue
{
public:
    explicit FifoRescue(const QString &path) : m_path(QFile::encodeName(path).toStdString())
    {
        m_thread = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (m_done.wait_for(lock, std::chrono::seconds(3), [this] { return m_isOver; }))
                return;
            const int writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
        });
    }
    ~FifoRescue()
    {
        {
            std::lock_guard lock(m_mutex);
            m_isOver = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::string m_path;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_isOver = false;
    std::thread m_thread;
};

} // namespace

// SDL's dummy driver plays in real time into nowhere (ctest sets SDL_AUDIODRIVER=dummy).
class SoundPlaybackTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void synchronousWaitsForTheEnd();
    void asynchronousReturnsAtOnce();
    void badFilesPlayNothing_data();
    void badFilesPlayNothing();
    void manyHitsStayWithinTheVoices();
    void anUnchangedFileIsConvertedOnce();
    void aChangedFileCountsFromTheNextSound();
    void theDeviceIsLetGoWhenQuiet();
    void aHeldDeviceStaysOpen();
    void signalsStillEndTheGame_data();
    void signalsStillEndTheGame();

private:
    QTemporaryDir m_folder;
    QString m_previousFolder;
};

void SoundPlaybackTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder.path()));
    QVERIFY(writeTone("tone.wav", 0.3));
    QVERIFY(writeTone("blip.wav", 0.05));
    QVERIFY(TestFiles::writeFile("empty.wav", {}));
    QVERIFY(TestFiles::writeFile("truncated.wav", truncatedWave("tone.wav")));
    QByteArray noise(4096, '\0');
    QRandomGenerator generator(5);
    generator.fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
    QVERIFY(TestFiles::writeFile("noise.wav", noise));
    QVERIFY(TestFiles::writeFile("text.wav", "This is a text file, not a sound.\n"));
    QVERIFY(::mkfifo("fifo.wav", 0644) == 0);
    QVERIFY(QFile::link("/dev/zero", "device.wav"));
    QVERIFY(writeOneHertzWave("one-hertz.wav"));
    QVERIFY(writeSilentWave("huge.wav", 200'000'000));
    // As in the game, where nothing else handles them (the test library has its own handlers).
    for (const int signalNumber : {SIGTERM, SIGINT})
        std::signal(signalNumber, SIG_DFL);
    // The device is opened in the background; the timings below do not include that.
    startSoundDevice();
    QTRY_VERIFY(soundDeviceState() == SoundDeviceState::Open);
}

void SoundPlaybackTest::cleanupTestCase()
{
    QDir::setCurrent(m_previousFolder);
}

void SoundPlaybackTest::synchronousWaitsForTheEnd()
{
    const qint64 took = timedPlay("tone.wav", PlayMode::Synchronous);
    QVERIFY2(took >= 250 && took < 1000, qPrintable(QString::number(took)));
    QCOMPARE(soundPlaybackLoad().loadedSounds, 0);
}

void SoundPlaybackTest::asynchronousReturnsAtOnce()
{
    const qint64 took = timedPlay("tone.wav", PlayMode::Asynchronous);
    QVERIFY2(took < 100, qPrintable(QString::number(took)));
    // Started by the sound thread a moment later.
    QTRY_COMPARE(soundPlaybackLoad().playingVoices, 1);
    // The hit may overlap the end sound: the match end waits only for its own sound.
    QVERIFY(timedPlay("blip.wav", PlayMode::Synchronous) < 250);
}

void SoundPlaybackTest::badFilesPlayNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<PlayMode>("mode");
    // A FIFO or a device would block a reader, or never end; a 1 Hz file would take hundreds of
    // megabytes once converted, and a 200 MB one more than the game may hold.
    for (const char *file : {"missing.wav", "empty.wav", "truncated.wav", "noise.wav", "text.wav",
                             ".", "fifo.wav", "device.wav", "one-hertz.wav", "huge.wav"}) {
        QTest::addRow("%s, asynchronous", file) << file << PlayMode::Asynchronous;
        QTest::addRow("%s, synchronous", file) << file << PlayMode::Synchronous;
    }
}

void SoundPlaybackTest::badFilesPlayNothing()
{
    QFETCH(QString, file);
    QFETCH(PlayMode, mode);
    QTest::qWait(400); // earlier sounds over
    const FifoRescue rescue("fifo.wav");
    const qint64 took = timedPlay(qPrintable(file), mode);
    QVERIFY2(took < 100, qPrintable(QString::number(took)));
    // A file cut short plays the few samples it holds, if the loader takes it at all.
    QTest::qWait(50); // the sound thread has looked at it
    QVERIFY(soundPlaybackLoad().playingVoices <= (file == "truncated.wav" ? 1 : 0));
}

void SoundPlaybackTest::manyHitsStayWithinTheVoices()
{
    int mostVoices = 0;
    int mostSounds = 0;
    for (int hit = 0; hit < 1000; ++hit) {
        sndPlaySound(hit % 2 ? "tone.wav" : "blip.wav", PlayMode::Asynchronous);
        // The sound thread starts them; hits come no faster than that in a match.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const SoundPlaybackLoad load = soundPlaybackLoad();
        mostVoices = std::max(mostVoices, load.playingVoices);
        mostSounds = std::max(mostSounds, load.loadedSounds);
    }
    QVERIFY(mostVoices >= 2); // they do mix
    QVERIFY2(mostVoices <= 8, qPrintable(QString::number(mostVoices)));
    QVERIFY2(mostSounds <= 8, qPrintable(QString::number(mostSounds)));
    // Once they are over, the next sound frees them all.
    QTest::qWait(400);
    sndPlaySound("missing.wav", PlayMode::Asynchronous);
    QCOMPARE(soundPlaybackLoad().loadedSounds, 0);
}

void SoundPlaybackTest::anUnchangedFileIsConvertedOnce()
{
    QVERIFY(writeTone("hit.wav", 0.05));
    const int before = soundPlaybackLoad().conversions;
    for (int hit = 0; hit < 20; ++hit) {
        sndPlaySound("hit.wav", PlayMode::Asynchronous);
        QTest::qWait(10);
    }
    QTRY_COMPARE(soundPlaybackLoad().conversions, before + 1);
}

void SoundPlaybackTest::aChangedFileCountsFromTheNextSound()
{
    QVERIFY(writeTone("changing.wav", 0.3));
    qint64 took = timedPlay("changing.wav", PlayMode::Synchronous);
    QVERIFY2(took >= 250 && took < 1000, qPrintable(QString::number(took)));

    // Replaced by a longer sound: the next one plays the new file.
    QVERIFY(QFile::remove("changing.wav"));
    QVERIFY(writeTone("changing.wav", 0.6));
    took = timedPlay("changing.wav", PlayMode::Synchronous);
    QVERIFY2(took >= 550 && took < 1300, qPrintable(QString::number(took)));

    // Removed: nothing plays.
    QVERIFY(QFile::remove("changing.wav"));
    took = timedPlay("changing.wav", PlayMode::Synchronous);
    QVERIFY2(took < 200, qPrintable(QString::number(took)));
}

void SoundPlaybackTest::theDeviceIsLetGoWhenQuiet()
{
    // An open device costs CPU even when it plays nothing: it is closed after a quiet spell
    // and opened again for the next sound, which is then heard whole.
    QVERIFY(timedPlay("blip.wav", PlayMode::Synchronous) < 1000);
    QVERIFY(soundPlaybackLoad().isDeviceOpen);
    QTRY_VERIFY_WITH_TIMEOUT(!soundPlaybackLoad().isDeviceOpen, 10000);

    const qint64 took = timedPlay("tone.wav", PlayMode::Synchronous);
    QVERIFY2(took >= 250 && took < 1000, qPrintable(QString::number(took)));
    QVERIFY(soundPlaybackLoad().isDeviceOpen);
}

void SoundPlaybackTest::aHeldDeviceStaysOpen()
{
    // Closed after a quiet spell, the device is opened as a match starts, before its first hit,
    // and kept open through quiet spells until the match is over.
    QTRY_VERIFY_WITH_TIMEOUT(!soundPlaybackLoad().isDeviceOpen, 10000);
    holdSoundDevice();
    QTRY_VERIFY(soundPlaybackLoad().isDeviceOpen);
    sndPlaySound("blip.wav", PlayMode::Synchronous);
    QTest::qWait(1000); // longer than the quiet spell these tests are given
    QVERIFY(soundPlaybackLoad().isDeviceOpen);
    releaseSoundDevice();
    QTRY_VERIFY_WITH_TIMEOUT(!soundPlaybackLoad().isDeviceOpen, 10000);
}

void SoundPlaybackTest::signalsStillEndTheGame_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void SoundPlaybackTest::signalsStillEndTheGame()
{
    QFETCH(int, signalNumber);
    // The sound device is open by now; the signal still ends the program.
    QVERIFY(handlerOf(signalNumber) == SIG_DFL);
}

QTEST_MAIN(SoundPlaybackTest)
#include "tst_sound_playback.moc"
