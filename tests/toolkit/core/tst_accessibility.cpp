// What assistive tools are told of a game window: its role and name, and which of its
// controls they see.

#include "toolkit/core/accessibility.h"
#include "toolkit/core/drawn_control.h"
#include "toolkit/core/form.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace
{

// A drawn control that paints nothing, so the tests below depend only on its place, name and
// visibility.
class Picture : public TDrawnControl
{
public:
    using TDrawnControl::TDrawnControl;
    void drawOn(QPainter &, const QRect &) override {}
};

// A form with two pictures, two labels and a button; one label is hidden from assistive tools and
// the decoration picture gets no accessible name, so the tests can tell which children are
// reported.
class Window : public TForm
{
public:
    explicit Window(QAccessible::Role role)
    {
        setAccessibleRole(role);
        setWindowTitle("Title");
        resize(200, 120);
        decoration = new Picture(this);
        decoration->setGeometry(0, 0, 50, 50);
        field = new Picture(this);
        field->setGeometry(10, 10, 100, 60);
        field->setAccessibleName("Field");
        label = new QLabel("Shown", this);
        hidden = new QLabel("Hidden", this);
        hideFromAssistiveTools(hidden);
        button = new QPushButton("OK", this);
        // As the window descriptions do: the window draws its pictures itself.
        decoration->setDrawnByWindow();
        field->setDrawnByWindow();
    }

    Picture *decoration;
    Picture *field;
    QLabel *label;
    QLabel *hidden;
    QPushButton *button;
};

// Reads the Name of each accessible child in the order the window's interface gives them.
QStringList childNames(QAccessibleInterface *window)
{
    QStringList names;
    for (int i = 0; i < window->childCount(); ++i)
        names << window->child(i)->text(QAccessible::Name);
    return names;
}

} // namespace

class AccessibilityTest : public QObject
{
    Q_OBJECT
private slots:
    void windowRoleAndName_data();
    void windowRoleAndName();
    void childrenLeaveOutHiddenControlsAndDecoration();
    void namedPictureShowsWhereTheWindowDrawsIt();
};

void AccessibilityTest::windowRoleAndName_data()
{
    QTest::addColumn<QAccessible::Role>("role");
    QTest::newRow("frame") << QAccessible::Window;
    QTest::newRow("dialog") << QAccessible::Dialog;
}

void AccessibilityTest::windowRoleAndName()
{
    QFETCH(QAccessible::Role, role);
    Window window(role);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&window);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), role);
    // Until an accessible name is set, the window's title is reported as its name; a set name then
    // takes its place.
    QCOMPARE(accessible->text(QAccessible::Name), QString("Title"));
    window.setAccessibleName("Told name");
    QCOMPARE(accessible->text(QAccessible::Name), QString("Told name"));
}

void AccessibilityTest::childrenLeaveOutHiddenControlsAndDecoration()
{
    Window window(QAccessible::Window);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&window);
    // The unnamed picture and the hidden label are left out; the rest keep the order in which the
    // constructor made them.
    QCOMPARE(childNames(accessible), QStringList({"Field", "Shown", "OK"}));
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface *child = accessible->child(i);
        // Walking down by index and back up by indexOfChild and parent must agree for each
        // reported child.
        QCOMPARE(accessible->indexOfChild(child), i);
        QCOMPARE(child->parent()->object(), &window);
    }
    // A control hidden from assistive tools has no index among the window's children.
    QCOMPARE(accessible->indexOfChild(QAccessible::queryAccessibleInterface(window.hidden)), -1);
    QVERIFY(!isShownToAssistiveTools(window.decoration));
    QVERIFY(isShownToAssistiveTools(window.field));
}

void AccessibilityTest::namedPictureShowsWhereTheWindowDrawsIt()
{
    Window window(QAccessible::Window);
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(window.field);
    QCOMPARE(field->role(), QAccessible::Graphic);
    QVERIFY(field->state().invisible); // the window is not on the screen yet
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Hidden from Qt, drawn by the window all the same.
    QVERIFY(window.field->isHidden());
    QVERIFY(!field->state().invisible);
    // The rectangle is in screen coordinates: the field's place at 10,10 in the window, mapped to
    // the screen, with its 100 by 60 size.
    QCOMPARE(field->rect().size(), QSize(100, 60));
    QCOMPARE(field->rect().topLeft(), window.mapToGlobal(QPoint(10, 10)));
    // The field was already hidden from Qt, so the invisibility checked next comes from
    // setVisible(false) itself and not from isHidden alone.
    window.field->setVisible(false);
    QVERIFY(field->state().invisible);
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
