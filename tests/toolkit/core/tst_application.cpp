#include "toolkit/core/application.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlatformSurfaceEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>

class ApplicationTest : public QObject
{
    Q_OBJECT
private slots:
    void titleFromExecutable_data();
    void titleFromExecutable();
    void boxesCarryTheTitle();
    void boxesAreMadeWhereTheyAreShown_data();
    void boxesAreMadeWhereTheyAreShown();
    void boxesAnswerTheirKeys_data();
    void boxesAnswerTheirKeys();
    void boxesShowTheirTextAsItIs_data();
    void boxesShowTheirTextAsItIs();
};

namespace
{

// Where the box's native window is made, and where it is when it is on the screen. A window
// manager that places a window by where it was made (weston's for Xwayland) moves it away when
// it is sized or moved before it is first mapped. A window is made with the place of its frame's
// corner and the size of its inside.
class BoxGeometryRecorder : public QObject
{
public:
    QRect madeAt;
    QRect shownFrame;
    QRect shownInside;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (!box || box->testAttribute(Qt::WA_DontShowOnScreen))
            return false;
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceCreated)
            madeAt = box->geometry();
        return false;
    }
};

} // namespace

void ApplicationTest::titleFromExecutable_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("upper-case name with extension") << "/usr/games/PLAY.EXE"
                                                    << "Play";
    QTest::newRow("the game as built") << "build/Kelvane"
                                       << "Kelvane";
    QTest::newRow("started from its folder") << "./Kelvane"
                                             << "Kelvane";
    QTest::newRow("first letter kept as it is") << "kelvane"
                                                << "kelvane";
    QTest::newRow("cut before the first full stop") << "/opt/Ping.Pong.bin"
                                                    << "Ping";
    QTest::newRow("full stops in the folder do not count") << "/opt/game-1.2/PONG"
                                                           << "Pong";
    QTest::newRow("mixed case") << "/bin/bAT-AND-Ball"
                                << "bat-and-ball";
    QTest::newRow("one letter") << "/bin/X"
                                << "X";
    QTest::newRow("name starting with a full stop") << "/home/me/.hidden"
                                                    << "";
}

void ApplicationTest::titleFromExecutable()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TApplication::titleFromExecutable(path), title);
}

void ApplicationTest::boxesCarryTheTitle()
{
    // The boxes take the application's title, not any window's caption; the error box adds ".".
    TApplication application(QStringLiteral("/usr/games/PLAY.EXE"));
    QStringList shown;
    application.setBoxPresenter([&](BoxKind kind, const QString &title, const QString &text) {
        shown << QStringLiteral("%1|%2|%3")
                     .arg(kind == BoxKind::Error ? "error" : "message", title, text);
    });
    QCOMPARE(Application, &application);

    application.messageBox(QStringLiteral("Game over !"));
    application.showException(std::runtime_error("Not enough timers available"));
    QCOMPARE(shown,
             (QStringList{"message|Play|Game over !", "error|Play|Not enough timers available."}));
}

void ApplicationTest::boxesAreMadeWhereTheyAreShown_data()
{
    QTest::addColumn<BoxKind>("kind");
    QTest::addColumn<QString>("text");

    QTest::newRow("Game over") << BoxKind::Message << "Game over !";
    // A long text is wrapped only as the box is shown, which makes it taller than at its making.
    QTest::newRow("a long error")
        << BoxKind::Error
        << QString("Cannot open the file /home/player/skins/a folder with a very long name that "
                   "keeps on going/and another one inside it/tlo.bmp: No such file or directory.");
}

void ApplicationTest::boxesAreMadeWhereTheyAreShown()
{
    QFETCH(BoxKind, kind);
    QFETCH(QString, text);

    TApplication application(QStringLiteral("build/Kelvane"));
    BoxGeometryRecorder recorder;
    qApp->installEventFilter(&recorder);
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        recorder.shownFrame = box->frameGeometry();
        recorder.shownInside = box->geometry();
        box->close();
    });
    if (kind == BoxKind::Error)
        application.showException(std::runtime_error(text.toStdString()));
    else
        application.messageBox(text);
    qApp->removeEventFilter(&recorder);

    QVERIFY(recorder.madeAt.isValid());
    QCOMPARE(recorder.madeAt.topLeft(), recorder.shownFrame.topLeft());
    QCOMPARE(recorder.madeAt.size(), recorder.shownInside.size());
    // With no main window on the screen to tell the frame's size, the box is centred by its
    // inside, which puts its frame off by the frame's width at most.
    const QPoint offCentre =
        recorder.shownFrame.center() - QGuiApplication::primaryScreen()->geometry().center();
    const QPoint frame = recorder.shownInside.topLeft() - recorder.shownFrame.topLeft();
    QVERIFY2(std::abs(offCentre.x()) <= frame.x() + 1 && std::abs(offCentre.y()) <= frame.y() + 1,
             qPrintable(QString("off centre by %1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

void ApplicationTest::boxesAnswerTheirKeys_data()
{
    QTest::addColumn<BoxKind>("kind");
    QTest::addColumn<int>("key");
    QTest::newRow("Game over, Return") << BoxKind::Message << int(Qt::Key_Return);
    QTest::newRow("Game over, Escape") << BoxKind::Message << int(Qt::Key_Escape);
    QTest::newRow("an error, Return") << BoxKind::Error << int(Qt::Key_Return);
}

// The box has one button, OK, which Return and Escape press.
void ApplicationTest::boxesAnswerTheirKeys()
{
    QFETCH(BoxKind, kind);
    QFETCH(int, key);

    TApplication application(QStringLiteral("build/Kelvane"));
    QString button;
    bool isClosedByKey = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
        if (buttons.size() == 1)
            button = buttons.first()->text().remove(u'&');
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(key));
        isClosedByKey = !box->isVisible();
        box->close(); // should the key not have closed it, so that the test goes on
    });
    if (kind == BoxKind::Error)
        application.showException(std::runtime_error("Cannot open tlo.bmp"));
    else
        application.messageBox(QStringLiteral("Game over !"));

    QCOMPARE(button, QStringLiteral("OK"));
    QVERIFY(isClosedByKey);
}

void ApplicationTest::boxesShowTheirTextAsItIs_data()
{
    QTest::addColumn<BoxKind>("kind");
    QTest::addColumn<QString>("text");
    // A folder's name is the player's to choose, and error texts carry it.
    QTest::newRow("a folder named as a picture tag")
        << BoxKind::Error
        << QString("Cannot open file /tmp/<img src=tlo.bmp width=1100 height=800>/tlo.bmp");
    QTest::newRow("markup and entities") << BoxKind::Message << "<b>Game</b> &amp; <i>over</i> !";
    QTest::newRow("a table") << BoxKind::Error
                             << QString("<table><tr><td height=900>x</td></tr></table>");
}

void ApplicationTest::boxesShowTheirTextAsItIs()
{
    QFETCH(BoxKind, kind);
    QFETCH(QString, text);

    TApplication application(QStringLiteral("build/Kelvane"));
    QString shownText;
    Qt::TextFormat format = Qt::AutoText;
    QSize size;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        QVERIFY(box);
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        shownText = label->text();
        format = label->textFormat();
        size = box->size();
        box->close();
    });
    if (kind == BoxKind::Error)
        application.showException(std::runtime_error(text.toStdString()));
    else
        application.messageBox(text);

    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shownText, kind == BoxKind::Error ? text + "." : text);
    // One line of text and a button: no picture, no table, nothing drawn beyond the screen.
    QVERIFY2(size.height() < 300,
             qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
}

QTEST_MAIN(ApplicationTest)
#include "tst_application.moc"
