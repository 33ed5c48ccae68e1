// The settings window: its description, and its "OK", which checks the folder the list stands
// on, goes back to the folder of the opening when that holds no skin, and loads a skin.

#include "window_set_fixture.h"

#include "forms/Unit1.h"
#include "forms/Unit4.h"
#include "test_files.h"
#include "toolkit/folders/current_directory.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <memory>

namespace
{

// The background colour this test writes into its own bitmaps, kept apart from the green, blue and
// red that pictureColours reports for the standard skin.
const QColor Yellow(0xe0, 0xd0, 0x20);

using TestFiles::writeBitmap;

// The colour of each of the main window's three pictures, "none" for no picture.
QStringList pictureColours()
{
    QStringList colours;
    // The pictures are read in the order background, left paddle, right paddle, so {"yellow",
    // "blue", "red"} means only the background changed.
    for (const TImage *image : {Form1->Image1, Form1->Image2, Form1->Image3}) {
        const QImage &picture = image->picture();
        // A null picture means nothing was loaded, as happens when no skin file can be read.
        if (picture.isNull())
            colours << "none";
        else if (picture.pixelColor(0, 0) == QColor(Qt::darkGreen))
            colours << "green";
        else if (picture.pixelColor(0, 0) == QColor(Qt::blue))
            colours << "blue";
        else if (picture.pixelColor(0, 0) == QColor(Qt::red))
            colours << "red";
        else if (picture.pixelColor(0, 0) == Yellow)
            colours << "yellow";
        else
            colours << "other";
    }
    return colours;
}

// Boxes are listed in the order they came up, so tests compare the whole sequence; any kind other
// than Message is reported as an error.
QStringList boxTexts(const WindowSetFixture &fixture)
{
    QStringList texts;
    for (const WindowSetFixture::Box &box : fixture.boxes)
        texts << (box.kind == BoxKind::Message ? "message: " : "error: ") + box.text;
    return texts;
}

void openSettings()
{
    // This is the main window's Button1, which opens settings; pressOk clicks the settings
    // window's own Button1.
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
}

void pressOk()
{
    QTest::mouseClick(Form4->Button1, Qt::LeftButton);
}

} // namespace

class SettingsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void description();
    void ok_data();
    void ok();
    void okReadsTheFilesAgain();
    void okWithNoSkinAnywhere();
    void okWhenTheOpeningFolderIsGone();
    void okInAFolderMadeAgain();
    void okActsOnTheFolderNotTheSelection();
    void closeBoxOnlyHides();
    void settingsWhileOpenKeepsTheSavedFolder();

private:
    QString start() const { return QString::fromStdString(m_start); }
    std::unique_ptr<WindowSetFixture> m_fixture;
    std::string m_start;
};

// Each test starts from the recorded start folder with a Skins/TloOnly folder holding only a
// yellow background; the windows are created but the main window is not shown, so each test
// decides when the default skin first loads.
void SettingsTest::init()
{
    m_fixture = std::make_unique<WindowSetFixture>();
    QVERIFY(m_fixture->isReady());
    // The start folder is read before anything can change the current directory; every expected
    // path is built from it.
    m_start = currentDirectory();
    QVERIFY(QDir().mkpath("Skins/TloOnly"));
    // The relative paths resolve against the start folder, which is still current here.
    QVERIFY(writeBitmap("Skins/TloOnly/tlo.bmp", 640, 480, Yellow));
    m_fixture->createWindows();
}

void SettingsTest::cleanup()
{
    m_fixture.reset();
}

void SettingsTest::description()
{
    QCOMPARE(Form4->windowTitle(), QStringLiteral("Settings"));
    QCOMPARE(Form4->GroupBox1->title(), QStringLiteral("Sound"));
    QCOMPARE(Form4->Label1->text(), QStringLiteral("Select Skin"));
    QCOMPARE(Form4->dzwiek->text(), QStringLiteral("Sound enabled"));
    QVERIFY(Form4->dzwiek->isChecked());
    QCOMPARE(Form4->stereo->text(), QStringLiteral("Reverse stereo"));
    QVERIFY(!Form4->stereo->isChecked());
    QCOMPARE(Form4->Button1->text(), QStringLiteral("OK"));
    // The saved folder is empty until settings has been opened; ok shows it holds Skins/Standard
    // once it has.
    QCOMPARE(Form4->SavedDirectory, std::string());
    QCOMPARE(Form4->DirectoryListBox1->geometry(), QRect(16, 136, 193, 97));
    QCOMPARE(Form4->dzwiek->geometry(), QRect(16, 32, 97, 17));
    // The list stands on the start folder until the main window first loads the default skin.
    QCOMPARE(Form4->DirectoryListBox1->Directory(), m_start);
}

