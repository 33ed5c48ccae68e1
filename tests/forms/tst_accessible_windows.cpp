// The four windows as a player meets them through a screen reader and the keyboard alone:
// what each window is and holds, the clock, the level and the field kept up to date, and the
// settings window's Tab order down the screen.

#include "window_set_fixture.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QTest>

namespace
{

// Builds one line from a live accessible element: the role as a hex number, the name in quotes,
// and the description only when it is not empty. For example, a push button named "OK" with no
// description gives "2b 'OK'", since QAccessible::PushButton is 0x2B.
QString describe(QAccessibleInterface *accessible)
{
    QString text =
        QString::number(accessible->role(), 16) + " '" + accessible->text(QAccessible::Name) + "'";
    const QString description = accessible->text(QAccessible::Description);
    if (!description.isEmpty())
        text += " - '" + description + "'";
    return text;
}

// The window and its elements, one line each, as assistive tools walk them.
QStringList treeOf(QWidget *window)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(window);
    QStringList lines{describe(accessible)};
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface *child = accessible->child(i);
        // Only direct children are walked, one level deep. A List gets " ..." after its line in
        // place of its entries, and windows_data writes the same suffix for the settings window's
        // folder list.
        if (child->role() != QAccessible::List) // the folder list's entries follow the disk
            lines << "  " + describe(child);
        else
            lines << "  " + describe(child) + " ...";
    }
    return lines;
}

// Builds an expected line in the same format as describe(). This lets QCOMPARE on the two string
// lists match line by line.
QString line(QAccessible::Role role, const QString &name, const QString &description = {})
{
    QString text = QString::number(role, 16) + " '" + name + "'";
    if (!description.isEmpty())
        text += " - '" + description + "'";
    return text;
}

// Indents by two spaces, as treeOf() does for each child, so expected child lines line up with the
// walked ones.
QString child(QAccessible::Role role, const QString &name, const QString &description = {})
{
    return "  " + line(role, name, description);
}

// Asks Image1's accessible interface again on each call, so it picks up the description after
// Start or Stop has changed it.
QString fieldDescription()
{
    return QAccessible::queryAccessibleInterface(Form1->Image1)->text(QAccessible::Description);
}

} // namespace

class AccessibleWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void windows_data();
    void windows();
    void clockReadAsOneValue();
    void difficultyDescribedByItsLevel();
    void fieldTellsWhetherAMatchRuns();
    void settingsTabOrderFollowsTheScreen();
    void everyElementStandsWhereItsParentSaysIt_data();
    void everyElementStandsWhereItsParentSaysIt();

private:
    // Created anew in init() and dropped in cleanup(), so each test function starts from what
    // setUp() builds.
    std::unique_ptr<WindowSetFixture> m_fixture;
};

void AccessibleWindowsTest::init()
{
    m_fixture = std::make_unique<WindowSetFixture>();
    // Tests that need a shown window show it themselves: fieldTellsWhetherAMatchRuns through the
    // fixture, and everyElementStandsWhereItsParentSaysIt with show().
    QVERIFY(m_fixture->setUp(WindowSetFixture::WindowsCreated));
}

void AccessibleWindowsTest::cleanup()
{
    m_fixture.reset();
}

void AccessibleWindowsTest::windows_data()
{
    // The window number is 1-based. windows() picks it from {Form1, Form2, Form3, Form4} at index
    // window - 1.
    QTest::addColumn<int>("window");
    QTest::addColumn<QStringList>("tree");

    using A = QAccessible;
    QTest::newRow("main") << 1
                          << QStringList{
                                 line(A::Window, "Kelvane"),
                                 child(A::Graphic, "Field",
                                       "Left paddle, right paddle, ball; no match running"),
                                 child(A::Notification, "Easy"),
                                 child(A::StaticText, "Time: 00 : 00"),
                                 child(A::PushButton, "Start"),
                                 child(A::PushButton, "Stop"),
                                 child(A::PushButton, "Exit"),
                                 child(A::PushButton, "Difficulty", "Easy"),
                                 child(A::PushButton, "Help"),
                                 child(A::PushButton, "Settings"),
                             };
    QTest::newRow("splash") << 2
                            << QStringList{
                                   line(A::Dialog, "Kelvane", "Splash screen. Q Z against P L"),
                                   child(A::PushButton, "OK")};
    // Entries 1 and 2 of this list are written over in windows(), because they hold Label7's and
    // Label8's captions as read at run time.
    QTest::newRow("help") << 3
                          << QStringList{
                                 line(A::Dialog, "Kelvane Help"),
                                 "the left column's captions",
                                 "Label8's caption",
                                 child(A::PushButton, "OK"),
                             };
    // The folder list carries the same name as the label above it, "Select Skin".
    QTest::newRow("settings") << 4
                              << QStringList{
                                     line(A::Window, "Settings"),
                                     child(A::Grouping, "Sound"),
                                     child(A::StaticText, "Select Skin"),
                                     child(A::List, "Select Skin") + " ...",
                                     child(A::PushButton, "OK"),
                                 };
}

