#include "toolkit/input/key_state.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace
{

bool isHeld(int virtualKey)
{
    return GetKeyState(virtualKey) < 0;
}

void sendKey(QWidget *to, QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
             const QString &text, bool autoRepeat = false)
{
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    QApplication::sendEvent(to, &event);
}

} // namespace

class KeyStateTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void heldFromPressToRelease_data();
    void heldFromPressToRelease();
    void anyWindowSeesTheKeys();
    void autoRepeatIsIgnored();
    void allReleasedWhenTheProgramLosesTheFocus();

private:
    QWidget m_main;
    QWidget m_other;
    QLineEdit *m_edit = nullptr;
};

void KeyStateTest::init()
{
    KeyState::instance().releaseAll();
    if (!m_edit)
        m_edit = new QLineEdit(&m_main);
}

void KeyStateTest::heldFromPressToRelease_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<Qt::KeyboardModifiers>("pressModifiers");
    QTest::addColumn<QString>("pressText");
    QTest::addColumn<Qt::KeyboardModifiers>("releaseModifiers");
    QTest::addColumn<QString>("releaseText");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    QTest::newRow("Z") << Qt::Key_Z << 90 << none << "z" << none << "z";
    QTest::newRow("Q") << Qt::Key_Q << 81 << none << "q" << none << "q";
    QTest::newRow("P") << Qt::Key_P << 80 << none << "p" << none << "p";
    QTest::newRow("L") << Qt::Key_L << 76 << none << "l" << none << "l";
    QTest::newRow("Q with Shift") << Qt::Key_Q << 81 << shift << "Q" << shift << "Q";
    QTest::newRow("Q with Caps Lock") << Qt::Key_Q << 81 << none << "Q" << none << "Q";
    QTest::newRow("Shift let go before Q") << Qt::Key_Q << 81 << shift << "Q" << none << "q";
    QTest::newRow("Shift pressed while Z is held")
        << Qt::Key_Z << 90 << none << "z" << shift << "Z";
}

void KeyStateTest::heldFromPressToRelease()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, virtualKey);
    QFETCH(Qt::KeyboardModifiers, pressModifiers);
    QFETCH(QString, pressText);
    QFETCH(Qt::KeyboardModifiers, releaseModifiers);
    QFETCH(QString, releaseText);

    QVERIFY(!isHeld(virtualKey));
    QCOMPARE(GetKeyState(virtualKey), short(0));
    sendKey(m_edit, QEvent::KeyPress, key, pressModifiers, pressText);
    QVERIFY(isHeld(virtualKey));
    // The other paddle keys are not touched.
    for (const int other : {90, 81, 80, 76}) {
        if (other != virtualKey)
            QVERIFY(!isHeld(other));
    }
    sendKey(m_edit, QEvent::KeyRelease, key, releaseModifiers, releaseText);
    QVERIFY(!isHeld(virtualKey));
}

void KeyStateTest::anyWindowSeesTheKeys()
{
    // Pressed in one window, released in another, with no window shown or focused at all.
    QTest::keyPress(&m_main, Qt::Key_Q);
    QTest::keyPress(m_edit, Qt::Key_L);
    QVERIFY(isHeld(81));
    QVERIFY(isHeld(76));
    QTest::keyRelease(&m_other, Qt::Key_Q);
    QVERIFY(!isHeld(81));
    QVERIFY(isHeld(76));
    QTest::keyRelease(&m_main, Qt::Key_L);
    QVERIFY(!isHeld(76));
}

void KeyStateTest::autoRepeatIsIgnored()
{
    // A held key on X11 sends release/press pairs marked as repeats.
    sendKey(&m_main, QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p");
    for (int i = 0; i < 3; ++i) {
        sendKey(&m_main, QEvent::KeyRelease, Qt::Key_P, Qt::NoModifier, "p", true);
        QVERIFY(isHeld(80));
        sendKey(&m_main, QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p", true);
        QVERIFY(isHeld(80));
    }
    sendKey(&m_main, QEvent::KeyRelease, Qt::Key_P, Qt::NoModifier, "p");
    QVERIFY(!isHeld(80));

    // A lone repeat does not make a key held either.
    sendKey(&m_main, QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z", true);
    QVERIFY(!isHeld(90));
}

void KeyStateTest::allReleasedWhenTheProgramLosesTheFocus()
{
    // The releases of keys held while another program takes the focus never reach us.
    QTest::keyPress(&m_main, Qt::Key_Z);
    QTest::keyPress(&m_main, Qt::Key_P);
    QVERIFY(isHeld(90) && isHeld(80));
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(!isHeld(90));
    QVERIFY(!isHeld(80));

    // Coming back, keys count again from their next press.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QTest::keyPress(&m_main, Qt::Key_Q);
    QVERIFY(isHeld(81));
    QTest::keyRelease(&m_main, Qt::Key_Q);
}

QTEST_MAIN(KeyStateTest)
#include "tst_key_state.moc"
