/*
 * Tests that sound playback, pointed at a PulseAudio server that accepts connections but never
 * answers, keeps the program silent and responsive. SilentServer listens on a Unix socket in a
 * temporary folder, and initTestCase points SDL at it through environment variables before
 * startSoundDevice, so the device opening stays pending. QtTest runs the slots in declared order:
 * sounds return quickly while the device is still Opening, a 15 ms timer keeps ticking, and a
 * child copy of this executable must exit quickly. main picks child mode or test mode from
 * argv[1].
 */
#include "toolkit/audio/sound_playback.h"
#include "wave_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{

// A sound server that takes every connection and never answers, as a hung one does.
class SilentServer
{
public:
    bool listen(const QString &path)
    {
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // address was zero-filled, so a name shorter than sun_path keeps its terminating zero; a
        // name that fills it is refused.
        if (m_socket < 0 || name.size() >= static_cast<int>(sizeof address.sun_path))
            return false;
        std::memcpy(address.sun_path, name.constData(), name.size());
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_socket, 16) != 0)
            return false;
        m_thread = std::thread([this] {
            for (;;) {
                const int connection = ::accept(m_socket, nullptr, nullptr);
                // The loop ends when accept fails, which is what happens after the destructor
                // shuts the socket down.
                if (connection < 0)
                    return;
                m_connections.push_back(connection); // kept open, never read or answered
            }
        });
        return true;
    }
    ~SilentServer()
    {
        ::shutdown(m_socket, SHUT_RDWR);
        ::close(m_socket);
        // listen can return false before the thread exists, so the destructor joins only a started
        // thread.
        if (m_thread.joinable())
            m_thread.join();
        // Closed only after the join, so the accepting thread is no longer writing the vector.
        for (const int connection : m_connections)
            ::close(connection);
    }

private:
    int m_socket = -1;
    std::thread m_thread;
    std::vector<int> m_connections;
};

// The program in short, run as a child: a hit, the end sound, and the end of the program.
int playAndQuit(int argc, char *argv[])
{
    QApplication application(argc, argv);
    startSoundDevice();
    sndPlaySound("left.wav", PlayMode::Asynchronous);
    sndPlaySound("end.wav", PlayMode::Synchronous);
    return 0;
}

} // namespace

// PulseAudio's client library is pointed at a server that takes the connection and never
// answers. The game must stay silent and responsive, and end when asked.
class SilentServerTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void soundsReturnAtOnce();
    void ticksGoOn();
    void theProgramEndsAtOnce();

private:
    QTemporaryDir m_folder;
    SilentServer m_server;
};

void SilentServerTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // The server must be listening and the environment set before startSoundDevice, because SDL
    // reads them when it opens the device.
    QVERIFY(m_server.listen(m_folder.filePath("native")));
    qputenv("SDL_AUDIODRIVER", "pulseaudio");
    qputenv("PULSE_SERVER", QFile::encodeName("unix:" + m_folder.filePath("native")));
    QVERIFY(QDir::setCurrent(m_folder.path()));
    QVERIFY(writeTone("left.wav", 0.1));
    QVERIFY(writeTone("end.wav", 0.5));
    startSoundDevice();
}

void SilentServerTest::soundsReturnAtOnce()
{
    QElapsedTimer timer;
    timer.start();
    sndPlaySound("left.wav", PlayMode::Asynchronous);
    sndPlaySound("end.wav", PlayMode::Synchronous);
    QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
    // Still Opening means the pending connection blocked neither call; both sounds were dropped.
    QCOMPARE(soundDeviceState(), SoundDeviceState::Opening);
}

void SilentServerTest::ticksGoOn()
{
    // A hit on every tick of a 64 Hz timer for a second: no tick waits for the server.
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer tick;
    // 15 ms is about 64 Hz, so one second gives about 66 ticks; 30 leaves room for a slow machine.
    tick.setInterval(15);
    connect(&tick, &QTimer::timeout, [&] {
        sndPlaySound("left.wav", PlayMode::Asynchronous);
        // The first gap counts from the clock's start, so a late first tick also shows.
        longestGap = std::max(longestGap, clock.elapsed() - last);
        last = clock.elapsed();
        ++ticks;
    });
    tick.start();
    QTest::qWait(1000);
    tick.stop();
    QVERIFY2(ticks >= 30, qPrintable(QString::number(ticks)));
    QVERIFY2(longestGap < 500, qPrintable(QString::number(longestGap)));
}

void SilentServerTest::theProgramEndsAtOnce()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer timer;
    timer.start();
    // The child inherits this process's environment and current folder, so it reaches the same
    // silent server and the same wave files.
    child.start(QCoreApplication::applicationFilePath(), {"--play-and-quit"});
    QVERIFY(child.waitForStarted());
    // A child still running after 10 s is killed so the suite does not hang; the real limit is the
    // 3 s check below.
    const bool ended = child.waitForFinished(10000);
    if (!ended)
        child.kill();
    QVERIFY2(ended, "still running after 10 s");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(timer.elapsed() < 3000, qPrintable(QString::number(timer.elapsed())));
}

int main(int argc, char *argv[])
{
    // Child mode is chosen before any test object exists, so the child runs no tests.
    if (argc > 1 && std::strcmp(argv[1], "--play-and-quit") == 0)
        return playAndQuit(argc, argv);
    QApplication application(argc, argv);
    SilentServerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_silent_server.moc"