void SettingsTest::ok_data()
{
    QTest::addColumn<QString>("enter"); // where the user moves the list, from the start folder
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("folderAfter");
    QTest::addColumn<QStringList>("pictures");
    const QStringList standard{"green", "blue", "red"};
    // The list already stands on Standard, so OK reloads that skin; Skins holds no skin, so OK
    // reports that and goes back to Standard; in TloOnly the yellow background loads, pale1.bmp
    // fails, and the paddles keep their blue and red.
    QTest::newRow("without moving") << "" << QStringList{} << "/Skins/Standard" << standard;
    QTest::newRow("into Skins, which holds no skin")
        << "Skins" << QStringList{"message: Folder doesn't contain a skin"} << "/Skins/Standard"
        << standard;
    QTest::newRow("into a folder with only tlo.bmp")
        << "Skins/TloOnly"
        << QStringList{"error: Cannot open file <start>/Skins/TloOnly/pale1.bmp."}
        << "/Skins/TloOnly" << QStringList{"yellow", "blue", "red"};
}

void SettingsTest::ok()
{
    QFETCH(QString, enter);
    QFETCH(QStringList, boxes);
    QFETCH(QString, folderAfter);
    QFETCH(QStringList, pictures);
    m_fixture->showMainWindow();
    openSettings();
    QVERIFY(Form4->isVisible());
    QCOMPARE(Form4->SavedDirectory, m_start + "/Skins/Standard");
    if (!enter.isEmpty())
        Form4->DirectoryListBox1->setDirectory(m_start + "/" + enter.toStdString());

    pressOk();
    QVERIFY(!Form4->isVisible());
    // The <start> placeholder is replaced in the expected list itself, giving the real start
    // folder.
    QCOMPARE(boxTexts(*m_fixture), boxes.replaceInStrings("<start>", start()));
    QCOMPARE(Form4->DirectoryListBox1->Directory(), m_start + folderAfter.toStdString());
    // The process's current directory always ends where the list stands.
    QCOMPARE(currentDirectory(), Form4->DirectoryListBox1->Directory());
    QCOMPARE(pictureColours(), pictures);
}

void SettingsTest::okReadsTheFilesAgain()
{
    m_fixture->showMainWindow();
    openSettings();
    // The file is written into Standard through a relative path, and OK shows the new background,
    // so the skin is read from disk again each time.
    QVERIFY(writeBitmap("tlo.bmp", 640, 480, Yellow)); // the skin folder is current
    pressOk();
    QCOMPARE(boxTexts(*m_fixture), QStringList());
    QCOMPARE(pictureColours(), (QStringList{"yellow", "blue", "red"}));
}

void SettingsTest::okWithNoSkinAnywhere()
{
    // No default skin at start: the list stays on the start folder, which holds no skin.
    QVERIFY(QDir("Skins/Standard").removeRecursively());
    m_fixture->showMainWindow();
    // With Standard gone, showing the main window reports the missing file once.
    QCOMPARE(boxTexts(*m_fixture), QStringList{"error: File not found."});
    openSettings();
    pressOk();
    // OK in the start folder reports no skin, goes back to the opening folder, which is the start
    // folder again, then fails to open tlo.bmp there, so all three pictures are none.
    QCOMPARE(boxTexts(*m_fixture),
             (QStringList{"error: File not found.", "message: Folder doesn't contain a skin",
                          "error: Cannot open file " + start() + "/tlo.bmp."}));
    QCOMPARE(Form4->DirectoryListBox1->Directory(), m_start);
    QCOMPARE(pictureColours(), (QStringList{"none", "none", "none"}));
}

