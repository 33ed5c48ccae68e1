// The splash window: up before the main window, in front of it once the default skin has
// loaded, hidden by its "OK", and brought back only by a completed run of the main window's
// resize handler.

#include "window_set_fixture.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "toolkit/desktop/front_method.h"

#include <QApplication>
#include <QDir>
#include <QExposeEvent>
#include <QFile>
#include <QResizeEvent>
#include <QTest>
#include <QWindow>

Q_DECLARE_METATYPE(FrontMethod)

namespace
{

// Counts the times a window is newly shown.
class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QWidget *window) { window->installEventFilter(this); }
    int shows = 0;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            ++shows;
        return false;
    }
};

// A later resize event of the main window, which runs its resize handler again.
void resizeMainWindow()
{
    QResizeEvent resize(Form1->size(), Form1->size());
    QCoreApplication::sendEvent(Form1, &resize);
}

// A later run of the resize handler resolves the default skin's relative path against the skin
// folder in use: a copy of the skin there lets that run complete.
bool skinReachableFromSkinFolder()
{
    const QString nested = QDir::currentPath() + QStringLiteral("/Skins/Standard");
    if (!QDir().mkpath(nested))
        return false;
    for (const char *name : {"tlo.bmp", "pale1.bmp", "pale2.bmp"}) {
        if (!QFile::copy(QString::fromLatin1(name), nested + "/" + name))
            return false;
    }
    return true;
}

} // namespace

class SplashTest : public QObject
{
    Q_OBJECT
private slots:
    void description();
    void upBeforeTheMainWindow();
    void inFrontOfTheMainWindowAfterTheFirstResize();
    void okHidesItUntilACompletedResizeHandlerRun();
    void failedSkinLoadLeavesItHidden();
    void runWhileVisibleOnlyBringsItToTheFront();
    void mainWindowShownAgainKeepsTheFront_data();
    void mainWindowShownAgainKeepsTheFront();
    void mappedAnewWhereRaisingIsIgnored_data();
    void mappedAnewWhereRaisingIsIgnored();
};

void SplashTest::description()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::WindowsCreated));

    QVERIFY(Form2->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(!Form2->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(Form2->geometry(), QRect(321, 346, 449, 125));
    QCOMPARE(Form2->Button1->text(), QStringLiteral("OK"));
    QCOMPARE(Form2->Button1->geometry(), QRect(344, 88, 89, 25));
    // The picture is 4 rows taller than the window: its bottom rows are never seen.
    QCOMPARE(Form2->Image1->geometry(), QRect(0, 0, 449, 129));
    QCOMPARE(Form2->Image1->picture().size(), QSize(449, 129));
    QVERIFY(Form2->Image1->geometry().bottom() > Form2->rect().bottom());
    QVERIFY(!Form2->isModal());
}

void SplashTest::upBeforeTheMainWindow()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::WindowsCreated));
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form1->isVisible());
}

void SplashTest::inFrontOfTheMainWindowAfterTheFirstResize()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));

    QCOMPARE(fixture.errorTexts(), QStringList());
    QVERIFY(Form2->isVisible());
    // The main window came up on top and was active; the splash went in front of it after.
    QVERIFY(becomesActive(Form2));
    // Not modal: the main window still takes clicks.
    QVERIFY(Form1->isEnabled());
}

void SplashTest::okHidesItUntilACompletedResizeHandlerRun()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));

    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    QVERIFY(!Form2->isVisible());
    QVERIFY(Form1->isVisible()); // nothing else is affected
    // The user goes on in the main window.
    Form1->activateWindow();
    QVERIFY(becomesActive(Form1));

    // The default skin folder holds its own Skins/Standard: the next run completes.
    QVERIFY(skinReachableFromSkinFolder());
    resizeMainWindow();
    QCOMPARE(fixture.errorTexts(), QStringList());
    QVERIFY(Form2->isVisible());
    QVERIFY(becomesActive(Form2));
}

