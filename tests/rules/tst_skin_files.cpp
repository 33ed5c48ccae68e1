// The skin file paths, the skin check, folder changes with their error texts, and what the
// folder list shows for a folder.

#include "skin_fixture.h"

#include "rules/skin_files.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/folders/current_directory.h"
#include "toolkit/folders/folder_entries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <unistd.h>

using namespace kelvane;
using namespace SkinFixture;

namespace
{

// How one entry of a fixture folder is made.
enum class Entry { File, EmptyFile, Folder, LinkToFolder, LinkLoop };

// Builds one fixture entry at path and reports success. File writes short non-empty content and
// EmptyFile writes zero bytes. LinkToFolder creates a sibling folder named path plus ".target" and
// a symbolic link to it at path. LinkLoop makes a link pointing at itself, so resolving it loops.
bool make(const QString &path, Entry entry)
{
    switch (entry) {
    case Entry::File:
        return writeFile(path, "BM and more");
    case Entry::EmptyFile:
        return writeFile(path, {});
    case Entry::Folder:
        return QDir().mkpath(path);
    case Entry::LinkToFolder:
        return QDir().mkpath(path + ".target") && QFile::link(path + ".target", path);
    case Entry::LinkLoop:
        return QFile::link(path, path);
    }
    // Reached only for a value outside the enum, which counts as a failure.
    return false;
}

using Entries = QList<QPair<QString, Entry>>;

// Fills the folder with the entries and makes it the current directory.
bool makeAndEnter(const QTemporaryDir &folder, const Entries &entries)
{
    // Stops at the first entry that cannot be made, before the directory is changed.
    for (const auto &[name, entry] : entries) {
        if (!make(folder.filePath(name), entry))
            return false;
    }
    // Changes the process-wide current directory, which ContainsSkinFile and relative
    // enterDirectory targets work from.
    return QDir::setCurrent(folder.path());
}

} // namespace

class SkinRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void skinFilePath_data();
    void skinFilePath();
    void containsSkinFile_data();
    void containsSkinFile();
    void inOutErrorText_data();
    void inOutErrorText();
    void failedFolderChange_data();
    void failedFolderChange();
    void folderChangeResolvesRelativePaths();
    void folderLevels_data();
    void folderLevels();
    void subfolders();
};

// SkinFilePath joins directory and file name with one slash and nothing more, without normalising:
// the root gives "//" and a trailing slash is doubled.
void SkinRulesTest::skinFilePath_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("path");
    QTest::newRow("absolute") << "/games/bat/Skins/Standard"
                              << "tlo.bmp"
                              << "/games/bat/Skins/Standard/tlo.bmp";
    QTest::newRow("root keeps its separator") << "/"
                                              << "pale1.bmp"
                                              << "//pale1.bmp";
    QTest::newRow("not normalised") << "./Skins/../Skins/"
                                    << "pale2.bmp"
                                    << "./Skins/../Skins//pale2.bmp";
    // Percent signs pass through as text, so the join does no printf-style formatting.
    QTest::newRow("format characters are text") << "/t/%s%n%d"
                                                << "tlo.bmp"
                                                << "/t/%s%n%d/tlo.bmp";
}

void SkinRulesTest::skinFilePath()
{
    QFETCH(QString, directory);
    QFETCH(QString, fileName);
    QFETCH(QString, path);
    QCOMPARE(QString::fromStdString(SkinFilePath(directory.toStdString(), fileName.toStdString())),
             path);
}

