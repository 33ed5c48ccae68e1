/*
 * A table-driven test of displayPlatformFor. Each row gives the player's own platform choice, the
 * session type, the Wayland display name and the platform string expected back, and one slot
 * compares the result for every row.
 */
#include "app/display_platform.h"

#include <QTest>

class TestDisplayPlatform : public QObject
{
    Q_OBJECT
private slots:
    void platformForSession_data();
    void platformForSession();
};

void TestDisplayPlatform::platformForSession_data()
{
    QTest::addColumn<QByteArray>("playerChoice");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("platform");

    // With no choice from the player, a Wayland session type or a display name alone yields
    // "xcb;wayland": Xwayland first, native Wayland as the fallback.
    QTest::newRow("Wayland session: Xwayland, else native")
        << QByteArray() << QByteArray("wayland") << QByteArray("wayland-0")
        << QByteArray("xcb;wayland");
    QTest::newRow("a compositor started by hand sets only its display")
        << QByteArray() << QByteArray("tty") << QByteArray("wayland-1")
        << QByteArray("xcb;wayland");
    QTest::newRow("session type without a display name")
        << QByteArray() << QByteArray("wayland") << QByteArray() << QByteArray("xcb;wayland");
    // A choice of the player's comes back unchanged, whatever the session says.
    QTest::newRow("the player's native Wayland stands")
        << QByteArray("wayland") << QByteArray("wayland") << QByteArray("wayland-0")
        << QByteArray("wayland");
    QTest::newRow("the player's X11 stands") << QByteArray("xcb") << QByteArray("wayland")
                                             << QByteArray("wayland-0") << QByteArray("xcb");
    // An empty result names no platform, so Qt's default stands.
    QTest::newRow("X11 session: Qt's default")
        << QByteArray() << QByteArray("x11") << QByteArray() << QByteArray();
    QTest::newRow("no session at all: Qt's default")
        << QByteArray() << QByteArray() << QByteArray() << QByteArray();
}

void TestDisplayPlatform::platformForSession()
{
    QFETCH(QByteArray, playerChoice);
    QFETCH(QByteArray, sessionType);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, platform);
    QCOMPARE(displayPlatformFor(playerChoice, sessionType, waylandDisplay), platform);
}

// Runs the slots under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TestDisplayPlatform)
#include "tst_display_platform.moc"
