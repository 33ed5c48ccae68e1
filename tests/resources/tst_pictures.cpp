// The pictures we ship: the bundled skins, the splash picture and the program icon, checked
// in the form they are stored in, since the game and other programs read them from there.

#include "resources/program_resources.h"
#include "tools/sixteen_colours.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <algorithm>

namespace
{

// The fields of a bitmap file's headers that tell its size and pixel format.
struct BitmapHeader {
    bool signature = false;
    qint32 width = 0;
    qint32 height = 0;
    quint16 bitsPerPixel = 0;
    quint32 compression = 0;
};

BitmapHeader readBitmapHeader(const QByteArray &data)
{
    BitmapHeader header;
    if (data.size() < 54)
        return header;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    header.signature = data.startsWith("BM");
    header.width = qFromLittleEndian<qint32>(bytes + 18);
    header.height = qFromLittleEndian<qint32>(bytes + 22);
    header.bitsPerPixel = qFromLittleEndian<quint16>(bytes + 28);
    header.compression = qFromLittleEndian<quint32>(bytes + 30);
    return header;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The image format plugins this process has loaded, by file name, as the loader mapped them.
QStringList loadedImageFormatPlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read /proc/self/maps")};
    QStringList plugins;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const qsizetype folder = line.indexOf("/imageformats/");
        const QString plugin = QFileInfo(QString::fromLocal8Bit(line.mid(folder))).fileName();
        if (folder >= 0 && !plugins.contains(plugin))
            plugins << plugin;
    }
    return plugins;
}

// A built-in picture as the program reads it.
using ProgramPicture = QImage (*)();

// The program icon as a window shows it.
QImage programIconShown()
{
    return programIcon().pixmap(32, 32).toImage();
}

} // namespace

Q_DECLARE_METATYPE(ProgramPicture)

class PicturesTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs first: the checks after it load the plugins through Qt's own reader.
    void builtInPicturesNeedNoImagePlugin();
    void bitmaps_data();
    void bitmaps();
    void everySkinFolderIsComplete();
    void builtInPictures_data();
    void builtInPictures();
    void programIcon();
};

void PicturesTest::builtInPicturesNeedNoImagePlugin()
{
    if (!loadedImageFormatPlugins().isEmpty())
        QSKIP("Qt's image format plugins were already loaded by an earlier test");
    QVERIFY(!splashPicture().isNull());
    QVERIFY(!::programIcon().isNull());
    // Finding, loading and asking the plugins costs start-up more than reading the pictures.
    QCOMPARE(loadedImageFormatPlugins(), QStringList());
}

void PicturesTest::bitmaps_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // Enough colours to be a drawing, not a flat fill.
    QTest::addColumn<int>("leastColours");

    const QString skins = QStringLiteral(KELVANE_SOURCE_DIR "/Skins/");
    const QStringList folders = QDir(skins).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &folder : folders) {
        const QString base = skins + folder;
        QTest::addRow("%s background", qPrintable(folder))
            << base + "/tlo.bmp" << QSize(640, 480) << 200;
        QTest::addRow("%s left paddle", qPrintable(folder))
            << base + "/pale1.bmp" << QSize(17, 65) << 8;
        QTest::addRow("%s right paddle", qPrintable(folder))
            << base + "/pale2.bmp" << QSize(17, 65) << 8;
    }
    QTest::newRow("splash") << QStringLiteral(":/kelvane/splash.bmp") << QSize(449, 129) << 200;
}

void PicturesTest::bitmaps()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(int, leastColours);

    const BitmapHeader header = readBitmapHeader(contents(path));
    QVERIFY2(header.signature, qPrintable(path));
    QCOMPARE(QSize(header.width, header.height), size); // positive height: stored bottom-up
    QCOMPARE(header.bitsPerPixel, quint16(24));
    QCOMPARE(header.compression, quint32(0));

    const QImage picture(path);
    QCOMPARE(picture.size(), size);
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(picture.pixel(x, y));
    }
    QVERIFY2(colours.size() >= leastColours, qPrintable(QString::number(colours.size())));
}

void PicturesTest::everySkinFolderIsComplete()
{
    const QDir skins(QStringLiteral(KELVANE_SOURCE_DIR "/Skins"));
    const QStringList folders = skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QVERIFY(folders.contains(QStringLiteral("Standard")));
    QVERIFY2(folders.size() >= 2, "a second skin to try in the settings window");
    for (const QString &folder : folders) {
        for (const char *name : {"tlo.bmp", "pale1.bmp", "pale2.bmp"})
            QVERIFY2(QFile::exists(skins.filePath(folder + "/" + name)), qPrintable(folder));
    }
}

void PicturesTest::builtInPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<ProgramPicture>("programPicture");
    QTest::newRow("splash") << QStringLiteral(":/kelvane/splash.bmp")
                            << ProgramPicture(&splashPicture);
    QTest::newRow("program icon") << QStringLiteral(":/kelvane/program.png")
                                  << ProgramPicture(&programIconShown);
}

void PicturesTest::builtInPictures()
{
    QFETCH(QString, path);
    QFETCH(ProgramPicture, programPicture);
    const QImage byQt(path);
    QVERIFY(!byQt.isNull());

    // From the program itself, whatever the current folder.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QDir::rootPath()));
    const QImage picture = programPicture();
    QVERIFY(QDir::setCurrent(before));
    // The same pixels as Qt's own reader gives, whichever way the program takes.
    QCOMPARE(picture.size(), byQt.size());
    QCOMPARE(picture.convertToFormat(byQt.format()), byQt);
}

void PicturesTest::programIcon()
{
    // A PNG, which Qt reads without an image format plugin.
    const QString path = QStringLiteral(":/kelvane/program.png");
    QCOMPARE(QImageReader(path).format(), QByteArray("png"));
    const QImage icon = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    // Hard edges in the sixteen colours: nothing smoothed, nothing half transparent.
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            QVERIFY2(qAlpha(pixel) == 0 ||
                         std::ranges::find(SixteenColours, pixel) != SixteenColours.end(),
                     qPrintable(QStringLiteral("%1, %2: %3").arg(x).arg(y).arg(pixel, 8, 16)));
        }
    }

    const QIcon programIcon = ::programIcon();
    QVERIFY(!programIcon.isNull());
    QVERIFY(programIcon.availableSizes().contains(QSize(32, 32)));
    const QImage shown = programIconShown();
    QVERIFY(shown.pixelColor(0, 0).alpha() == 0); // a rounded corner lets the desktop through
    QVERIFY(shown.pixelColor(16, 16).alpha() == 255);
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
