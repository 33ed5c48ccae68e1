/*
 * Tests waitWithInputHeld(predicate, deadline). While it waits, keys, clicks, resizes and closes
 * do not reach the windows until the next sendPostedEvents, but paints still happen. A key release
 * still updates KeyState at once, and the wait returns by its deadline even if the predicate never
 * holds. CountingForm counts what reaches it, and seen() turns those counts into one string for
 * the checks.
 */
#include "toolkit/core/form.h"
#include "toolkit/core/input_hold.h"
#include "toolkit/input/key_state.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;

namespace
{

// A window as the game has them, counting what reaches its handler and its keyboard.
class CountingForm : public TForm
{
public:
    CountingForm()
    {
        // Counts handler runs, so a resize counts only once it reaches the form's OnResize.
        OnResize = [this](QObject *) { ++resizes; };
        button = new QPushButton(QStringLiteral("Start"), this);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    int resizes = 0;
    int clicks = 0;
    int keys = 0;
    QPushButton *button;

protected:
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

// What happened to the window: keys, clicks, handler runs, and whether it is still shown.
QString seen(const CountingForm &form)
{
    // For example, one key and nothing else gives "keys 1, clicks 0, resizes 0, shown".
    return QStringLiteral("keys %1, clicks %2, resizes %3, %4")
        .arg(form.keys)
        .arg(form.clicks)
        .arg(form.resizes)
        .arg(form.isVisible() ? "shown" : "hidden");
}

} // namespace

class InputHoldTest : public QObject
{
    Q_OBJECT
private slots:
    void heldUntilTheWaitIsOver_data();
    void heldUntilTheWaitIsOver();
    void releasesCountAtOnce_data();
    void releasesCountAtOnce();
    void paintsGoOn();
    void endsByTheDeadline();
};

void InputHoldTest::heldUntilTheWaitIsOver_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("after");

    // The second column is what seen() gives once the held input has been delivered.
    QTest::newRow("key press") << "key"
                               << "keys 1, clicks 0, resizes 0, shown";
    QTest::newRow("click") << "click"
                           << "keys 0, clicks 1, resizes 0, shown";
    QTest::newRow("resize by the window manager") << "resize"
                                                  << "keys 0, clicks 0, resizes 1, shown";
    QTest::newRow("close box") << "close"
                               << "keys 0, clicks 0, resizes 0, hidden";
}

void InputHoldTest::heldUntilTheWaitIsOver()
{
    QFETCH(QString, input);
    QFETCH(QString, after);

    CountingForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Without this reset, the resize row could not tell its own handler run from the one caused by
    // showing.
    form.resizes = 0; // the first showing's

    // The input comes while the program waits; until the wait is over, nothing reacts.
    QString duringWait;
    // At 20 ms, inside the wait, sends the input and takes a snapshot at once. The resize row uses
    // a synchronous sendEvent, yet a count of zero is still expected.
    QTimer::singleShot(20ms, [&] {
        if (input == "key") {
            QTest::keyClick(&form, Qt::Key_P);
        } else if (input == "click") {
            QTest::mouseClick(form.button, Qt::LeftButton);
        } else if (input == "resize") {
            QResizeEvent resize({300, 200}, form.size());
            QCoreApplication::sendEvent(&form, &resize);
        } else if (input == "close") {
            form.close();
        }
        duringWait = seen(form);
    });
    bool inputCame = false;
    // The predicate turns true at 60 ms, after the input, well before the 5 s deadline.
    QTimer::singleShot(60ms, [&] { inputCame = true; });
    waitWithInputHeld([&] { return inputCame; }, std::chrono::steady_clock::now() + 5s);

    QVERIFY(inputCame);
    QCOMPARE(duringWait, QStringLiteral("keys 0, clicks 0, resizes 0, shown"));
    // The input is still held right after the wait returns: ending the wait does not deliver it.
    QCOMPARE(seen(form), QStringLiteral("keys 0, clicks 0, resizes 0, shown"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(seen(form), after);
}

void InputHoldTest::releasesCountAtOnce_data()
{
    QTest::addColumn<bool>("fromThePlatform");
    // One row goes through the QWindow as a platform event; the other goes straight to the widget.
    QTest::newRow("to the window, as the platform delivers it") << true;
    QTest::newRow("to a control") << false;
}

void InputHoldTest::releasesCountAtOnce()
{
    QFETCH(bool, fromThePlatform);

    KeyState::instance(); // watching the keys, as from start-up
    CountingForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyPress(&form, Qt::Key_Q);
    QVERIFY(KeyState::instance().isHeld(Qt::Key_Q));

    // Q let go while the program waits: the key is up from that moment, though the release
    // is kept back from the windows like any other input.
    bool released = false;
    QTimer::singleShot(20ms, [&] {
        if (fromThePlatform)
            QTest::keyRelease(form.windowHandle(), Qt::Key_Q);
        else
            QTest::keyRelease(&form, Qt::Key_Q);
    });
    // The predicate reads KeyState itself, so the wait ends as soon as the release registers, and
    // released records whether it did within 1 s.
    waitWithInputHeld(
        [&] {
            released = !KeyState::instance().isHeld(Qt::Key_Q);
            return released;
        },
        std::chrono::steady_clock::now() + 1s);

    QVERIFY(released);
    // Delivering the held release afterwards must leave Q up.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!KeyState::instance().isHeld(Qt::Key_Q));
}

void InputHoldTest::paintsGoOn()
{
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int paints = 0;
    struct PaintCounter : QObject {
        int *count;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            // Returning false lets every paint go on to the window.
            return false;
        }
    } counter;
    counter.count = &paints;
    window.installEventFilter(&counter);

    // The wait ends only after a paint has got through, which shows paints are not held back.
    QTimer::singleShot(10ms, [&] { window.update(); });
    waitWithInputHeld([&] { return paints > 0; }, std::chrono::steady_clock::now() + 5s);
    QVERIFY(paints > 0);
}

void InputHoldTest::endsByTheDeadline()
{
    // A sound that never reports its end still lets the program go on.
    const auto deadline = std::chrono::steady_clock::now() + 50ms;
    // The predicate is never true, so only the deadline can end the wait; the check below proves
    // it did not return early.
    waitWithInputHeld([] { return false; }, deadline);
    QVERIFY(std::chrono::steady_clock::now() >= deadline);
}

QTEST_MAIN(InputHoldTest)
#include "tst_input_hold.moc"
