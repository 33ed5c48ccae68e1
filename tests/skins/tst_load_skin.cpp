// Loading a skin folder's three bitmaps into the picture controls: each failure of the table
// raises its text, leaves its slot and the later ones as they were, and keeps the earlier ones.

#include "skin_fixture.h"

#include "bitmaps/bitmap_file.h"
#include "skins/skin_loader.h"
#include "toolkit/controls/directory_list_box.h"
#include "toolkit/controls/image.h"
#include "toolkit/core/exceptions.h"
#include "toolkit/folders/current_directory.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace SkinFixture;

namespace
{

// What stands in a skin folder under one of the three names.
enum class Content {
    Good,
    Missing,
    Folder,
    // An empty file, which loads as an empty picture without any error.
    ZeroBytes,
    // Only the signature and three zero bytes, too short for a header.
    FiveBytes,
    NoSignature,
    Truncated,
    // The header claims width -7 and height 0, and 64 bytes of 0xff follow.
    Corrupt,
    // The header claims 100000 x 100000 pixels, but only 64 zero bytes follow it.
    TooLarge,
    // The header claims 10000 x 10000 at 24 bits, and the file really is that long.
    LargerThanAnySkin,
};

bool put(const QString &path, Content content, const QColor &colour, int width, int height)
{
    // Built for every case, because NoSignature and Truncated are both derived from these bytes.
    const QByteArray good = bitmapBytes(width, height, colour);
    switch (content) {
    case Content::Good:
        return writeFile(path, good);
    case Content::Missing:
        // Writes nothing, so the name stays absent from the folder.
        return true;
    case Content::Folder:
        return QDir().mkpath(path);
    case Content::ZeroBytes:
        return writeFile(path, {});
    case Content::FiveBytes:
        return writeFile(path, "BM\0\0\0");
    case Content::NoSignature:
        return writeFile(path, QByteArray(good).replace(0, 2, "MB"));
    case Content::Truncated:
        // Half of the encoded file, which cuts into its pixel rows.
        return writeFile(path, good.left(good.size() / 2));
    case Content::Corrupt:
        return writeFile(path, bitmapHeaderOnly(-7, 0) + QByteArray(64, '\xff'));
    case Content::TooLarge:
        return writeFile(path, bitmapHeaderOnly(100000, 100000) + QByteArray(64, '\0'));
    case Content::LargerThanAnySkin: { // whole: its pixels, all zero, take no disk space
        QFile file(path);
        // The header is written and its file closed first; resize then pads with zeros to 54 +
        // 30000 * 10000 = 300,000,054 bytes.
        return writeFile(path, bitmapHeaderOnly(10000, 10000)) && file.open(QIODevice::ReadWrite) &&
               file.resize(54 + qint64{10000 * 3} * 10000);
    }
    }
    // Reached only by a value outside the enum.
    return false;
}

bool makeSkin(const QString &folder, Content background, Content left, Content right)
{
    // Files are written in the order tlo.bmp, pale1.bmp, pale2.bmp, and the first failing put
    // stops the rest.
    return QDir().mkpath(folder) &&
           put(folder + "/tlo.bmp", background, BackgroundColour, 640, 480) &&
           put(folder + "/pale1.bmp", left, LeftPaddleColour, 17, 65) &&
           put(folder + "/pale2.bmp", right, RightPaddleColour, 17, 65);
}

// Three picture controls that hold a marker picture, so that a replaced one shows.
class Slots
{
public:
    Slots()
    {
        // A magenta 1 x 1 marker that none of the fixture's skin colours is expected to match, so
        // a slot still showing it was never replaced.
        QImage marker(1, 1, QImage::Format_RGB32);
        marker.fill(Qt::magenta);
        for (auto &control : m_controls) {
            control = std::make_unique<TImage>();
            control->setPicture(marker);
        }
    }

    SkinPictures pictures() const
    {
        // The tests expect slot 0 to take tlo.bmp, slot 1 pale1.bmp and slot 2 pale2.bmp, and
        // state() and sizes() report in that order. The pointers stay valid only while this Slots
        // lives.
        return {m_controls[0].get(), m_controls[1].get(), m_controls[2].get()};
    }

    // One letter per slot: k kept, e emptied, or the loaded picture's role b, l, r.
    QString state() const
    {
        QString letters;
        for (const auto &control : m_controls) {
            // cornerColour gives an invalid colour for a null picture, which marks the slot as
            // emptied.
            const QColor colour = cornerColour(control->picture());
            // Only the corner pixel is checked, so any colour that is not one of the known ones
            // shows as '?'.
            if (colour == QColor(Qt::magenta))
                letters += 'k';
            else if (!colour.isValid())
                letters += 'e';
            else if (colour == BackgroundColour)
                letters += 'b';
            else if (colour == LeftPaddleColour)
                letters += 'l';
            else if (colour == RightPaddleColour)
                letters += 'r';
            else
                letters += '?';
        }
        return letters;
    }

