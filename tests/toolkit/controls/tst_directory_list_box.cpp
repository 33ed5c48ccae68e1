// The folder list: it always stands on the process's current directory, shows the path from
// the root down and then the subfolders, and enters a folder on a double click or Enter only.

#include "skin_fixture.h"

#include "toolkit/controls/directory_list_box.h"
#include "toolkit/core/application.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/folders/current_directory.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using namespace SkinFixture;

namespace
{

QStringList rowTexts(const TDirectoryListBox &list)
{
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

QListWidgetItem *rowNamed(const TDirectoryListBox &list, const QString &text)
{
    const auto found = list.findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// A user's double click: QTest's own double click reaches an item view only after a click.
void doubleClick(TDirectoryListBox &list, QListWidgetItem *item)
{
    list.scrollToItem(item);
    const QPoint centre = list.visualItemRect(item).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

class FolderListTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void standsOnTheStartFolder();
    void relativePathReadsBackAbsolute();
    void emptyPathChangesNothing();
    void samePathEntersAgain();
    void failureChangesNothing();
    void doubleClickAndEnterEnterAFolder_data();
    void doubleClickAndEnterEnterAFolder();
    void singleClickOnlySelects();
    void entriesTellWhatTheyAre();
    void folderNamesThatAreNotUtf8();
    void rowsAreSixteenPixelsHigh();
    void currentFolderInViewOnceShown();

private:
    std::unique_ptr<CurrentDirectoryGuard> m_back;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::string m_start;
    std::unique_ptr<TApplication> m_application;
    QStringList m_errors;
};

void FolderListTest::init()
{
    m_back = std::make_unique<CurrentDirectoryGuard>();
    m_folder = std::make_unique<QTemporaryDir>();
    for (const char *name : {"Skins/Standard", "Skins/Night", "beta", "Alpha"})
        QVERIFY(QDir().mkpath(m_folder->filePath(name)));
    QVERIFY(QDir::setCurrent(m_folder->path()));
    m_start = currentDirectory();
    m_errors.clear();
    m_application = std::make_unique<TApplication>(QStringLiteral("/usr/games/Kelvane"));
    m_application->setBoxPresenter(
        [this](BoxKind, const QString &, const QString &text) { m_errors << text; });
}

void FolderListTest::cleanup()
{
    m_application.reset();
    m_back.reset();
    m_folder.reset();
}

void FolderListTest::standsOnTheStartFolder()
{
    TDirectoryListBox list;
    QCOMPARE(list.Directory(), m_start);
    const QStringList rows = rowTexts(list);
    const QString here = QFile::decodeName(QByteArray::fromStdString(m_start)).section('/', -1);
    // The path from the root down, then the subfolders in alphabetical order.
    QCOMPARE(rows.first(), QStringLiteral("/"));
    QCOMPARE(rows.mid(rows.indexOf(here)), (QStringList{here, "Alpha", "beta", "Skins"}));
    QCOMPARE(list.currentItem()->text(), here);
}

void FolderListTest::relativePathReadsBackAbsolute()
{
    TDirectoryListBox list;
    list.setDirectory("./Skins/Standard");
    QCOMPARE(list.Directory(), m_start + "/Skins/Standard");
    QCOMPARE(currentDirectory(), list.Directory());
    QCOMPARE(list.currentItem()->text(), QStringLiteral("Standard"));
    QCOMPARE(rowTexts(list).last(), QStringLiteral("Standard")); // no subfolders below

    list.setDirectory("../Night");
    QCOMPARE(list.Directory(), m_start + "/Skins/Night");
}

void FolderListTest::emptyPathChangesNothing()
{
    TDirectoryListBox list;
    const QStringList rows = rowTexts(list);
    // A folder made now shows only once the list enters a folder again.
    QVERIFY(QDir().mkpath(m_folder->filePath("gamma")));

    list.setDirectory("");
    QCOMPARE(rowTexts(list), rows);
    QCOMPARE(list.Directory(), m_start);

    // Linux names are case-sensitive: another case is another folder.
    try {
        list.setDirectory(bytes(QFile::decodeName(QByteArray::fromStdString(m_start)).toUpper()));
    } catch (const EInOutError &) {
    }
    QCOMPARE(list.Directory(), m_start);
}

void FolderListTest::samePathEntersAgain()
{
    TDirectoryListBox list;
    list.setDirectory("Skins/Standard");
    const std::string path = list.Directory();
    QVERIFY(QDir().mkpath("Inside"));
    QCOMPARE(rowTexts(list).last(), QStringLiteral("Standard"));

    // The same text enters the folder again, and shows what it holds now.
    list.setDirectory(path);
    QCOMPARE(rowTexts(list).last(), QStringLiteral("Inside"));

    // Removed and made again under the same path: the list enters the new folder, and the
    // process stands in it, not in the old one that is gone.
    QVERIFY(QDir(QFile::decodeName(QByteArray::fromStdString(path))).removeRecursively());
    QVERIFY(QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(path)) + "/Renewed"));
    list.setDirectory(path);
    QCOMPARE(list.Directory(), path);
    QCOMPARE(currentDirectory(), path);
    struct stat here {
    };
    struct stat renewed {
    };
    QCOMPARE(stat(".", &here), 0);
    QCOMPARE(stat(path.c_str(), &renewed), 0);
    QCOMPARE(here.st_ino, renewed.st_ino);
    QCOMPARE(here.st_dev, renewed.st_dev);
    QVERIFY(QFileInfo::exists("Renewed"));
    QCOMPARE(rowTexts(list).last(), QStringLiteral("Renewed"));
    QCOMPARE(m_errors, QStringList());
}

void FolderListTest::failureChangesNothing()
{
    TDirectoryListBox list;
    list.setDirectory("Skins");
    const QStringList rows = rowTexts(list);
    const std::string before = list.Directory();

    QVERIFY_THROWS_EXCEPTION(EInOutError, list.setDirectory("./Skins/Standard"));
    QCOMPARE(list.Directory(), before);
    QCOMPARE(currentDirectory(), before);
    QCOMPARE(rowTexts(list), rows);
    QCOMPARE(list.currentItem()->text(), QStringLiteral("Skins"));
}

void FolderListTest::doubleClickAndEnterEnterAFolder_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("expected"); // relative to the start folder; ".." goes up
    QTest::newRow("double click a subfolder") << false << "Skins"
                                              << "/Skins";
    QTest::newRow("Enter on a subfolder") << true << "Alpha"
                                          << "/Alpha";
    QTest::newRow("double click the folder above") << false << "<parent>"
                                                   << "..";
    QTest::newRow("Enter on the root") << true << "/"
                                       << "<root>";
}

