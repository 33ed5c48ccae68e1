#include "toolkit/desktop/arrival.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

// A window is fed the display server's events in a chosen order, as a compositor sends them
// for a window it is taking onto the screen: its exposure, and its activation once stacked.
// The action must run only when the window's sign has come, and only once.
class ArrivalTest : public QObject
{
    Q_OBJECT
private slots:
    void actsWhenTheSignHasCome_data();
    void actsWhenTheSignHasCome();
    void aCompositorThatNeverActivatesStillGetsTheAction();
};

namespace
{

enum class ServerEvent { Exposed, Active };

// A window whose native window exists but that the display server has neither exposed nor
// activated yet.
struct WaitingWindow {
    WaitingWindow()
    {
        widget.resize(80, 60);
        widget.winId();
        QWindowSystemInterface::handleExposeEvent<QWindowSystemInterface::SynchronousDelivery>(
            window(), QRegion());
    }
    QWindow *window() const { return widget.windowHandle(); }

    void send(ServerEvent event)
    {
        if (event == ServerEvent::Exposed) {
            // The offscreen platform exposes what is shown; the expose the test sends is the one
            // the window is watched through.
            widget.show();
            QWindowSystemInterface::handleExposeEvent<QWindowSystemInterface::SynchronousDelivery>(
                window(), QRect(QPoint(), widget.size()));
        } else {
            QWindowSystemInterface::handleWindowActivated<
                QWindowSystemInterface::SynchronousDelivery>(window(), Qt::ActiveWindowFocusReason);
        }
    }

    QWidget widget;
};

} // namespace

using ServerEvents = QList<ServerEvent>;

void ArrivalTest::actsWhenTheSignHasCome_data()
{
    QTest::addColumn<ArrivalSign>("sign");
    QTest::addColumn<ServerEvents>("beforeWatching");
    QTest::addColumn<ServerEvents>("events");
    QTest::addColumn<QList<int>>("actionsAfterEach");

    // X11 window managers have stacked a window by its first exposure.
    QTest::newRow("X11: exposed") << ArrivalSign::Exposed << ServerEvents{}
                                  << ServerEvents{ServerEvent::Exposed} << QList<int>{1};
    QTest::newRow("X11: already exposed")
        << ArrivalSign::Exposed << ServerEvents{ServerEvent::Exposed}
        << ServerEvents{ServerEvent::Active} << QList<int>{1};
    // The splash mapped anew at the exposure alone raced the compositor's stacking of the main
    // window: the compositor's activation comes after the stacking.
    QTest::newRow("compositor: exposed, then active")
        << ArrivalSign::ExposedAndActive << ServerEvents{}
        << ServerEvents{ServerEvent::Exposed, ServerEvent::Active} << QList<int>{0, 1};
    QTest::newRow("compositor: active, then exposed")
        << ArrivalSign::ExposedAndActive << ServerEvents{}
        << ServerEvents{ServerEvent::Active, ServerEvent::Exposed} << QList<int>{0, 1};
    QTest::newRow("compositor: exposed and active before watching")
        << ArrivalSign::ExposedAndActive << ServerEvents{ServerEvent::Exposed, ServerEvent::Active}
        << ServerEvents{ServerEvent::Exposed} << QList<int>{1};
    QTest::newRow("compositor: exposed anew later runs nothing again")
        << ArrivalSign::ExposedAndActive << ServerEvents{}
        << ServerEvents{ServerEvent::Exposed, ServerEvent::Active, ServerEvent::Exposed}
        << QList<int>{0, 1, 1};
}

void ArrivalTest::actsWhenTheSignHasCome()
{
    QFETCH(ArrivalSign, sign);
    QFETCH(ServerEvents, beforeWatching);
    QFETCH(ServerEvents, events);
    QFETCH(QList<int>, actionsAfterEach);

    WaitingWindow waiting;
    for (ServerEvent event : beforeWatching)
        waiting.send(event);
    int actions = 0;
    // Arrival is judged on what the display server has sent, not on what the offscreen
    // platform says by itself of a window it has just shown.
    if (beforeWatching.isEmpty())
        QVERIFY(!waiting.window()->isExposed());
    onArrival(&waiting.widget, sign, [&] { ++actions; });
    for (qsizetype i = 0; i < events.size(); ++i) {
        waiting.send(events[i]);
        QCOMPARE(actions, actionsAfterEach[i]);
    }
}

void ArrivalTest::aCompositorThatNeverActivatesStillGetsTheAction()
{
    // A compositor keeping the focus where it was (focus stealing prevention) never activates
    // the new window; the splash must not stay behind it for good.
    WaitingWindow waiting;
    int actions = 0;
    onArrival(&waiting.widget, ArrivalSign::ExposedAndActive, [&] { ++actions; });
    waiting.send(ServerEvent::Exposed);
    QCOMPARE(actions, 0);
    QTRY_COMPARE_WITH_TIMEOUT(actions, 1, 10000);
    QTest::qWait(100);
    QCOMPARE(actions, 1);
}

QTEST_MAIN(ArrivalTest)
#include "tst_arrival.moc"