void SettingsTest::okWhenTheOpeningFolderIsGone()
{
    // Closing settings keeps the list on Doomed, so reopening saves Doomed; the list then moves up
    // to Skins and Doomed is deleted.
    QVERIFY(QDir().mkpath("Skins/Doomed"));
    m_fixture->showMainWindow();
    openSettings();
    Form4->DirectoryListBox1->setDirectory(m_start + "/Skins/Doomed");
    Form4->close();
    openSettings(); // remembers Skins/Doomed
    Form4->DirectoryListBox1->setDirectory("..");
    QVERIFY(QDir(start() + "/Skins/Doomed").removeRecursively());

    pressOk();
    // OK finds no skin in Skins, cannot go back to the deleted Doomed, stays in Skins and keeps
    // the pictures it had.
    QCOMPARE(boxTexts(*m_fixture),
             (QStringList{"message: Folder doesn't contain a skin", "error: File not found."}));
    QCOMPARE(Form4->DirectoryListBox1->Directory(), m_start + "/Skins");
    QCOMPARE(currentDirectory(), m_start + "/Skins");
    QCOMPARE(pictureColours(), (QStringList{"green", "blue", "red"}));
}

void SettingsTest::okInAFolderMadeAgain()
{
    m_fixture->showMainWindow();
    openSettings();
    // The skin folder in use is removed and made again, with another background.
    const QString skin = start() + "/Skins/Standard";
    QVERIFY(QDir(skin).removeRecursively());
    QVERIFY(QDir().mkpath(skin));
    QVERIFY(writeBitmap(skin + "/tlo.bmp", 640, 480, Yellow));
    QVERIFY(writeBitmap(skin + "/pale1.bmp", 17, 65, Qt::blue));
    QVERIFY(writeBitmap(skin + "/pale2.bmp", 17, 65, Qt::red));

    pressOk();
    QCOMPARE(boxTexts(*m_fixture), QStringList());
    QCOMPARE(pictureColours(), (QStringList{"yellow", "blue", "red"}));
    // tlo.bmp exists only in the remade folder, so finding it by a relative path shows the process
    // stands there.
    QVERIFY(QFile::exists("tlo.bmp")); // the process stands in the new folder
}

void SettingsTest::okActsOnTheFolderNotTheSelection()
{
    m_fixture->showMainWindow();
    openSettings();
    // ".." is taken from the list's current folder, Standard, so the list moves to Skins.
    Form4->DirectoryListBox1->setDirectory("..");
    QVERIFY(QTest::qWaitForWindowExposed(Form4));
    // A single click on Standard selects it but stays in Skins, which holds no skin.
    TDirectoryListBox *list = Form4->DirectoryListBox1;
    const auto standard = list->findItems("Standard", Qt::MatchExactly);
    QCOMPARE(standard.size(), 1);
    // The click lands at the centre of the Standard item in the viewport, which selects it without
    // entering it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(standard.first()).center());
    QCOMPARE(list->currentItem(), standard.first());

    pressOk();
    QCOMPARE(boxTexts(*m_fixture), QStringList{"message: Folder doesn't contain a skin"});
}

void SettingsTest::closeBoxOnlyHides()
{
    m_fixture->showMainWindow();
    openSettings();
    Form4->DirectoryListBox1->setDirectory(m_start + "/Skins/TloOnly");
    // Either result from close() is accepted as long as the window ends hidden; closing runs no
    // OK, so no boxes come up and the pictures stay, though the current directory has already
    // followed the list to TloOnly.
    QVERIFY(Form4->close() || !Form4->isVisible());
    QVERIFY(!Form4->isVisible());
    QCOMPARE(boxTexts(*m_fixture), QStringList());
    QCOMPARE(pictureColours(), (QStringList{"green", "blue", "red"}));
    QCOMPARE(currentDirectory(), m_start + "/Skins/TloOnly");

    openSettings();
    // Reopening saves the folder the list was left on.
    QCOMPARE(Form4->SavedDirectory, m_start + "/Skins/TloOnly");
}

void SettingsTest::settingsWhileOpenKeepsTheSavedFolder()
{
    m_fixture->showMainWindow();
    openSettings();
    Form4->DirectoryListBox1->setDirectory("..");
    // Opening settings while it is already visible leaves the saved folder as it was, even though
    // the list has moved.
    openSettings();
    QVERIFY(Form4->isVisible());
    QCOMPARE(Form4->SavedDirectory, m_start + "/Skins/Standard");
}

// init and cleanup run around every test, so each starts with a new fixture and freshly written
// folders.
QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