void FolderListTest::doubleClickAndEnterEnterAFolder()
{
    QFETCH(bool, byKey);
    QFETCH(QString, row);
    QFETCH(QString, expected);
    TDirectoryListBox list;
    list.resize(193, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    QListWidgetItem *item = nullptr;
    if (row == "<parent>")
        item = list.item(list.currentRow() - 1);
    else
        item = rowNamed(list, row);
    QVERIFY(item);
    const std::string target = TDirectoryListBox::entryPath(item);
    if (byKey) {
        list.scrollToItem(item);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(item).center());
        QTest::keyClick(&list, Qt::Key_Return);
    } else {
        doubleClick(list, item);
    }

    if (expected == "<root>")
        QCOMPARE(list.Directory(), std::string("/"));
    else if (expected == "..")
        QCOMPARE(list.Directory(), m_start.substr(0, m_start.rfind('/')));
    else
        QCOMPARE(list.Directory(), m_start + expected.toStdString());
    QCOMPARE(list.Directory(), target);
    QCOMPARE(currentDirectory(), list.Directory());
    QCOMPARE(m_errors, QStringList());
}

void FolderListTest::entriesTellWhatTheyAre()
{
    // Assistive tools see neither the indentation nor the folder glyphs: each entry says
    // whether it is a folder of the path down to the current one, that folder, or below it.
    TDirectoryListBox list;
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&list);
    QVERIFY(accessible && accessible->tableInterface());
    QStringList descriptions;
    for (int row = 0; row < list.count(); ++row) {
        QAccessibleInterface *cell = accessible->tableInterface()->cellAt(row, 0);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), list.item(row)->text());
        descriptions << cell->text(QAccessible::Description);
    }
    const int current = list.currentRow();
    QCOMPARE(descriptions.at(current), QString("current folder"));
    for (int row = 0; row < current; ++row)
        QCOMPARE(descriptions.at(row), QString("parent folder"));
    QVERIFY(current + 1 < list.count());
    for (int row = current + 1; row < list.count(); ++row)
        QCOMPARE(descriptions.at(row), QString("subfolder"));
}

