// A game window played with the keyboard alone: Return and Enter press the focused button as
// Space does, and the focus mark shows from the first showing.

#include "toolkit/core/form.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>

namespace
{

// A form with two buttons and a check box; nothing gets focus here, so each test gives it to the
// control it presses.
class Window : public TForm
{
public:
    Window()
    {
        resize(200, 120);
        first = new QPushButton("First", this);
        first->setGeometry(10, 10, 80, 25);
        second = new QPushButton("Second", this);
        second->setGeometry(10, 40, 80, 25);
        box = new QCheckBox("Box", this);
        box->setGeometry(10, 70, 80, 20);
    }

    QPushButton *first;
    QPushButton *second;
    QCheckBox *box;
};

} // namespace

class FormKeyboardTest : public QObject
{
    Q_OBJECT
private slots:
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void heldReturnPressesOnce();
    void returnOnACheckBoxPressesNothing();
    void disabledButtonIsNotPressed();
    void focusMarkShowsFromTheFirstShowing();
};

void FormKeyboardTest::keysPressTheFocusedButton_data()
{
    // Return, Enter and Space each press the focused button once; Escape and a letter press
    // nothing.
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("clicks");

    QTest::newRow("Return") << Qt::Key_Return << 1;
    QTest::newRow("Enter") << Qt::Key_Enter << 1;
    QTest::newRow("Space") << Qt::Key_Space << 1;
    QTest::newRow("Escape") << Qt::Key_Escape << 0;
    QTest::newRow("a letter") << Qt::Key_Q << 0;
}

void FormKeyboardTest::keysPressTheFocusedButton()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, clicks);

    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The focus is given as the Tab key would give it, on the second button, so the first button's
    // spy shows that the key reaches no other button.
    window.second->setFocus(Qt::TabFocusReason);
    QSignalSpy firstClicks(window.first, &QPushButton::clicked);
    QSignalSpy secondClicks(window.second, &QPushButton::clicked);
    QTest::keyClick(window.second, key);
    // Return presses the button a moment, as a click would show it.
    QTest::qWait(300);
    QCOMPARE(secondClicks.count(), clicks);
    QCOMPARE(firstClicks.count(), 0);
}

void FormKeyboardTest::heldReturnPressesOnce()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.first->setFocus(Qt::TabFocusReason);
    QSignalSpy clicks(window.first, &QPushButton::clicked);
    QTest::keyPress(window.first, Qt::Key_Return);
    // Three auto-repeated presses, marked by the last constructor argument, arrive between one
    // real press and its release; the single click expected means repeats add none.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
        QApplication::sendEvent(window.first, &repeat);
    }
    QTest::keyRelease(window.first, Qt::Key_Return);
    QTest::qWait(300);
    QCOMPARE(clicks.count(), 1);
}

void FormKeyboardTest::returnOnACheckBoxPressesNothing()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.box->setFocus(Qt::TabFocusReason);
    QSignalSpy clicks(window.first, &QPushButton::clicked);
    // Return on a check box neither toggles it nor falls through to a button.
    QTest::keyClick(window.box, Qt::Key_Return);
    QTest::qWait(300);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!window.box->isChecked());
}

void FormKeyboardTest::disabledButtonIsNotPressed()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.first->setFocus(Qt::TabFocusReason);
    // The button keeps the focus while disabled, and the key is sent to the window itself rather
    // than to the button.
    window.first->setEnabled(false);
    QSignalSpy clicks(window.first, &QPushButton::clicked);
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::qWait(300);
    QCOMPARE(clicks.count(), 0);
}

void FormKeyboardTest::focusMarkShowsFromTheFirstShowing()
{
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window must be active before it has a focus widget; QTRY_VERIFY polls until the focus
    // has been set.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(window.focusWidget() != nullptr);
    // The style draws the focus frame only where the keyboard moved the focus.
    QStyleOptionButton option;
    // initFrom copies the widget's focus state into the option and adds State_KeyboardFocusChange
    // when its window carries Qt::WA_KeyboardFocusChange, the attribute checked again below.
    option.initFrom(window.focusWidget());
    QVERIFY(option.state.testFlag(QStyle::State_HasFocus));
    QVERIFY(option.state.testFlag(QStyle::State_KeyboardFocusChange));

    // And again after the window was hidden and shown anew.
    window.hide();
    // Showing the window anew must keep that attribute, so the mark stays after a hide.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.testAttribute(Qt::WA_KeyboardFocusChange));
}

// QTEST_MAIN builds a QApplication, which the widgets in these tests need.
QTEST_MAIN(FormKeyboardTest)
#include "tst_form_keyboard.moc"
