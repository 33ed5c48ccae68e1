#include "resources/program_resources.h"

#include <QString>

QImage SplashPicture()
{
    return QImage(QStringLiteral(":/kelvane/splash.bmp"));
}

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/kelvane/program.ico"));
}
