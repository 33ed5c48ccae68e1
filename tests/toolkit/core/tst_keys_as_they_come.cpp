// A screen reader's accessibility bridge holds every key event back until the reader has
// answered, then sends a copy on: the paddle keys count from the moment they come from the
// system all the same, and the late copies are no new presses.

#include "toolkit/core/input_hold.h"
#include "toolkit/core/key_watching_application.h"
#include "toolkit/input/key_state.h"

#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>
#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace
{

bool isHeld(int virtualKey)
{
    return GetKeyState(virtualKey) < 0;
}

// As the bridge does: takes every key event that comes from the system, and sends a copy on
// once the reader "answers" (sendOn()), as a posted event that is not from the system.
class ReaderBridge : public QObject
{
public:
    ReaderBridge() { QCoreApplication::instance()->installEventFilter(this); }
    ~ReaderBridge() override { QCoreApplication::instance()->removeEventFilter(this); }

    void sendOn()
    {
        for (auto &[receiver, copy] : m_waiting)
            if (receiver)
                QCoreApplication::postEvent(receiver, copy.release());
        m_waiting.clear();
        QCoreApplication::sendPostedEvents();
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!event->spontaneous() ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        m_waiting.emplace_back(
            receiver,
            std::make_unique<QKeyEvent>(key->type(), key->key(), key->modifiers(), key->text()));
        return true;
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> m_waiting;
};

} // namespace

class KeysAsTheyComeTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void heldFromThePressWhileTheReaderHoldsItBack();
    void lateCopiesAreNoNewPresses();
    void pressesHeldBackCountOnceDelivered();
    void lateReaderAnswersLeftOffTheTerminal();

private:
    QWidget m_window;
};

void KeysAsTheyComeTest::init()
{
    KeyState::instance().releaseAll();
    if (!m_window.isVisible()) {
        m_window.resize(100, 100);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }
}

void KeysAsTheyComeTest::heldFromThePressWhileTheReaderHoldsItBack()
{
    ReaderBridge bridge; // installed after the key state, so it sees the keys first
    QTest::keyPress(m_window.windowHandle(), Qt::Key_Q);
    QVERIFY(isHeld(Qt::Key_Q));
    QTest::keyRelease(m_window.windowHandle(), Qt::Key_Q);
    QVERIFY(!isHeld(Qt::Key_Q));
    bridge.sendOn();
}

void KeysAsTheyComeTest::lateCopiesAreNoNewPresses()
{
    ReaderBridge bridge;
    QTest::keyPress(m_window.windowHandle(), Qt::Key_Z);
    QTest::keyRelease(m_window.windowHandle(), Qt::Key_Z);
    // The copies of the press and the release come after the release.
    bridge.sendOn();
    QVERIFY(!isHeld(Qt::Key_Z));
    QTest::keyPress(m_window.windowHandle(), Qt::Key_P);
    bridge.sendOn();
    QVERIFY(isHeld(Qt::Key_P));
    QTest::keyRelease(m_window.windowHandle(), Qt::Key_P);
    QVERIFY(!isHeld(Qt::Key_P));
    bridge.sendOn();
}

// While the program waits for the end sound, a key pressed meanwhile counts once the wait is
// over, as where nothing holds keys back.
void KeysAsTheyComeTest::pressesHeldBackCountOnceDelivered()
{
    bool heldDuringTheWait = true;
    QTimer::singleShot(20ms, [&] {
        QTest::keyPress(m_window.windowHandle(), Qt::Key_L);
        heldDuringTheWait = isHeld(Qt::Key_L);
    });
    waitWithInputHeld([] { return false; }, std::chrono::steady_clock::now() + 200ms);
    QVERIFY(!heldDuringTheWait);
    QCoreApplication::sendPostedEvents();
    QVERIFY(isHeld(Qt::Key_L));
    QTest::keyRelease(m_window.windowHandle(), Qt::Key_L);
    QVERIFY(!isHeld(Qt::Key_L));
}

void KeysAsTheyComeTest::lateReaderAnswersLeftOffTheTerminal()
{
    // The test's own message handler came after the application's: the filter goes in front.
    leaveLateReaderAnswersOffTheTerminal();
    QTest::failOnWarning(QRegularExpression("keyEventError"));
    // As the bridge prints it when the reader has not answered a key within 100 ms.
    qWarning() << "QSpiApplication::keyEventError "
               << "org.freedesktop.DBus.Error.NoReply"
               << "Did not receive a reply.";
    // Every other line still reaches the terminal, the bridge's own included.
    QTest::ignoreMessage(QtWarningMsg, "QSpiApplication::notifyKeyboardListenerCallback with no "
                                       "queued key called");
    qWarning("QSpiApplication::notifyKeyboardListenerCallback with no queued key called");
    QTest::ignoreMessage(QtCriticalMsg, "keyEventError in a critical line");
    qCritical("keyEventError in a critical line");
}

int main(int argc, char *argv[])
{
    KeyWatchingApplication application(argc, argv);
    KeyState::instance(); // watching the keys, as from start-up
    KeysAsTheyComeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keys_as_they_come.moc"
