#include "app/display_platform.h"
#include "app/window_set.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    chooseDisplayPlatform();
    QApplication qtApplication(argc, argv);
    RunGame(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QStringLiteral("Kelvane"));
    return 0; // always, also after a start-up error
}
