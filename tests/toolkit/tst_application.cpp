/*
 * Checks how TApplication derives its title from the executable's path, and that both modal boxes
 * carry that title. The data rows drive titleFromExecutable. The box test puts a recorder in place
 * of the real boxes, so no window opens and nothing waits for a click.
 */
#include "toolkit/application.h"

#include <QTest>

class ApplicationTest : public QObject
{
    Q_OBJECT
private slots:
    void titleFromExecutable_data();
    void titleFromExecutable();
    void boxesCarryTheTitle();
};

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
    // QFileInfo::fileName drops the folder first, so only "PONG" is cut at a full stop and
    // lowered, giving "Pong".
    QTest::newRow("full stops in the folder do not count") << "/opt/game-1.2/PONG"
                                                           << "Pong";
    QTest::newRow("mixed case") << "/bin/bAT-AND-Ball"
                                << "bat-and-ball";
    // A single character is returned as it is: lowering applies only from the second character on.
    QTest::newRow("one letter") << "/bin/X"
                                << "X";
    // The first full stop is at position 0, so truncating there leaves nothing and the title is
    // empty.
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
    // With a presenter set, showBox calls it and returns at once, so the open-box count goes back
    // to zero straight away.
    application.setBoxPresenter([&](BoxKind kind, const QString &title, const QString &text) {
        shown << QStringLiteral("%1|%2|%3")
                     .arg(kind == BoxKind::Error ? "error" : "message", title, text);
    });
    // The constructor stores itself in the global Application pointer.
    QCOMPARE(Application, &application);

    application.messageBox(QStringLiteral("Game over !"));
    // showException appends a full stop to what(), so the recorded text ends in ".".
    application.showException(std::runtime_error("Not enough timers available"));
    QCOMPARE(shown,
             (QStringList{"message|Play|Game over !", "error|Play|Not enough timers available."}));
}

QTEST_MAIN(ApplicationTest)
#include "tst_application.moc"
