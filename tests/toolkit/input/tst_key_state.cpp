#include "toolkit/input/key_state.h"

#include "toolkit/input/keyboard_layouts.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <cstdint>
#include <vector>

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

// A key event as X11 delivers it: with the physical key's code and the text the layout writes.
void sendPhysicalKey(QWidget *to, QEvent::Type type, int key, quint32 keyCode, const QString &text)
{
    QKeyEvent event(type, key, Qt::NoModifier, keyCode, 0, 0, text);
    QApplication::sendEvent(to, &event);
}

// X key symbols for the characters a layout writes at the US letter places, Q to M: Latin-1
// characters are their own symbols, others the Unicode symbols.
std::vector<std::uint32_t> symbolsOf(const QString &characters)
{
    std::vector<std::uint32_t> symbols;
    for (const QChar character : characters)
        symbols.push_back(character.unicode() < 0x100 ? character.unicode()
                                                      : 0x01000000u | character.unicode());
    return symbols;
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
    void layouts_data();
    void layouts();
    void layoutSwitchedWhileHeld_data();
    void layoutSwitchedWhileHeld();
    void anotherKeyOfTheSameLetterKeepsItHeld();
    void layoutLetters_data();
    void layoutLetters();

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

void KeyStateTest::layouts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("virtualKey");

    // Latin layouts: the letter the key writes, wherever it lies.
    QTest::newRow("US: Q") << int(Qt::Key_Q) << 24 << "q" << 81;
    QTest::newRow("AZERTY: Q in the US A place") << int(Qt::Key_Q) << 38 << "q" << 81;
    QTest::newRow("AZERTY: A in the US Q place") << int(Qt::Key_A) << 24 << "a" << 65;
    QTest::newRow("QWERTZ: Z in the US Y place") << int(Qt::Key_Z) << 29 << "z" << 90;
    QTest::newRow("QWERTZ: Y in the US Z place") << int(Qt::Key_Y) << 52 << "y" << 89;
    QTest::newRow("Dvorak: L in the US P place") << int(Qt::Key_L) << 33 << "l" << 76;
    QTest::newRow("Dvorak: apostrophe in the US Q place")
        << int(Qt::Key_Apostrophe) << 24 << "'" << -1;
    QTest::newRow("German: a-umlaut") << int(Qt::Key_Adiaeresis) << 48 << QString("ä") << -1;
    // Other scripts: the US letter in the key's place.
    QTest::newRow("Russian: short i in the US Q place") << 0x419 << 24 << QString("й") << 81;
    QTest::newRow("Russian: ya in the US Z place") << 0x42f << 52 << QString("я") << 90;
    QTest::newRow("Russian: ze in the US P place") << 0x417 << 33 << QString("з") << 80;
    QTest::newRow("Russian: de in the US L place") << 0x414 << 46 << QString("д") << 76;
    QTest::newRow("Arabic: dad in the US Q place") << 0x636 << 24 << QString("ض") << 81;
    QTest::newRow("Russian: kha, not in a US letter's place") << 0x425 << 34 << QString("х") << -1;
    QTest::newRow("Russian: a made-up event without a key code")
        << 0x419 << 0 << QString("й") << -1;
}

void KeyStateTest::layouts()
{
    QFETCH(int, key);
    QFETCH(int, keyCode);
    QFETCH(QString, text);
    QFETCH(int, virtualKey);

    const QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyCode, 0, 0, text);
    QCOMPARE(KeyState::virtualKeyOf(press), virtualKey);
    sendPhysicalKey(&m_main, QEvent::KeyPress, key, keyCode, text);
    if (virtualKey >= 0)
        QVERIFY(isHeld(virtualKey));
    for (const int paddleKey : {90, 81, 80, 76}) {
        if (paddleKey != virtualKey)
            QVERIFY(!isHeld(paddleKey));
    }
    sendPhysicalKey(&m_main, QEvent::KeyRelease, key, keyCode, text);
    if (virtualKey >= 0)
        QVERIFY(!isHeld(virtualKey));
}

void KeyStateTest::layoutSwitchedWhileHeld_data()
{
    QTest::addColumn<int>("pressKey");
    QTest::addColumn<QString>("pressText");
    QTest::addColumn<int>("releaseKey");
    QTest::addColumn<QString>("releaseText");

    // The key in the US Z place, pressed on one layout and let go on another.
    QTest::newRow("US to Russian") << int(Qt::Key_Z) << "z" << 0x42f << QString("я");
    QTest::newRow("Russian to US") << 0x42f << QString("я") << int(Qt::Key_Z) << "z";
    QTest::newRow("US to German") << int(Qt::Key_Z) << "z" << int(Qt::Key_Y) << "y";
}

void KeyStateTest::layoutSwitchedWhileHeld()
{
    QFETCH(int, pressKey);
    QFETCH(QString, pressText);
    QFETCH(int, releaseKey);
    QFETCH(QString, releaseText);

    sendPhysicalKey(&m_main, QEvent::KeyPress, pressKey, 52, pressText);
    QVERIFY(isHeld(90));
    sendPhysicalKey(&m_main, QEvent::KeyRelease, releaseKey, 52, releaseText);
    QVERIFY(!isHeld(90));
    QVERIFY(!isHeld(89));
}

void KeyStateTest::anotherKeyOfTheSameLetterKeepsItHeld()
{
    // Q in the US Q place on the US layout, then in its place on a Russian one: the release of
    // one leaves the letter held by the other.
    sendPhysicalKey(&m_main, QEvent::KeyPress, Qt::Key_Q, 24, "q");
    sendPhysicalKey(&m_main, QEvent::KeyPress, Qt::Key_A, 38, "a");
    sendPhysicalKey(&m_main, QEvent::KeyRelease, Qt::Key_A, 38, "a");
    QVERIFY(isHeld(81));
    sendPhysicalKey(&m_main, QEvent::KeyRelease, Qt::Key_Q, 24, "q");
    QVERIFY(!isHeld(81));
}

void KeyStateTest::layoutLetters_data()
{
    QTest::addColumn<QString>("lettersQToM"); // what the layout writes at the US places of Q to M
    QTest::addColumn<bool>("isLatin");

    QTest::newRow("US") << "qwertyuiopasdfghjklzxcvbnm" << true;
    QTest::newRow("AZERTY") << "azertyuiopqsdfghjklwxcvbn," << true;
    QTest::newRow("QWERTZ") << "qwertzuiopasdfghjklyxcvbnm" << true;
    QTest::newRow("Dvorak") << "',.pyfgcrlaoeuidhtn;qjkxbm" << true;
    QTest::newRow("Russian") << QString("йцукенгшщзфывапролдячсмить") << false;
    QTest::newRow("Greek") << QString(";ςερτυθιοπασδφγηξκλζχψωβνμ") << false;
    QTest::newRow("Hebrew") << QString("/'קראטוןםפשדגכעיחלךזסבהנמצ") << false;
}

void KeyStateTest::layoutLetters()
{
    QFETCH(QString, lettersQToM);
    QFETCH(bool, isLatin);

    QCOMPARE(lettersQToM.size(), 26);
    QCOMPARE(lettersOfSymbols(symbolsOf(lettersQToM)) == LayoutLetters::Latin, isLatin);
}

QTEST_MAIN(KeyStateTest)
#include "tst_key_state.moc"