    QList<QSize> sizes() const
    {
        QList<QSize> pictureSizes;
        for (const auto &control : m_controls)
            pictureSizes << control->picture().size();
        return pictureSizes;
    }

private:
    // Slots owns the controls; LoadSkin receives only raw pointers through pictures().
    std::array<std::unique_ptr<TImage>, 3> m_controls;
};

// Runs a load; returns the error text, or an empty text when it went through.
template <class Load> QString errorOf(Load &&load)
{
    // Only Exception is caught; any other exception escapes and fails the test.
    try {
        load();
    } catch (const Exception &error) {
        return QString::fromStdString(error.what());
    }
    return {};
}

} // namespace

class LoadSkinTest : public QObject
{
    Q_OBJECT
private slots:
    void failures_data();
    void failures();
    void picturesKeepWhatTheirControlsShow();
    void rootFolderKeepsItsSeparator();
    void readsTheFilesAfresh();
    void defaultSkin_data();
    void defaultSkin();
};

// The expected states show that loading stops at the first failing file. Slots before it hold
// their loaded pictures, while the failing slot and those after it keep the marker.
void LoadSkinTest::failures_data()
{
    QTest::addColumn<QString>("folderName");
    QTest::addColumn<Content>("background");
    QTest::addColumn<Content>("left");
    QTest::addColumn<Content>("right");
    QTest::addColumn<QString>("text"); // "<dir>" stands for the folder's path
    QTest::addColumn<QString>("state");
    // Short names keep the rows readable.
    const auto G = Content::Good;
    const auto M = Content::Missing;
    QTest::newRow("full skin") << "skin" << G << G << G << ""
                               << "blr";
    QTest::newRow("pale2.bmp missing")
        << "skin" << G << G << M << "Cannot open file <dir>/pale2.bmp"
        << "blk";
    // tlo.bmp fails first, so pale1.bmp is never read and all three slots keep the marker.
    QTest::newRow("only pale1.bmp") << "skin" << M << G << M << "Cannot open file <dir>/tlo.bmp"
                                    << "kkk";
    // A folder under the file's name fails to open, just as a missing file does.
    QTest::newRow("a folder named tlo.bmp")
        << "skin" << Content::Folder << G << G << "Cannot open file <dir>/tlo.bmp"
        << "kkk";
    // An empty tlo.bmp raises no error: its slot is emptied and the other two still load.
    QTest::newRow("zero-byte tlo.bmp") << "skin" << Content::ZeroBytes << G << G << ""
                                       << "elr";
    // Too short to read gives a stream error rather than an invalid-bitmap error.
    QTest::newRow("5-byte pale1.bmp")
        << "skin" << G << Content::FiveBytes << G << "Stream read error"
        << "bkk";
    QTest::newRow("no signature") << "skin" << Content::NoSignature << G << G
                                  << "Bitmap image is not valid"
                                  << "kkk";
    // The failure comes at the last file, so the first two slots are already loaded.
    QTest::newRow("truncated") << "skin" << G << G << Content::Truncated
                               << "Bitmap image is not valid"
                               << "blk";
    QTest::newRow("corrupt header")
        << "skin" << G << Content::Corrupt << G << "Bitmap image is not valid"
        << "bkk";
    QTest::newRow("too large to hold")
        << "skin" << Content::TooLarge << G << G << "Bitmap image is not valid"
        << "kkk";
    QTest::newRow("a file larger than any skin's")
        << "skin" << Content::LargerThanAnySkin << G << G << "Bitmap image is not valid"
        << "kkk";
    // A folder name made of printf format characters must appear literally in the error text.
    QTest::newRow("path with format characters")
        << "%s%n%x" << G << M << G << "Cannot open file <dir>/pale1.bmp"
        << "bkk";
}

void LoadSkinTest::failures()
{
    QFETCH(QString, folderName);
    QFETCH(Content, background);
    QFETCH(Content, left);
    QFETCH(Content, right);
    QFETCH(QString, text);
    QFETCH(QString, state);
    // The folder and everything in it are removed when root goes out of scope.
    QTemporaryDir root;
    const QString folder = root.filePath(folderName);
    QVERIFY(makeSkin(folder, background, left, right));
    Slots controls;

    QCOMPARE(errorOf([&] { LoadSkin(bytes(folder), controls.pictures()); }),
             QString(text).replace("<dir>", folder));
    QCOMPARE(controls.state(), state);
}