void SplashTest::failedSkinLoadLeavesItHidden()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);

    // The skin folder in use has no Skins/Standard of its own: the default load fails.
    resizeMainWindow();
    QCOMPARE(fixture.errorTexts().size(), 1);
    QVERIFY(!Form2->isVisible());
}

void SplashTest::runWhileVisibleOnlyBringsItToTheFront()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
    QVERIFY(skinReachableFromSkinFolder());

    // The user activates the main window; the splash stays visible behind it.
    Form1->activateWindow();
    QVERIFY(becomesActive(Form1));
    const QRect place = Form2->geometry();
    ShowCounter counter(Form2);

    resizeMainWindow();
    QCOMPARE(fixture.errorTexts(), QStringList());
    QCOMPARE(counter.shows, 0); // not shown anew
    QVERIFY(Form2->isVisible());
    QCOMPARE(Form2->geometry(), place);
    QVERIFY(becomesActive(Form2));
}

void SplashTest::mainWindowShownAgainKeepsTheFront_data()
{
    QTest::addColumn<bool>("restored");
    QTest::newRow("uncovered") << false;
    QTest::newRow("restored after minimising") << true;
}

// The splash goes in front of the main window once, when the main window first reaches the
// screen. After the user has brought the main window forward, the main window being shown
// again (uncovered by another program's window, or restored) leaves it in front.
void SplashTest::mainWindowShownAgainKeepsTheFront()
{
    QFETCH(bool, restored);
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
    QVERIFY(becomesActive(Form2));
    Form1->activateWindow();
    QVERIFY(becomesActive(Form1));

    if (restored) {
        Form1->setWindowState(Qt::WindowMinimized);
        Form1->setWindowState(Qt::WindowNoState);
        QTest::qWait(50); // the splash is back on the screen
        // The window manager gives the restored window the focus.
        Form1->activateWindow();
        QVERIFY(becomesActive(Form1));
    }
    QExposeEvent exposure(QRegion(Form1->rect()));
    QCoreApplication::sendEvent(Form1->windowHandle(), &exposure);
    QTest::qWait(100);
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Form1));
    QVERIFY(Form2->isVisible());
}

void SplashTest::mappedAnewWhereRaisingIsIgnored_data()
{
    QTest::addColumn<FrontMethod>("method");
    QTest::addColumn<bool>("atStartUp");
    QTest::newRow("at start-up") << FrontMethod::MapAnew << true;
    QTest::newRow("after a completed run of the resize handler") << FrontMethod::MapAnew << false;
    QTest::newRow("made anew, at start-up") << FrontMethod::MakeAnew << true;
    QTest::newRow("made anew, after a run of the resize handler") << FrontMethod::MakeAnew << false;
}

// Where the compositor ignores requests to raise a window, the splash comes in front by being
// mapped again after the main window has reached the screen, at start-up and after every
// completed run of the resize handler; made anew, it still stands centred over the field.
void SplashTest::mappedAnewWhereRaisingIsIgnored()
{
    QFETCH(FrontMethod, method);
    QFETCH(bool, atStartUp);
    const FrontMethodChoice choice(method);
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::WindowsCreated));

    // Whether the splash was last mapped while the main window was on the screen.
    struct SplashMappings : QObject {
        bool afterMainWindow = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Show)
                afterMainWindow = Form1->windowHandle()->isExposed();
            return false;
        }
    } mappings;
    Form2->installEventFilter(&mappings);

    QVERIFY(fixture.showMainWindowOnScreen());
    QVERIFY(mappings.afterMainWindow);
    if (!atStartUp) {
        QVERIFY(skinReachableFromSkinFolder());
        Form1->activateWindow();
        QVERIFY(becomesActive(Form1));
        mappings.afterMainWindow = false;
        resizeMainWindow();
        QCOMPARE(fixture.errorTexts(), QStringList());
        QVERIFY(mappings.afterMainWindow);
    }
    QVERIFY(Form2->isVisible());
    QVERIFY(becomesActive(Form2));
    QCOMPARE(Form2->frameGeometry().topLeft(), QPoint(321, 346));
}

QTEST_MAIN(SplashTest)
#include "tst_splash.moc"
