// The help window: its eight blocks of text exactly as written, its place and outer size,
// and showing and hiding it from the main window.

#include "window_set_fixture.h"

#include "forms/Unit1.h"
#include "forms/Unit3.h"

#include <QApplication>
#include <QTest>

namespace
{

// Looks the label up by object name among the help window's children, so the windows must already
// exist; a name with no such label gives null, which captions checks before using it.
TLabel *helpLabel(const QString &name)
{
    return Form3->findChild<TLabel *>(name);
}

// Counts only non-spontaneous Show events, the ones a show call from the program sends rather than
// ones from the window system, so a test can tell a fresh show from merely raising a window that
// is already up.
class ShowCounter : public QObject
{
public:
    // Filtering starts as soon as the counter is built, so a counter made after the first show
    // never sees that show.
    explicit ShowCounter(QWidget *window) { window->installEventFilter(this); }
    int shows = 0;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            ++shows;
        // Returning false passes every event on to the window, so counting never changes what the
        // window does.
        return false;
    }
};

} // namespace

class HelpTest : public QObject
{
    Q_OBJECT
private slots:
    void captions_data();
    void captions();
    void wordWrappedLabelsFitTheirLines();
    void layoutFitsTheWindow();
    void firstHelpShowsItInPlace();
    void okAndTheCloseBoxHideIt_data();
    void okAndTheCloseBoxHideIt();
    void helpWhileVisibleOnlyBringsItToTheFront();
    void matchGoesOnWhileItIsOpen();
};

// Each row gives an object name, the exact caption and the top-left corner in the help window;
// runs of spaces are built with QString(n, ' '), so Label3 is 8 + 1 + 11 + 2 + 11 + 1 = 34
// characters and Label4 is 8 + 1 + 9 + 4 + 9 + 1 = 32.
void HelpTest::captions_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QPoint>("place");

    // Every label stands at x = 8 with tops from 16 down to 184, except Label8, which starts the
    // right-hand column at (224, 24).
    QTest::newRow("Label1") << "Label1"
                            << "Control keys:" << QPoint(8, 16);
    QTest::newRow("Label2") << "Label2"
                            << "Left racket:" + QString(12, ' ') + "Right racket:" << QPoint(8, 40);
    QTest::newRow("Label3") << "Label3"
                            << QString(8, ' ') + "Q" + QString(11, ' ') + "Up" + QString(11, ' ') +
                                   "P"
                            << QPoint(8, 64);
    QTest::newRow("Label4") << "Label4"
                            << QString(8, ' ') + "Z" + QString(9, ' ') + "Down" + QString(9, ' ') +
                                   "L"
                            << QPoint(8, 80);
    QTest::newRow("Label5") << "Label5"
                            << "To change background and racket textures prepare 3 images:"
                            << QPoint(8, 104);
    QTest::newRow("Label6") << "Label6"
                            << "Background - tlo.bmp 640x480" + QString(10, ' ') +
                                   "Left racket - pale1.bmp 17x65 Right racket - pale2.bmp 17x65"
                            << QPoint(8, 136);
    // The caption ends in a space, and the exact comparison in captions fails if that space is
    // dropped.
    QTest::newRow("Label7")
        << "Label7"
        << "Create subfolder under \"skins\" folder and place prepared images into it. Now start "
           "Kelvane, click \"Settings\" and choose a folder you have created. "
        << QPoint(8, 184);
    QTest::newRow("Label8")
        << "Label8"
        << "If you develop cool looking \"skin\" mail it to me and I'll put it on my web page. "
           "If you have any questions or comment mail me at: kelvane@example.org"
        << QPoint(224, 24);
}

void HelpTest::captions()
{
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QPoint, place);

    // Every row builds a fresh fixture that only creates the windows, since captions and positions
    // can be read without anything on screen.
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::WindowsCreated));
    const TLabel *control = helpLabel(label);
    QVERIFY(control);
    QCOMPARE(control->Caption(), caption);
    QCOMPARE(control->pos(), place);
    QCOMPARE(control->textFormat(), Qt::PlainText); // quotes and spaces shown as they are
    // Only the horizontal flag is tested, so any vertical alignment may be set as well.
    QVERIFY(control->alignment().testFlag(Qt::AlignLeft));
}

void HelpTest::wordWrappedLabelsFitTheirLines()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::WindowsCreated));
    // Every expected height below is measured in Label1's font, so the check relies on all the
    // labels sharing that font.
    const QFontMetrics metrics = helpLabel("Label1")->fontMetrics();
    // The 1000 x 1000 box is far wider than a single "x", so the text never wraps and the height
    // is simply that of n lines; linesHigh(3), for example, measures "x\nx\nx".
    const auto linesHigh = [&metrics](int lines) {
        const QString text = QStringList(lines, QStringLiteral("x")).join('\n');
        return metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, text).height();
    };

    // Label5 does not size itself: it keeps its two lines' box.
    QCOMPARE(helpLabel("Label5")->size(), QSize(185, 26));
    // The others keep their widths and take as many lines as their words need.
    const struct {
        const char *name;
        int width;
    } wrapped[] = {{"Label6", 169}, {"Label7", 144}, {"Label8", 159}};
    // Each wrapped label keeps its designed width, and its height equals heightForWidth at that
    // width, so it is exactly as tall as its wrapped words; being at least two lines tall shows
    // that wrapping really happened.
    for (const auto &label : wrapped) {
        const TLabel *control = helpLabel(label.name);
        QCOMPARE(control->width(), label.width);
        QCOMPARE(control->height(), control->heightForWidth(label.width));
        QVERIFY2(control->height() >= linesHigh(2), label.name);
    }
    // One line for each picture file.
    QCOMPARE(helpLabel("Label6")->height(), linesHigh(3));
    // The one-line labels fit their text.
    for (const char *name : {"Label1", "Label2", "Label3", "Label4"}) {
        const TLabel *control = helpLabel(name);
        // A size equal to sizeHint shows the label sizes itself to its single line of text.
        QCOMPARE(control->size(), control->sizeHint());
        QCOMPARE(control->height(), linesHigh(1));
    }
}

