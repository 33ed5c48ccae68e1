// What the window set does for all four windows: one icon, one group that leaves and comes
// back with the main window, client sizes as the layouts need them, and no maximise where
// the size is fixed.

#include "window_set_fixture.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "resources/program_resources.h"
#include "toolkit/core/form.h"
#include "toolkit/desktop/front_method.h"

#include <QApplication>
#include <QTest>

Q_DECLARE_METATYPE(FrontMethod)

class WindowSetTest : public QObject
{
    Q_OBJECT
private slots:
    void everyWindowShowsTheProgramIcon();
    void minimisingTheMainWindowTakesTheOthersAlong();
    void comingBackIsNoNewShowing();
    void bringingForwardIsNoNewShowing_data();
    void bringingForwardIsNoNewShowing();
    void aWindowAlreadyMinimisedStaysSo();
    void clientSizeAndPlace_data();
    void clientSizeAndPlace();
    void onlyAFixedSizeWindowGoesWithoutMaximise();
    void maximisingAFixedSizeWindowIsTakenBack_data();
    void maximisingAFixedSizeWindowIsTakenBack();
};

void WindowSetTest::everyWindowShowsTheProgramIcon()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::WindowsCreated));
    const QImage expected = programIcon().pixmap(32, 32).toImage();
    QVERIFY(!expected.isNull());
    for (QWidget *window : {static_cast<QWidget *>(Form1), static_cast<QWidget *>(Form2),
                            static_cast<QWidget *>(Form3), static_cast<QWidget *>(Form4)}) {
        QCOMPARE(window->windowIcon().pixmap(32, 32).toImage(), expected);
    }
}

void WindowSetTest::minimisingTheMainWindowTakesTheOthersAlong()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    QVERIFY(Form2->isVisible() && Form3->isVisible() && !Form4->isVisible());

    Form1->setWindowState(Qt::WindowMinimized);
    QVERIFY(!Form2->isVisible());
    QVERIFY(!Form3->isVisible());
    QVERIFY(!Form4->isVisible()); // a hidden window stays hidden

    Form1->setWindowState(Qt::WindowNoState);
    QVERIFY(Form2->isVisible() && Form3->isVisible());
    QVERIFY(!Form2->isMinimized() && !Form3->isMinimized());
    QVERIFY(!Form4->isVisible());
    QCOMPARE(fixture.errorTexts(), QStringList());
}

void WindowSetTest::comingBackIsNoNewShowing()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    // The user enters another folder and leaves the window open.
    const std::string opened = Form4->SavedDirectory;
    QVERIFY(!opened.empty());
    Form4->DirectoryListBox1->setDirectory("..");

    Form1->setWindowState(Qt::WindowMinimized);
    QVERIFY(!Form4->isVisible());
    Form1->setWindowState(Qt::WindowNoState);
    QVERIFY(Form4->isVisible());
    // The settings window's show handler did not run again.
    QCOMPARE(Form4->SavedDirectory, opened);
}

void WindowSetTest::bringingForwardIsNoNewShowing_data()
{
    QTest::addColumn<FrontMethod>("method");
    QTest::newRow("raised (X11)") << FrontMethod::Raise;
    QTest::newRow("mapped anew (Wayland)") << FrontMethod::MapAnew;
    QTest::newRow("made anew (weston's Xwayland)") << FrontMethod::MakeAnew;
}

// "Settings" on a settings window already open only brings it to the front: its show handler
// does not run again, however the display server is made to put it there.
void WindowSetTest::bringingForwardIsNoNewShowing()
{
    QFETCH(FrontMethod, method);
    const FrontMethodChoice choice(method);
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    const std::string opened = Form4->SavedDirectory;
    QVERIFY(!opened.empty());
    Form4->DirectoryListBox1->setDirectory("..");

    Form1->activateWindow();
    QVERIFY(becomesActive(Form1));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QVERIFY(Form4->isVisible());
    QVERIFY(becomesActive(Form4));
    QCOMPARE(Form4->SavedDirectory, opened);
}

void WindowSetTest::aWindowAlreadyMinimisedStaysSo()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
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

void WindowSetTest::clientSizeAndPlace_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("corner");
    QTest::newRow("main") << 1 << QSize(875, 592) << QPoint(30, 28);
    QTest::newRow("help") << 3 << QSize(427, 273) << QPoint(178, 207);
    QTest::newRow("settings") << 4 << QSize(255, 302) << QPoint(279, 233);
}

// The client is what the layout needs; the frame is the window manager's, whatever its size,
// and its outer corner stands where the description says.
void WindowSetTest::clientSizeAndPlace()
{
    QFETCH(int, window);
    QFETCH(QSize, client);
    QFETCH(QPoint, corner);
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    QWidget *const forms[] = {nullptr, Form1, Form2, Form3, Form4};
    QWidget *form = forms[window];
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QCOMPARE(form->size(), client);
    QCOMPARE(form->frameGeometry().topLeft(), corner);
}

void WindowSetTest::onlyAFixedSizeWindowGoesWithoutMaximise()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::WindowsCreated));
    // Maximising the main window could not change its size, and would only run its resize
    // handler again, which fails to find the default skin from the skin folder in use.
    const Qt::WindowFlags main = Form1->windowFlags();
    QVERIFY(!main.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(main.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(main.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(main.testFlag(Qt::WindowTitleHint));
    QCOMPARE(Form1->minimumSize(), Form1->maximumSize());
    // The splash has no frame at all; help and settings can be resized and maximised.
    QVERIFY(Form2->windowFlags().testFlag(Qt::FramelessWindowHint));
    for (QWidget *resizable : {static_cast<QWidget *>(Form3), static_cast<QWidget *>(Form4)})
        QVERIFY(!resizable->windowFlags().testFlag(Qt::CustomizeWindowHint));
}

void WindowSetTest::maximisingAFixedSizeWindowIsTakenBack_data()
{
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("maximised") << Qt::WindowMaximized;
    // xfwm4 and kwin make a window of fixed size full-screen on request.
    QTest::newRow("full-screen") << Qt::WindowFullScreen;
}

// Qt's own title bar on Wayland asks the native window itself to maximise, and fluxbox
// maximises on request: the main window comes back to its size; Help, which can be resized,
// keeps a maximising or a full screen.
void WindowSetTest::maximisingAFixedSizeWindowIsTakenBack()
{
    QFETCH(Qt::WindowState, state);
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(Form3));

    Form1->windowHandle()->setWindowStates(state);
    Form3->windowHandle()->setWindowStates(state);
    QTRY_COMPARE(Form1->windowHandle()->windowStates(), Qt::WindowNoState);
    QTRY_COMPARE(Form1->size(), Form1->minimumSize());
    QVERIFY(!Form1->isMaximized() && !Form1->isFullScreen());
    QCOMPARE(Form3->windowHandle()->windowStates(), Qt::WindowStates(state));
}

QTEST_MAIN(WindowSetTest)
#include "tst_window_set.moc"
