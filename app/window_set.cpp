#include "app/window_set.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "resources/program_resources.h"
#include "rules/tick.h"
#include "toolkit/audio/sound_playback.h"
#include "toolkit/core/application.h"
#include "toolkit/core/input_hold.h"
#include "toolkit/desktop/arrival.h"
#include "toolkit/fonts/font_configuration.h"
#include "toolkit/input/game_controllers.h"
#include "toolkit/input/key_state.h"

#include <QTimer>

#include <exception>

namespace
{

// SDL's game-controller support, opened once the main window is on the screen, so that the
// player sees it sooner; ready long before the first tick of a match, which opening the
// controllers would make late. A tick that comes first opens them itself. The sound device is
// not opened here but as a match with sound starts (see TForm1::StartButtonClick): a device
// opened at every launch would only show the game in the sound server's list of streams.
void openSdlPieces()
{
    GameControllers::instance();
}

// After the main window's first picture, not before it.
void openSdlPiecesOnceTheMainWindowIsShown(TApplication &application)
{
    QObject::connect(&application, &TApplication::eventLoopStarted, &application, [&application] {
        if (QWidget *main = application.mainForm())
            onArrival(main, ArrivalSign::Exposed,
                      [&application] { QTimer::singleShot(0, &application, openSdlPieces); });
        else
            openSdlPieces();
    });
}

// The first controller connected moves the left paddle, the second the right one.
void giveControllersThePaddleKeys()
{
    using kelvane::PaddleKey;
    const auto code = [](PaddleKey key) { return static_cast<int>(key); };
    GameControllers::setKeyPairs(
        {{{code(PaddleKey::Q), code(PaddleKey::Z)}, {code(PaddleKey::P), code(PaddleKey::L)}}});
}

} // namespace

void createWindowSet(TApplication &application)
{
    giveControllersThePaddleKeys();
    // As the main window is titled; the sound server would list "SDL Application".
    setSoundName("Kelvane");
    // The end sound is waited for with the windows repainting but taking no input.
    setSoundWaiter(waitWithInputHeld);
    application.setIcon(programIcon());
    createForm(Form1);
    createForm(Form2);
    createForm(Form3);
    createForm(Form4);
}

void destroyWindowSet()
{
    delete Form4;
    delete Form3;
    delete Form2;
    delete Form1;
    Form4 = nullptr;
    Form3 = nullptr;
    Form2 = nullptr;
    Form1 = nullptr;
}

void runGame(const QString &executablePath)
{
    TApplication application(executablePath);
    KeyState::instance();
    awaitFontConfiguration(); // the main window's labels measure their texts
    try {
        createWindowSet(application);
        // Connected after the main window's own showing at the event loop's start.
        openSdlPiecesOnceTheMainWindowIsShown(application);
        application.run();
    } catch (const std::exception &error) {
        application.showException(error);
    }
    // The windows go with the application object.
    destroyWindowSet();
}