void AccessibleWindowsTest::windows()
{
    QFETCH(int, window);
    QFETCH(QStringList, tree);
    QWidget *const forms[] = {Form1, Form2, Form3, Form4};
    // The help window's left column is heard as one static text: the fixed keys-and-images text
    // followed by Label7's caption. Label8 stays a line of its own.
    if (window == 3) { // the long captions, read as they are, the left column as one text
        tree[1] = child(QAccessible::StaticText,
                        "Control keys: Left racket: Q up, Z down. Right racket: P up, L down. "
                        "To change background and racket textures prepare 3 images: "
                        "Background - tlo.bmp 640x480. Left racket - pale1.bmp 17x65. "
                        "Right racket - pale2.bmp 17x65. " +
                            Form3->Label7->text());
        tree[2] = child(QAccessible::StaticText, Form3->Label8->text());
    }
    // The whole list is compared, so the order of the children counts as well as their text.
    QCOMPARE(treeOf(forms[window - 1]), tree);
}

void AccessibleWindowsTest::clockReadAsOneValue()
{
    // Label4 is the one element a reader hears for the clock. Its name joins minutes and seconds
    // as "Time: mm : ss".
    QAccessibleInterface *clock = QAccessible::queryAccessibleInterface(Form1->Label4);
    QCOMPARE(clock->text(QAccessible::Name), QString("Time: 00 : 00"));
    // Starting from 01:59, one call to Zegar carries the seconds into the next minute, giving
    // 02:00, and a second call gives 02:01.
    Form1->Clock = {1, 59}; // minutes, seconds
    Form1->Zegar(Form1->Timer2);
    QCOMPARE(clock->text(QAccessible::Name), QString("Time: 02 : 00"));
    Form1->Zegar(Form1->Timer2);
    QCOMPARE(clock->text(QAccessible::Name), QString("Time: 02 : 01"));
}

void AccessibleWindowsTest::difficultyDescribedByItsLevel()
{
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(Form1->DiffButton);
    // Starting from Easy, three clicks go Medium, Hard, Easy. The loop therefore leaves the level
    // where it found it.
    for (const char *level : {"Medium", "Hard", "Easy"}) {
        QTest::mouseClick(Form1->DiffButton, Qt::LeftButton);
        QCOMPARE(button->text(QAccessible::Description), QString(level));
        QCOMPARE(button->text(QAccessible::Name), QString("Difficulty"));
        // and the level beside it, a notification that screen readers speak as it changes
        QCOMPARE(QAccessible::queryAccessibleInterface(Form1->Label1)->text(QAccessible::Name),
                 QString(level));
    }
}

void AccessibleWindowsTest::fieldTellsWhetherAMatchRuns()
{
    m_fixture->showMainWindow();
    QCOMPARE(fieldDescription(), QString("Left paddle, right paddle, ball; no match running"));
    QTest::mouseClick(Form1->StartButton, Qt::LeftButton);
    QCOMPARE(fieldDescription(), QString("Left paddle, right paddle, ball; match running"));
    QTest::mouseClick(Form1->StopButton, Qt::LeftButton);
    QCOMPARE(fieldDescription(), QString("Left paddle, right paddle, ball; no match running"));
}

void AccessibleWindowsTest::settingsTabOrderFollowsTheScreen()
{
    // From the top of the window down: the two sound options, the folder list, "OK", and
    // round again.
    const QList<QWidget *> expected{Form4->dzwiek, Form4->stereo, Form4->DirectoryListBox1,
                                    Form4->Button1, Form4->dzwiek};
    // Seeded with dzwiek, then follows nextInFocusChain, keeping only widgets that take Tab focus,
    // until five are collected. The fifth being dzwiek again shows the chain comes back round.
    QList<QWidget *> order{Form4->dzwiek};
    QWidget *widget = Form4->dzwiek;
    while (order.size() < expected.size()) {
        widget = widget->nextInFocusChain();
        // The policy is tested as a bit mask, so StrongFocus, which includes TabFocus, counts. A
        // widget that only takes click focus is passed over.
        if (widget->focusPolicy() & Qt::TabFocus)
            order << widget;
    }
    QCOMPARE(order, expected);
}

void AccessibleWindowsTest::everyElementStandsWhereItsParentSaysIt_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("main") << 1;
    QTest::newRow("splash") << 2;
    QTest::newRow("help") << 3;
    QTest::newRow("settings, the folder list's scroll area in it") << 4;
}

// A screen reader asks each element it hears of where it stands in its parent. Qt prints on
// the terminal when the parent does not list it (as the folder list's viewport and scroll bars
// were), and the reader cannot place it.
void AccessibleWindowsTest::everyElementStandsWhereItsParentSaysIt()
{
    QFETCH(int, window);
    QWidget *const forms[] = {Form1, Form2, Form3, Form4};
    QWidget *form = forms[window - 1];
    // Any message containing "QAccessible" fails this test function, for every row.
    QTest::failOnWarning(QRegularExpression("QAccessible"));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // findChildren searches recursively, so nested widgets such as the folder list's viewport and
    // scroll bars are checked too.
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        QAccessibleInterface *element = QAccessible::queryAccessibleInterface(widget);
        // Widgets with no accessible interface, or whose interface has no parent, are skipped.
        QAccessibleInterface *parent = element ? element->parent() : nullptr;
        if (!parent)
            continue;
        const int index = parent->indexOfChild(element);
        // An element its parent does not list gives -1 and is not compared here. That case is left
        // to the warning check set up above.
        if (index >= 0)
            QCOMPARE(parent->child(index)->object(), widget);
    }
}

QTEST_MAIN(AccessibleWindowsTest)
#include "tst_accessible_windows.moc"
