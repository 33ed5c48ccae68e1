#include "resources/program_resources.h"

#include "skins/plain_bitmap.h"

#include <QImageReader>
#include <QPixmap>
#include <QResource>
#include <QString>

#include <optional>

QImage splashPicture()
{
    const QString path = QStringLiteral(":/kelvane/splash.bmp");
    // The quick reader takes the plain bitmap we draw; Qt's general reader, at several times
    // the cost, is there only should the picture ever be stored in another kind.
    if (std::optional<QImage> plain = readPlainBitmap(QResource(path).uncompressedData()))
        return *std::move(plain);
    return QImage(path);
}

QIcon programIcon()
{
    // A PNG, which Qt decodes itself, where an .ico needs its image format plugin. The format is
    // named rather than guessed: to guess, Qt first asks every image format plugin, loading each.
    QImageReader reader(QStringLiteral(":/kelvane/program.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
