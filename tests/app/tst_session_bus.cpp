/*
 * Tests sessionBusAddressFor against a real runtime folder. makeRuntimeFolder fills a temporary
 * folder with nothing, a plain file or a bound Unix socket named "bus", and each table row pairs a
 * given address and such a folder with the expected address. An empty expected address means the
 * function leaves the address alone; "disabled:" turns the bus off. The marker "not made" stops a
 * row whose setup failed before the function under test runs.
 */
#include "app/session_bus.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

// What stands at the runtime folder's "bus".
enum class Bus { NoFolder, Nothing, Socket, PlainFile };

// Makes the runtime folder with that "bus" in it; returns the folder, empty for none.
QByteArray makeRuntimeFolder(const QTemporaryDir &folder, Bus bus)
{
    const QByteArray path = QFile::encodeName(folder.path());
    const QByteArray busPath = path + "/bus";
    switch (bus) {
    case Bus::NoFolder:
        // An empty path stands for no runtime folder at all.
        return {};
    case Bus::Nothing:
        return path;
    case Bus::PlainFile: {
        QFile file(QString::fromLocal8Bit(busPath));
        // Opening for writing creates the empty file.
        return file.open(QIODevice::WriteOnly) ? path : QByteArray("not made");
    }
    case Bus::Socket: {
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // qstrncpy always ends the copy with a zero byte, so a path too long for sun_path is cut
        // rather than overrunning it.
        qstrncpy(address.sun_path, busPath.constData(), sizeof address.sun_path);
        const bool bound =
            bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        // Closing the descriptor leaves the socket file that bind created, so "bus" is a socket
        // with nothing listening.
        close(listener); // the socket file stays
        return bound ? path : QByteArray("not made");
    }
    }
    return {};
}

} // namespace

class TestSessionBus : public QObject
{
    Q_OBJECT
private slots:
    void addressForSession_data();
    void addressForSession();
};

void TestSessionBus::addressForSession_data()
{
    QTest::addColumn<QByteArray>("given");
    QTest::addColumn<Bus>("bus");
    QTest::addColumn<QByteArray>("address"); // empty: left as it is

    const QByteArray someBus("unix:path=/tmp/some-bus");
    // A given address is left as it is, with or without a socket at "bus".
    QTest::newRow("an address given stands") << someBus << Bus::NoFolder << QByteArray();
    QTest::newRow("an address given stands beside the user's bus")
        << someBus << Bus::Socket << QByteArray();
    // An empty expected result here leaves finding the socket to libdbus.
    QTest::newRow("the user's bus, found by libdbus")
        << QByteArray() << Bus::Socket << QByteArray();
    QTest::newRow("no address, no runtime folder: no bus")
        << QByteArray() << Bus::NoFolder << QByteArray("disabled:");
    QTest::newRow("no address, nothing in the runtime folder: no bus")
        << QByteArray() << Bus::Nothing << QByteArray("disabled:");
    QTest::newRow("no address, a plain file for the bus: no bus")
        << QByteArray() << Bus::PlainFile << QByteArray("disabled:");
}

void TestSessionBus::addressForSession()
{
    QFETCH(QByteArray, given);
    QFETCH(Bus, bus);
    QFETCH(QByteArray, address);
    // The folder and what is made in it are removed when the test ends.
    QTemporaryDir folder;
    const QByteArray runtimeFolder = makeRuntimeFolder(folder, bus);
    QVERIFY(runtimeFolder != "not made");
    QCOMPARE(sessionBusAddressFor(given, runtimeFolder), address);
}

QTEST_GUILESS_MAIN(TestSessionBus)
#include "tst_session_bus.moc"
