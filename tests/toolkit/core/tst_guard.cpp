/*
 * Checks that an exception thrown from any of a form's handlers (creation, click, timer, resize,
 * show) is reported once as an error box, and that the event loop keeps going. ProbeForm logs a
 * "begun" and an "ended" entry for each handler, and throws from the one chosen by its static
 * fields. Those fields must be set before the form is created. The test collects box texts through
 * a presenter, runs the application, sets off the failing handler, and waits until that handler
 * has begun. It then closes the form one loop turn later and checks the log and the boxes.
 */
#include "toolkit/core/application.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/core/form.h"
#include "toolkit/core/timer.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace
{

enum class Source { Creation, Click, Timer, Resize, Show };

// A window whose handlers note when they begin and end; one of them fails on its way.
class ProbeForm : public TForm
{
    Q_OBJECT
public:
    // Static so that it already holds its value while createForm runs, since the creation row
    // expects its box before createForm returns.
    static inline Source failing = Source::Click;
    // Picks std::out_of_range instead of the toolkit's Exception, so that both kinds of error are
    // covered.
    static inline bool standardError = false;

    QPushButton *Button1;
    TTimer *Timer1;
    QStringList steps;

    ProbeForm()
    {
        resize(200, 100);
        // True only in the creation row, where the test then expects the window to be visible even
        // though OnCreate threw.
        setProperty("Visible", failing == Source::Creation);
        Button1 = new QPushButton(QStringLiteral("Go"), this);
        Timer1 = new TTimer(this);
        Timer1->setInterval(1);
        Timer1->OnTimer = [this](QObject *) {
            // Switched off before handle runs, so that the handler fires once even though it
            // throws before returning.
            Timer1->setEnabled(false);
            handle(Source::Timer, "timer");
        };
        OnCreate = [this](QObject *) { handle(Source::Creation, "create"); };
        OnResize = [this](QObject *) { handle(Source::Resize, "resize"); };
        OnShow = [this](QObject *) { handle(Source::Show, "show"); };
        bindClick(Button1, &ProbeForm::Button1Click);
    }

    void Button1Click(QObject *) { handle(Source::Click, "click"); }

private:
    // A failing handler leaves its "begun" entry without an "ended" one, which is what the final
    // checks read.
    void handle(Source source, const char *name)
    {
        steps << QString::fromLatin1(name) + " begun";
        if (source == failing) {
            if (standardError)
                throw std::out_of_range("Index out of range");
            throw Exception("Cannot change directory to \"Skins\"");
        }
        steps << QString::fromLatin1(name) + " ended";
    }
};

} // namespace

// Lets QTest columns and QFETCH carry the enum.
Q_DECLARE_METATYPE(Source)

class GuardTest : public QObject
{
    Q_OBJECT
private slots:
    void errorInHandler_data();
    void errorInHandler();
};

void GuardTest::errorInHandler_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<bool>("standardError");
    QTest::addColumn<QString>("failedStep");
    QTest::addColumn<QString>("message");

    // The expected text is the thrown message with a full stop added, e.g. thrown "Index out of
    // range" is shown as "Index out of range.".
    const QString folderError = QStringLiteral("Cannot change directory to \"Skins\".");
    QTest::newRow("creation handler") << Source::Creation << false << "create" << folderError;
    QTest::newRow("click") << Source::Click << false << "click" << folderError;
    QTest::newRow("click, standard error") << Source::Click << true << "click"
                                           << "Index out of range.";
    QTest::newRow("timer event") << Source::Timer << false << "timer" << folderError;
    QTest::newRow("resize handler") << Source::Resize << false << "resize" << folderError;
    QTest::newRow("show handler") << Source::Show << false << "show" << folderError;
}

void GuardTest::errorInHandler()
{
    QFETCH(Source, source);
    QFETCH(bool, standardError);
    QFETCH(QString, failedStep);
    QFETCH(QString, message);

    TApplication application(QStringLiteral("/usr/games/GUARD.EXE"));
    QStringList boxes;
    // Replaces the dialog with a collector: every box must be an error titled "Guard", and only
    // the texts are kept.
    application.setBoxPresenter([&](BoxKind kind, const QString &title, const QString &text) {
        QCOMPARE(kind, BoxKind::Error);
        QCOMPARE(title, QStringLiteral("Guard"));
        boxes << text;
    });

    // Set before createForm, because the creation handler runs inside it.
    ProbeForm::failing = source;
    ProbeForm::standardError = standardError;
    ProbeForm *form = nullptr;
    createForm(form);
    QVERIFY(form); // a failing creation handler still leaves the window created
    QCOMPARE(application.mainForm(), form);
    if (source == Source::Creation) {
        QCOMPARE(boxes.size(), 1);
        QVERIFY(form->isVisible()); // its description asked for it
    }

    // Once the loop has shown the window: set off the failing handler, then wait for it to
    // have run and see that the loop goes on to the next event.
    bool loopWentOn = false;
    // The nesting puts the trigger a loop turn after the first queued events. Only the click and
    // timer rows trigger anything here; the others fail during creation, showing or resizing.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            if (source == Source::Click)
                QTest::mouseClick(form->Button1, Qt::LeftButton);
            if (source == Source::Timer)
                form->Timer1->setEnabled(true);
        });
    });
    QTimer watcher;
    // Polls every 5 ms. Once the failing step has begun, it queues one more zero-delay call; that
    // call running shows the loop went on after the exception.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!form->steps.contains(failedStep + " begun"))
            return;
        watcher.stop();
        QTimer::singleShot(0, [&] {
            loopWentOn = true;
            form->Close();
        });
    });
    watcher.start(5);
    // Relies on closing the main form to end run(), so a row whose handler never fails ends with
    // loopWentOn false.
    QTimer::singleShot(10000, [&] { form->Close(); }); // never hang
    application.run();

    QVERIFY(loopWentOn);
    // Exactly one box, so an error reported twice or swallowed fails here.
    QCOMPARE(boxes, QStringList{message});
    // The failing handler ended where it failed; the others ran to their end.
    QVERIFY(!form->steps.contains(failedStep + " ended"));
    for (const QString &step : form->steps) {
        // section(' ', 0, 0) takes the handler name, e.g. "resize begun" gives "resize", whose
        // "ended" entry must be present.
        if (step.endsWith(QLatin1String(" begun")) && !step.startsWith(failedStep))
            QVERIFY2(form->steps.contains(step.section(' ', 0, 0) + " ended"), qPrintable(step));
    }
    delete form;
}

QTEST_MAIN(GuardTest)
#include "tst_guard.moc"
