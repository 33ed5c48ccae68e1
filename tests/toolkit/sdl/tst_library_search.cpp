// The game stands in the skin folder in use, which anyone may fill: no library is ever looked
// for there, neither SDL, which is loaded while the game runs, nor any library the programs
// need at start.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <SDL.h>
#include <link.h>

#include <algorithm>

namespace
{

// The files of the libraries loaded into this process.
QStringList loadedLibraries()
{
    QStringList files;
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *list) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<QStringList *>(list)->append(QString::fromLocal8Bit(info->dlpi_name));
            return 0;
        },
        &files);
    return files;
}

} // namespace

class LibrarySearchTest : public QObject
{
    Q_OBJECT
private slots:
    void sdlIsNotLoadedFromTheSkinFolder();
    void noLibraryPathThroughTheCurrentFolder_data();
    void noLibraryPathThroughTheCurrentFolder();
};

void LibrarySearchTest::sdlIsNotLoadedFromTheSkinFolder()
{
    QTemporaryDir skin;
    QVERIFY(skin.isValid());
    QVERIFY(QFile::copy(KELVANE_LIBRARY_IN_SKIN_FOLDER, skin.filePath("libSDL2-2.0.so.0")));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(skin.path()));

    // The first call through the stand-ins loads the library.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const QStringList loaded = loadedLibraries();
    const bool marked = QFile::exists("loaded-from-the-skin-folder");
    QVERIFY(QDir::setCurrent(before));

    QVERIFY2(!marked, "the library in the skin folder ran");
    // Found through an empty entry of a library path, a library is named from "./".
    for (const QString &library : loaded)
        QVERIFY2(!library.contains('/') ||
                     (library.startsWith('/') && !library.startsWith(skin.path())),
                 qPrintable(library));
    QVERIFY2(std::any_of(loaded.begin(), loaded.end(),
                         [](const QString &library) { return library.contains("libSDL2"); }),
             qPrintable(loaded.join(", ")));
}

void LibrarySearchTest::noLibraryPathThroughTheCurrentFolder_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("the game") << KELVANE_GAME;
    QTest::newRow("this test, built as every program of the game")
        << QCoreApplication::applicationFilePath();
}

// An empty entry of a library path, or a relative one, is looked up from the current folder.
void LibrarySearchTest::noLibraryPathThroughTheCurrentFolder()
{
    QFETCH(QString, program);
    QProcess readelf;
    readelf.start("readelf", {"--dynamic", program});
    QVERIFY(readelf.waitForFinished(30000));
    QCOMPARE(readelf.exitCode(), 0);
    const QString dynamic = QString::fromLocal8Bit(readelf.readAllStandardOutput());
    const QRegularExpression path(R"(\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[(.*)\])");
    for (const QRegularExpressionMatch &match : path.globalMatch(dynamic)) {
        for (const QString &entry : match.captured(1).split(':'))
            QVERIFY2(entry.startsWith('/'),
                     qPrintable(QString("\"%1\" in %2").arg(entry, match.captured(1))));
    }
}

QTEST_GUILESS_MAIN(LibrarySearchTest)
#include "tst_library_search.moc"
