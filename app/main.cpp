#include "app/display_platform.h"
#include "app/session_bus.h"
#include "app/window_set.h"
#include "toolkit/audio/sound_playback.h"
#include "toolkit/core/key_watching_application.h"
#include "toolkit/fonts/font_configuration.h"

int main(int argc, char *argv[])
{
    // While no other thread reads the environment:
    sayWhereTheSessionBusIs();
    setSoundIconName(KELVANE_DESKTOP_ID); // the launcher's icon
    beginReadingFontConfiguration();
    chooseDisplayPlatform();
    // Ties the windows to the launcher (its file name less ".desktop"), as a desktop's dock
    // and task switcher look them up.
    QGuiApplication::setDesktopFileName(QStringLiteral(KELVANE_DESKTOP_ID));
    KeyWatchingApplication qtApplication(argc, argv);
    runGame(argc > 0 ? QString::fromLocal8Bit(argv[0]) : QStringLiteral("Kelvane"));
    return 0; // always, also after a start-up error
}
