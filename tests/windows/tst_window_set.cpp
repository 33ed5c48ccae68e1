// What the window set does for all four windows: one icon, one group that minimises and
// comes back together, and outer sizes taken from a window's description.

#include "../forms/window_set_fixture.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "resources/program_resources.h"
#include "toolkit/form.h"

#include <QApplication>
#include <QTest>

namespace
{

bool showMainWindow(WindowSetFixture &fixture)
{
    fixture.showMainWindow();
    if (!QTest::qWaitForWindowExposed(Form1))
        return false;
    QCoreApplication::processEvents();
    return true;
}

// A window whose description gives its outer size, as the help and settings windows do.
class SizedForm : public TForm
{
public:
    SizedForm()
    {
        setProperty("Left", 40);
        setProperty("Top", 30);
        setProperty("Width", 263);
        setProperty("Height", 329);
        applyDescription();
    }
};

} // namespace

class WindowSetTest : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowShowsTheProgramIcon();
    void minimisingTheMainWindowTakesTheOthersAlong();
    void aWindowAlreadyMinimisedStaysSo();
    void outerSizeIncludesTheFrame();
};

void WindowSetTest::everyWindowShowsTheProgramIcon()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.isReady());
    fixture.createWindows();
    const QImage expected = ProgramIcon().pixmap(32, 32).toImage();
    QVERIFY(!expected.isNull());
    for (QWidget *window : {static_cast<QWidget *>(Form1), static_cast<QWidget *>(Form2),
                            static_cast<QWidget *>(Form3), static_cast<QWidget *>(Form4)}) {
        QCOMPARE(window->windowIcon().pixmap(32, 32).toImage(), expected);
    }
}

void WindowSetTest::minimisingTheMainWindowTakesTheOthersAlong()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.isReady());
    fixture.createWindows();
    QVERIFY(showMainWindow(fixture));
    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    QVERIFY(Form2->isVisible() && Form3->isVisible() && !Form4->isVisible());

    Form1->setWindowState(Qt::WindowMinimized);
    QVERIFY(Form2->isMinimized());
    QVERIFY(Form3->isMinimized());
    QVERIFY(!Form4->isVisible()); // a hidden window stays hidden

    Form1->setWindowState(Qt::WindowNoState);
    QVERIFY(!Form2->isMinimized());
    QVERIFY(!Form3->isMinimized());
    QVERIFY(Form2->isVisible() && Form3->isVisible());
    QVERIFY(!Form4->isVisible());
    // Coming back is no new showing: the settings window's show handler did not run either.
    QCOMPARE(fixture.errorTexts(), QStringList());
}

void WindowSetTest::aWindowAlreadyMinimisedStaysSo()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.isReady());
    fixture.createWindows();
    QVERIFY(showMainWindow(fixture));
    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    Form3->setWindowState(Qt::WindowMinimized);

    Form1->setWindowState(Qt::WindowMinimized);
    Form1->setWindowState(Qt::WindowNoState);
    QVERIFY(!Form2->isMinimized());
    QVERIFY(Form3->isMinimized());
    // "Help" brings it back.
    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    QVERIFY(!Form3->isMinimized());
}

void WindowSetTest::outerSizeIncludesTheFrame()
{
    SizedForm window;
    QCOMPARE(window.outerSize(), QSize(263, 329));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.frameGeometry(), QRect(40, 30, 263, 329));
    const QMargins frame = window.windowHandle()->frameMargins();
    QCOMPARE(window.size(), QSize(263, 329).shrunkBy(frame));

    // Once on the screen the size is the user's: hiding and showing again keeps it.
    window.resize(300, 300);
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(300, 300));
}

QTEST_MAIN(WindowSetTest)
#include "tst_window_set.moc"