void FolderListTest::singleClickOnlySelects()
{
    TDirectoryListBox list;
    list.resize(193, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QListWidgetItem *skins = rowNamed(list, "Skins");
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(skins).center());

    QCOMPARE(list.currentItem(), skins);
    QCOMPARE(list.Directory(), m_start);
    QCOMPARE(currentDirectory(), m_start);
}

void FolderListTest::folderNamesThatAreNotUtf8()
{
    // Latin-1 "café" and a name that looks like a format: both are only bytes to the list.
    const std::string latin1 = m_start + "/caf\xe9";
    const std::string format = m_start + "/%s%n";
    QVERIFY(mkdir(latin1.c_str(), 0755) == 0);
    QVERIFY(mkdir(format.c_str(), 0755) == 0);
    TDirectoryListBox list;
    list.resize(193, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    for (const std::string &target : {latin1, format}) {
        QListWidgetItem *item = nullptr;
        for (int row = 0; row < list.count() && !item; ++row) {
            if (TDirectoryListBox::entryPath(list.item(row)) == target)
                item = list.item(row);
        }
        QVERIFY2(item, target.c_str());
        doubleClick(list, item);
        QCOMPARE(list.Directory(), target);
        QCOMPARE(currentDirectory(), target);
        list.setDirectory("..");
        rmdir(target.c_str());
    }
    QCOMPARE(m_errors, QStringList());
}

void FolderListTest::rowsAreSixteenPixelsHigh()
{
    TDirectoryListBox list;
    list.resize(193, 97);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    for (int row = 0; row < list.count(); ++row)
        QCOMPARE(list.visualItemRect(list.item(row)).height(), 16);
}

// The list of a hidden window leaves laying out its rows until it is shown; then the row of
// the current folder is in view, and every row has its folder picture.
void FolderListTest::currentFolderInViewOnceShown()
{
    QWidget window;
    window.resize(255, 302);
    auto *list = new TDirectoryListBox(&window);
    list->setGeometry(16, 136, 193, 97);
    const QString deep = QStringLiteral("a/b/c/d/e/f/g/h/i/j");
    QVERIFY(QDir().mkpath(m_folder->filePath(deep + QStringLiteral("/k"))));
    list->setDirectory(deep.toStdString());
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), QStringLiteral("j"));

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->currentItem())));
    // The subfolder's row, not selected: its name is drawn in grey levels, the folder picture
    // in colour.
    QListWidgetItem *subfolder = rowNamed(*list, QStringLiteral("k"));
    QVERIFY(subfolder);
    list->scrollToItem(subfolder);
    const QRect row = list->visualItemRect(subfolder);
    QVERIFY(list->viewport()->rect().contains(row));
    const QImage shot = list->viewport()->grab(row).toImage();
    bool coloured = false;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            coloured = coloured || pixel.hsvSaturation() > 100;
        }
    }
    QVERIFY(coloured);
}

QTEST_MAIN(FolderListTest)
#include "tst_directory_list_box.moc"
