#include "test_files.h"
#include "toolkit/sound_playback.h"
#include "wave_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

using kelvane::PlayMode;

Q_DECLARE_METATYPE(kelvane::PlayMode)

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
    // As in the game, where nothing else handles them (the test library has its own handlers).
    for (const int signalNumber : {SIGTERM, SIGINT})
        std::signal(signalNumber, SIG_DFL);
    // The device is opened by the first sound; the timings below do not include that.
    sndPlaySound("missing.wav", PlayMode::Asynchronous);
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
    QCOMPARE(soundPlaybackLoad().playingVoices, 1);
    // The hit may overlap the end sound: the match end waits only for its own sound.
    QVERIFY(timedPlay("blip.wav", PlayMode::Synchronous) < 250);
}

void SoundPlaybackTest::badFilesPlayNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<PlayMode>("mode");
    for (const char *file :
         {"missing.wav", "empty.wav", "truncated.wav", "noise.wav", "text.wav", "."}) {
        QTest::addRow("%s, asynchronous", file) << file << PlayMode::Asynchronous;
        QTest::addRow("%s, synchronous", file) << file << PlayMode::Synchronous;
    }
}

void SoundPlaybackTest::badFilesPlayNothing()
{
    QFETCH(QString, file);
    QFETCH(PlayMode, mode);
    QTest::qWait(400); // earlier sounds over
    const qint64 took = timedPlay(qPrintable(file), mode);
    QVERIFY2(took < 100, qPrintable(QString::number(took)));
    // A file cut short plays the few samples it holds, if the loader takes it at all.
    QVERIFY(soundPlaybackLoad().playingVoices <= (file == "truncated.wav" ? 1 : 0));
}

void SoundPlaybackTest::manyHitsStayWithinTheVoices()
{
    int mostVoices = 0;
    int mostSounds = 0;
    for (int hit = 0; hit < 1000; ++hit) {
        sndPlaySound(hit % 2 ? "tone.wav" : "blip.wav", PlayMode::Asynchronous);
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