// The check passes if any one of tlo.bmp, pale1.bmp or pale2.bmp exists in the current directory
// under exactly that case, whatever kind of entry it is; a folder or a zero-byte file counts too.
void SkinRulesTest::containsSkinFile_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<bool>("contains");
    QTest::newRow("empty folder") << Entries{} << false;
    QTest::newRow("full skin") << Entries{{"tlo.bmp", Entry::File},
                                          {"pale1.bmp", Entry::File},
                                          {"pale2.bmp", Entry::File}}
                               << true;
    QTest::newRow("only pale1.bmp") << Entries{{"pale1.bmp", Entry::File}} << true;
    QTest::newRow("only pale2.bmp") << Entries{{"pale2.bmp", Entry::File}} << true;
    QTest::newRow("a folder named tlo.bmp") << Entries{{"tlo.bmp", Entry::Folder}} << true;
    QTest::newRow("zero-byte tlo.bmp") << Entries{{"tlo.bmp", Entry::EmptyFile}} << true;
    QTest::newRow("names differ in case") << Entries{{"TLO.BMP", Entry::File}} << false;
    QTest::newRow("other names only") << Entries{{"tlo.bmp.bak", Entry::File},
                                                 {"pale3.bmp", Entry::File},
                                                 {"Skins", Entry::Folder}}
                                      << false;
}

void SkinRulesTest::containsSkinFile()
{
    QFETCH(Entries, entries);
    QFETCH(bool, contains);
    const CurrentDirectoryGuard back;
    QTemporaryDir folder;
    QVERIFY(makeAndEnter(folder, entries));

    // ContainsSkinFile takes no path, so it looks only at the directory that makeAndEnter made
    // current.
    QCOMPARE(ContainsSkinFile(), contains);
}

// Known errno values map to fixed texts, with EACCES and EPERM sharing one; any other number falls
// back to "I/O error" followed by the number.
void SkinRulesTest::inOutErrorText_data()
{
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("text");
    QTest::newRow("not found") << ENOENT << "File not found";
    QTest::newRow("not a folder") << ENOTDIR << "Invalid filename";
    QTest::newRow("too many open files") << EMFILE << "Too many open files";
    QTest::newRow("access") << EACCES << "File access denied";
    QTest::newRow("permission") << EPERM << "File access denied";
    QTest::newRow("loop") << ELOOP << QString("I/O error %1").arg(ELOOP);
    QTest::newRow("name too long") << ENAMETOOLONG << QString("I/O error %1").arg(ENAMETOOLONG);
}

void SkinRulesTest::inOutErrorText()
{
    QFETCH(int, errorNumber);
    QFETCH(QString, text);
    // The leading :: picks the free function, since inside this member the unqualified name would
    // find the test slot of the same name.
    QCOMPARE(QString::fromStdString(::inOutErrorText(errorNumber)), text);
}

// Each row expects enterDirectory to throw EInOutError carrying the mapped text; for example, a
// missing folder gives ENOENT and so "File not found".
void SkinRulesTest::failedFolderChange_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");
    QTest::newRow("missing") << Entries{} << "nowhere"
                             << "File not found";
    QTest::newRow("missing below") << Entries{} << "nowhere/Skins/Standard"
                                   << "File not found";
    QTest::newRow("a file") << Entries{{"tlo.bmp", Entry::File}} << "tlo.bmp"
                            << "Invalid filename";
    // Skins is a file here, so walking through it to Standard fails as not a folder.
    QTest::newRow("a file on the way") << Entries{{"Skins", Entry::File}} << "./Skins/Standard"
                                       << "Invalid filename";
    // The link resolves to itself, so following it fails with ELOOP, which has no fixed text.
    QTest::newRow("a link loop") << Entries{{"loop", Entry::LinkLoop}} << "loop"
                                 << QString("I/O error %1").arg(ELOOP);
    // A single 300-character name exceeds the 255-byte name limit of common file systems, giving
    // ENAMETOOLONG.
    QTest::newRow("a name too long")
        << Entries{} << QString(300, 'x') << QString("I/O error %1").arg(ENAMETOOLONG);
}

void SkinRulesTest::failedFolderChange()
{
    QFETCH(Entries, entries);
    QFETCH(QString, target);
    QFETCH(QString, text);
    const CurrentDirectoryGuard back;
    QTemporaryDir folder;
    QVERIFY(makeAndEnter(folder, entries));
    const std::string before = currentDirectory();

    try {
        enterDirectory(target.toStdString());
        // Reached only if enterDirectory returns normally.
        QFAIL("no error raised");
    } catch (const EInOutError &error) {
        QCOMPARE(QString::fromStdString(error.what()), text);
    }
    // A failed change must leave the working directory where it was.
    QCOMPARE(currentDirectory(), before);
}