void HelpTest::layoutFitsTheWindow()
{
    WindowSetFixture fixture;
    // Help is opened by a real click, so the main window must be on screen; waiting for exposure
    // lets the geometries settle before they are compared.
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(Form3));

    // No text runs into another block, into the button or out of the window: the last line
    // of the left column and the bottom of "OK" stand inside the client.
    QList<QWidget *> blocks{Form3->OKButton};
    for (int i = 1; i <= 8; ++i)
        blocks << helpLabel(QStringLiteral("Label%1").arg(i));
    for (const QWidget *block : blocks) {
        // Child geometry is in the help window's coordinates, the same frame as rect(), so
        // containment means the block lies wholly inside the client area; the OK button was put in
        // the list first.
        QVERIFY2(Form3->rect().contains(block->geometry()), qPrintable(block->objectName()));
        for (const QWidget *other : blocks) {
            // A rectangle always intersects itself, so each block is compared only with the
            // others, every pair in both orders.
            if (other != block)
                QVERIFY2(!block->geometry().intersects(other->geometry()),
                         qPrintable(block->objectName() + " " + other->objectName()));
        }
    }
}

void HelpTest::firstHelpShowsItInPlace()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::WindowsCreated));
    // The help window starts hidden, and its title is checked before it is ever shown.
    QVERIFY(!Form3->isVisible());
    QCOMPARE(Form3->windowTitle(), QStringLiteral("Kelvane Help"));
    QVERIFY(fixture.showMainWindowOnScreen());

    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    // The click shows the window at once; waiting for exposure and for the frame position comes
    // after.
    QVERIFY(Form3->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    // The outer frame stands at (178, 207) around a client of 427 x 273, the room the text
    // needs, whatever frame the window manager draws.
    QTRY_COMPARE(Form3->frameGeometry().topLeft(), QPoint(178, 207));
    QCOMPARE(Form3->size(), QSize(427, 273));
    // Being shown is not enough: the help window must also become the active window.
    QVERIFY(becomesActive(Form3));
}

void HelpTest::okAndTheCloseBoxHideIt_data()
{
    // false presses OK; true calls close(), as the title-bar close box does.
    QTest::addColumn<bool>("byCloseBox");
    QTest::newRow("OK") << false;
    QTest::newRow("close box") << true;
}

void HelpTest::okAndTheCloseBoxHideIt()
{
    QFETCH(bool, byCloseBox);
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(Form3));

    // The user moves and resizes it; hiding keeps that.
    Form3->move(200, 150);
    // The place is taken after both the move and the resize, so the later comparison covers both
    // position and size.
    Form3->resize(380, 240);
    const QRect place = Form3->geometry();
    // The pointer is kept so that the global can be checked to name the same object after help is
    // opened again.
    TForm3 *const window = Form3;

    if (byCloseBox)
        Form3->close();
    else
        QTest::mouseClick(Form3->OKButton, Qt::LeftButton);
    QVERIFY(!Form3->isVisible());
    QVERIFY(Form1->isVisible()); // the program goes on

    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    QCOMPARE(Form3, window); // the same window, never a second one
    QVERIFY(Form3->isVisible());
    // The OK button rect (344, 224, 81, 41) reaches x = 425 and y = 265, beyond the 380 x 240
    // client set above, so the controls keep their design positions instead of following the
    // window's edges.
    QCOMPARE(Form3->geometry(), place);
    // Resizing moved none of its controls.
    QCOMPARE(Form3->OKButton->geometry(), QRect(344, 224, 81, 41));
}

void HelpTest::helpWhileVisibleOnlyBringsItToTheFront()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(Form3));
    // Activating the main window first gives the second click something to bring help in front of;
    // the counter is made only after the first show, so that show is not counted.
    Form1->activateWindow();
    QVERIFY(becomesActive(Form1));
    ShowCounter counter(Form3);

    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    QVERIFY(Form3->isVisible());
    // No new show is sent, yet help becomes active: a click while it is visible only raises and
    // activates it.
    QCOMPARE(counter.shows, 0);
    QVERIFY(becomesActive(Form3));
}

void HelpTest::matchGoesOnWhileItIsOpen()
{
    WindowSetFixture fixture;
    QVERIFY(fixture.setUp(WindowSetFixture::MainWindowOnScreen));
    // Start comes first, so the match is already running when help opens.
    QTest::mouseClick(Form1->StartButton, Qt::LeftButton);
    QTest::mouseClick(Form1->HelpButton, Qt::LeftButton);
    QVERIFY(Form3->isVisible());
    QVERIFY(!Form3->isModal());
    QVERIFY(Form1->isEnabled());
    QVERIFY(Form1->isRunning());
    // The difficulty button stays disabled because the match is still running with help open.
    QVERIFY(!Form1->DiffButton->isEnabled());
}

// QTEST_MAIN builds the application object and runs each private slot, feeding the rows from each
// matching _data slot.
QTEST_MAIN(HelpTest)
#include "tst_help.moc"
