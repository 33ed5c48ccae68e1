#include "resources/program_resources.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

QImage splashPicture()
{
    // Named, not guessed: to guess, Qt first asks every image format plugin, loading each.
    QImageReader reader(QStringLiteral(":/kelvane/splash.bmp"), "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon programIcon()
{
    // A PNG, which Qt decodes itself, where an .ico needs its image format plugin. The format is
    // named rather than guessed: to guess, Qt first asks every image format plugin, loading each.
    QImageReader reader(QStringLiteral(":/kelvane/program.png"), "png");
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
