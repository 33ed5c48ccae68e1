// Draws every picture the game ships: the bundled skins, the splash picture, the program icon
// and its larger and smaller versions for the desktop's icon theme. Run it by hand after changing a
// drawing, from the build folder:
//   QT_QPA_PLATFORM=offscreen ./make_pictures <repository folder>
// and commit what it writes.

#include "tools/program_pictures.h"
#include "tools/skin_pictures.h"
#include "tools/theme_icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace
{

bool writePicture(const QImage &picture, const QString &path, const char *format)
{
    const bool written = picture.save(path, format);
    std::printf("%s %s\n", written ? "wrote" : "FAILED to write", qPrintable(path));
    return written;
}

// Bitmaps are written as 24-bit uncompressed BMP, which Qt writes for an RGB32 picture.
bool writeBitmap(const QImage &picture, const QString &path)
{
    return writePicture(picture.convertToFormat(QImage::Format_RGB32), path, "BMP");
}

bool writePng(const QImage &picture, const QString &path)
{
    return writePicture(picture, path, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv); // text needs the font database
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <repository folder>\n");
        return 2;
    }
    const QDir repository(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const SkinLook &look : SkinLooks) {
        const QString folder = QStringLiteral("Skins/") + QLatin1String(look.folder);
        ok = repository.mkpath(folder) && ok;
        ok = writeBitmap(drawCourt(look), repository.filePath(folder + "/tlo.bmp")) && ok;
        ok = writeBitmap(drawPaddle(look.leftPaddle), repository.filePath(folder + "/pale1.bmp")) &&
             ok;
        ok =
            writeBitmap(drawPaddle(look.rightPaddle), repository.filePath(folder + "/pale2.bmp")) &&
            ok;
    }
    ok = repository.mkpath(QStringLiteral("resources")) && ok;
    ok = writeBitmap(drawSplash(), repository.filePath(QStringLiteral("resources/splash.bmp"))) &&
         ok;
    // A PNG, which Qt reads without loading an image format plugin at start-up.
    ok = writePng(drawIcon(), repository.filePath(QStringLiteral("resources/program.png"))) && ok;
    // Laid out as in the hicolor theme, named after the game's desktop id.
    for (const int size : ThemeIconSizes) {
        const QString folder = QStringLiteral("packaging/icons/%1x%1/apps").arg(size);
        ok = repository.mkpath(folder) &&
             writePng(drawThemeIcon(size),
                      repository.filePath(folder + "/org.example.Kelvane.png")) &&
             ok;
    }
    return ok ? 0 : 1;
}
