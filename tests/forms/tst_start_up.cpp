#include "window_set_fixture.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace
{

// Notes when the main and the splash window are shown and when the main window is resized,
// with how many of the four windows existed at that moment.
class WindowEventLog : public QObject
{
public:
    QStringList entries;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QString name = watched->objectName();
        if (!watched->isWidgetType() || (name != "TForm1" && name != "TForm2"))
            return false;
        if (event->type() == QEvent::Show)
            entries << name + " shown";
        if (event->type() == QEvent::Resize && name == "TForm1")
            entries << QStringLiteral("TForm1 resized with %1 windows").arg(windowsExisting());
        return false;
    }

private:
    static int windowsExisting()
    {
        return (Form1 != nullptr) + (Form2 != nullptr) + (Form3 != nullptr) + (Form4 != nullptr);
    }
};

// Runs the event loop until the given step has run; the step runs once the main window is up.
int runLoopThen(TApplication &application, const std::function<void()> &step)
{
    // Queued before the loop's own first act, so this one queues the step behind it.
    QTimer::singleShot(0, [step] { QTimer::singleShot(0, step); });
    QTimer::singleShot(10000, [] { QApplication::exit(1); }); // never hang
    return application.run();
}

} // namespace

class StartUpTest : public QObject
{
    Q_OBJECT
private slots:
    void windowsAfterCreation();
    void startUpOrder();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();
    void closingAnotherWindowOnlyHidesIt();
};

void StartUpTest::windowsAfterCreation()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::WindowsCreated));

    QVERIFY(Form1 && Form2 && Form3 && Form4);
    QCOMPARE(fixture.application().mainForm(), Form1);
    QVERIFY(!Form1->isVisible());
    QVERIFY(Form2->isVisible());
    QVERIFY(!Form3->isVisible());
    QVERIFY(!Form4->isVisible());

    // The main window as its creation handler leaves it: idle, serving right and down at 5.
    QCOMPARE(Form1->windowTitle(), QStringLiteral("Kelvane"));
    QCOMPARE(Form1->Match.StepX, 5);
    QCOMPARE(Form1->Match.StepY, 5);
    QVERIFY(!Form1->Timer1->Enabled());
    QVERIFY(!Form1->Timer2->Enabled());
    QCOMPARE(Form1->Timer1->Interval(), 1);
    QCOMPARE(Form1->Timer2->Interval(), 1000);
    QVERIFY(Form1->DiffButton->isEnabled());
    QCOMPARE(Form1->Ball->pos(), QPoint(336, 248));
    QCOMPARE(Form1->Image2->pos(), QPoint(40, 48));
    QCOMPARE(Form1->Image3->pos(), QPoint(632, 424));
    QCOMPARE(Form1->Label2->Caption(), QStringLiteral("00"));
    QCOMPARE(Form1->Label3->Caption(), QStringLiteral("00"));
    QVERIFY(fixture.boxes.isEmpty());
}

void StartUpTest::startUpOrder()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.isReady());
    WindowEventLog log;
    qApp->installEventFilter(&log);
    fixture.createWindows();
    log.entries << "all four created";

    bool splashWasUp = false;
    const int exitCode = runLoopThen(fixture.application(), [&] {
        splashWasUp = Form2->isVisible();
        QVERIFY(Form1->isVisible());
        Form1->Close();
    });
    qApp->removeEventFilter(&log);

    QCOMPARE(exitCode, 0);
    QVERIFY(splashWasUp);
    const QStringList &entries = log.entries;
    const qsizetype splashShown = entries.indexOf("TForm2 shown");
    const qsizetype created = entries.indexOf("all four created");
    const qsizetype mainShown = entries.indexOf("TForm1 shown");
    qsizetype firstResize = 0;
    while (firstResize < entries.size() && !entries.at(firstResize).startsWith("TForm1 resized"))
        ++firstResize;
    QVERIFY2(splashShown >= 0 && splashShown < created, qPrintable(entries.join(", ")));
    QVERIFY2(created < mainShown, qPrintable(entries.join(", ")));
    QVERIFY2(firstResize > created, qPrintable(entries.join(", ")));
    QCOMPARE(entries.at(firstResize), QStringLiteral("TForm1 resized with 4 windows"));
    // The first resize ran Splash: the default skin is in place and the splash is up.
    QCOMPARE(fixture.errorTexts(), QStringList());
    QVERIFY(!Form1->Image1->picture().isNull());
}

void StartUpTest::closingTheMainWindowEndsTheProgram_data()
{
    QTest::addColumn<bool>("byExitButton");
    QTest::newRow("Exit during a match") << true;
    QTest::newRow("close box during a match") << false;
}

void StartUpTest::closingTheMainWindowEndsTheProgram()
{
    QFETCH(bool, byExitButton);
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::WindowsCreated));

    const int exitCode = runLoopThen(fixture.application(), [&] {
        QTest::mouseClick(Form1->StartButton, Qt::LeftButton);
        Form3->Show(); // other windows open do not hold the program
        if (byExitButton)
            QTest::mouseClick(Form1->ExitButton, Qt::LeftButton);
        else
            Form1->close();
    });

    QCOMPARE(exitCode, 0);
    QVERIFY(fixture.boxes.isEmpty()); // no "Game over !", no question
}

void StartUpTest::closingAnotherWindowOnlyHidesIt()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::WindowsCreated));

    bool loopWentOn = false;
    const int exitCode = runLoopThen(fixture.application(), [&] {
        QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
        QVERIFY(Form3->isVisible());
        Form3->close();
        QVERIFY(!Form3->isVisible());
        QTimer::singleShot(0, [&] {
            loopWentOn = true;
            QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
            QVERIFY(Form3->isVisible());
            Form1->Close();
        });
    });
    QCOMPARE(exitCode, 0);
    QVERIFY(loopWentOn);
}

QTEST_MAIN(StartUpTest)
#include "tst_start_up.moc"
