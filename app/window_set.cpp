#include "app/window_set.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "resources/program_resources.h"
#include "toolkit/application.h"
#include "toolkit/game_controllers.h"
#include "toolkit/key_state.h"
#include "toolkit/sound_playback.h"

#include <exception>

void CreateWindowSet(TApplication &application)
{
    application.setIcon(ProgramIcon());
    CreateForm(Form1);
    CreateForm(Form2);
    CreateForm(Form3);
    CreateForm(Form4);
}

void DestroyWindowSet()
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

void RunGame(const QString &executablePath)
{
    TApplication application(executablePath);
    KeyState::instance();
    // SDL's game-controller support is opened now, before any window exists, rather than at the
    // first tick of a match, which it would make late.
    GameControllers::instance();
    // Opened in the background from the start, so that the first hit finds it ready and a
    // sound server that does not answer never holds the game up. Any other SDL subsystem is
    // initialised before this line.
    StartSoundDevice();
    try {
        CreateWindowSet(application);
        application.run();
    } catch (const std::exception &error) {
        application.showException(error);
    }
    // The windows go with the application object.
    DestroyWindowSet();
}