void SkinRulesTest::folderChangeResolvesRelativePaths()
{
    const CurrentDirectoryGuard back;
    QTemporaryDir folder;
    QVERIFY(QDir().mkpath(folder.filePath("Skins/Standard")));
    QVERIFY(QDir::setCurrent(folder.path()));
    // Expected paths are built from what currentDirectory reports, so they use its own form of the
    // starting path.
    const std::string start = currentDirectory();

    enterDirectory("./Skins/Standard");
    // Relative targets, ".." included, resolve against the directory entered before, and the
    // reported path has no trailing slash except at the root.
    QCOMPARE(currentDirectory(), start + "/Skins/Standard");
    enterDirectory("..");
    QCOMPARE(currentDirectory(), start + "/Skins");
    enterDirectory("/");
    QCOMPARE(currentDirectory(), std::string("/"));
}

// FolderEntries lists one Level entry for the root and one for each longer prefix of the path,
// each named by its last component; the root is named "/".
void SkinRulesTest::folderLevels_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("root") << "/" << QStringList{"/"} << QStringList{"/"};
    QTest::newRow("three levels") << "/nowhere/games/bat"
                                  << QStringList{"/", "/nowhere", "/nowhere/games",
                                                 "/nowhere/games/bat"}
                                  << QStringList{"/", "nowhere", "games", "bat"};
}

void SkinRulesTest::folderLevels()
{
    QFETCH(QString, directory);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, names);
    QStringList gotPaths;
    QStringList gotNames;
    QList<int> depths;
    for (const FolderEntry &entry : FolderEntries(directory.toStdString())) {
        // Only Level entries are checked here; every other kind is skipped.
        if (entry.kind != FolderEntry::Kind::Level)
            continue;
        gotPaths << QString::fromStdString(entry.path);
        gotNames << QString::fromStdString(entry.name);
        depths << entry.depth;
    }
    QCOMPARE(gotPaths, paths);
    QCOMPARE(gotNames, names);
    // Depth counts from 0 at the root, so each level's depth equals its place in the list.
    for (int level = 0; level < depths.size(); ++level)
        QCOMPARE(depths[level], level);
}

// Subfolder entries list every folder inside the directory, including hidden ones, a link to a
// folder and that link's target. The plain file is left out.
void SkinRulesTest::subfolders()
{
    QTemporaryDir folder;
    for (const char *name : {"beta", "Alpha", "gamma", "Delta", ".hidden", "%s%n"})
        QVERIFY(make(folder.filePath(name), Entry::Folder));
    QVERIFY(make(folder.filePath("epsilon"), Entry::LinkToFolder)); // makes epsilon.target too
    QVERIFY(make(folder.filePath("a file"), Entry::File));
    // canonicalPath resolves symbolic links and dot segments in the temporary folder's path.
    const std::string directory = bytes(QDir(folder.path()).canonicalPath());

    const std::vector<FolderEntry> entries = FolderEntries(directory);
    const auto levels = std::count_if(entries.begin(), entries.end(), [](const FolderEntry &e) {
        return e.kind == FolderEntry::Kind::Level;
    });
    QStringList names;
    for (const FolderEntry &entry : entries) {
        if (entry.kind != FolderEntry::Kind::Subfolder)
            continue;
        names << QString::fromStdString(entry.name);
        // Each subfolder's path is the directory, a slash and its name.
        QCOMPARE(entry.path, directory + "/" + entry.name);
        // Levels take depths 0 to n-1, so subfolders sit at depth n, the count of Level entries.
        QCOMPARE(entry.depth, static_cast<int>(levels));
    }
    // Names sort without regard to case, so Delta follows beta. "%s%n" and ".hidden" come first
    // because '%' and '.' sort before letters.
    QCOMPARE(names, (QStringList{"%s%n", ".hidden", "Alpha", "beta", "Delta", "epsilon",
                                 "epsilon.target", "gamma"}));
}

QTEST_GUILESS_MAIN(SkinRulesTest)
#include "tst_skin_files.moc"
