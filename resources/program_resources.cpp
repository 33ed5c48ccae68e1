#include "resources/program_resources.h"

#include "skins/plain_bitmap.h"

#include <QResource>
#include <QString>

#include <optional>

QImage SplashPicture()
{
    const QString path = QStringLiteral(":/kelvane/splash.bmp");
    // The quick reader takes the plain bitmap we draw; Qt's general reader, at several times
    // the cost, is there only should the picture ever be stored in another kind.
    if (std::optional<QImage> plain = ReadPlainBitmap(QResource(path).uncompressedData()))
        return *std::move(plain);
    return QImage(path);
}

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/kelvane/program.ico"));
}