// A picture larger than its control is cut at the control's edges; only that part is kept.
void LoadSkinTest::picturesKeepWhatTheirControlsShow()
{
    // With controls of 640 x 480 and 17 x 65, the expected sizes show each picture cut to its
    // control's size. For example, pale2.bmp at 10 x 100 keeps its width and is cut to a height of
    // 65, giving 10 x 65.
    QTemporaryDir root;
    QVERIFY(writeBitmap(root.filePath("tlo.bmp"), 700, 500, BackgroundColour));
    QVERIFY(writeBitmap(root.filePath("pale1.bmp"), 30, 80, LeftPaddleColour));
    QVERIFY(writeBitmap(root.filePath("pale2.bmp"), 10, 100, RightPaddleColour));
    Slots controls;
    LoadSkin(bytes(root.path()), controls.pictures());
    QCOMPARE(controls.state(), QStringLiteral("blr"));
    QCOMPARE(controls.sizes(), (QList<QSize>{{640, 480}, {17, 65}, {10, 65}}));
}

void LoadSkinTest::rootFolderKeepsItsSeparator()
{
    // A real /tlo.bmp would let the load succeed, so the test cannot run on such a machine.
    if (QFile::exists("/tlo.bmp"))
        QSKIP("this machine has a tlo.bmp in its root folder");
    Slots controls;
    QCOMPARE(errorOf([&] { LoadSkin("/", controls.pictures()); }),
             QStringLiteral("Cannot open file //tlo.bmp"));
    QCOMPARE(controls.state(), QStringLiteral("kkk"));
}

void LoadSkinTest::readsTheFilesAfresh()
{
    QTemporaryDir root;
    QVERIFY(writeSkin(root.path()));
    Slots controls;
    LoadSkin(bytes(root.path()), controls.pictures());
    QCOMPARE(controls.state(), QStringLiteral("blr"));

    // The same folder again, its background repainted meanwhile.
    QVERIFY(writeBitmap(root.filePath("tlo.bmp"), 640, 480, LeftPaddleColour));
    // The first slot now shows the left paddle's colour, so the second load read tlo.bmp again
    // rather than reusing the first picture.
    LoadSkin(bytes(root.path()), controls.pictures());
    QCOMPARE(controls.state(), QStringLiteral("llr"));
}

void LoadSkinTest::defaultSkin_data()
{
    QTest::addColumn<QString>("standard"); // what stands at Skins/Standard
    QTest::addColumn<QString>("text");     // "<dir>" stands for the start folder
    // Appended to the start folder to give the folder list's directory after the load; empty means
    // the list stays at the start folder.
    QTest::addColumn<QString>("folderAfter");
    QTest::addColumn<QString>("state");
    QTest::newRow("full skin") << "skin"
                               << ""
                               << "/Skins/Standard"
                               << "blr";
    // Without Skins/Standard, the load fails before the folder changes and before any picture is
    // touched.
    QTest::newRow("no Skins/Standard") << "nothing"
                                       << "File not found"
                                       << ""
                                       << "kkk";
    QTest::newRow("Skins/Standard is a file") << "file"
                                              << "Invalid filename"
                                              << ""
                                              << "kkk";
    // The folder does change here, even though pale2.bmp then fails.
    QTest::newRow("pale2.bmp missing") << "no pale2"
                                       << "Cannot open file <dir>/Skins/Standard/pale2.bmp"
                                       << "/Skins/Standard"
                                       << "blk";
}

void LoadSkinTest::defaultSkin()
{
    QFETCH(QString, standard);
    QFETCH(QString, text);
    QFETCH(QString, folderAfter);
    QFETCH(QString, state);
    // Made before QDir::setCurrent, so that the folder the process started the test in is the one
    // restored.
    const CurrentDirectoryGuard back;
    QTemporaryDir root;
    const QString skin = root.filePath("Skins/Standard");
    if (standard == "skin")
        QVERIFY(writeSkin(skin));
    else if (standard == "file")
        QVERIFY(QDir().mkpath(root.filePath("Skins")) && writeFile(skin, "BM"));
    else if (standard == "no pale2")
        QVERIFY(makeSkin(skin, Content::Good, Content::Good, Content::Missing));
    QVERIFY(QDir::setCurrent(root.path()));
    // Taken after the change, so the expected texts and folders use the same function's result
    // that the code under test sees.
    const std::string start = currentDirectory();
    TDirectoryListBox folderList;
    Slots controls;

    QCOMPARE(errorOf([&] { LoadDefaultSkin(folderList, controls.pictures()); }),
             QString(text).replace("<dir>", QString::fromStdString(start)));
    QCOMPARE(folderList.Directory(), start + folderAfter.toStdString());
    // The process's working folder must follow the folder list to its directory.
    QCOMPARE(currentDirectory(), folderList.Directory());
    QCOMPARE(controls.state(), state);
}

// Unlike the bitmap tests, this uses QTEST_MAIN, which gives the controls a full application
// object.
QTEST_MAIN(LoadSkinTest)
#include "tst_load_skin.moc"
