// Built into the benchmarks' game (bench/Kelvane). When KELVANE_VIRTUAL_CONTROLLERS is set, it
// plugs in that many controllers of SDL's own making (0 or more), so that the cost of reading
// them in play can be measured on a machine without any; and it adds up the CPU time the polls
// take and writes it to stdout (stderr carries the tick trace) every 64 polls with the number
// of controllers connected: "polls N cpu_ns T controllers C", so that bench/controllers.sh sees
// the polls' own share beside the whole game's.

#include "toolkit/input/game_controllers.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{

long long threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void plugInVirtualControllers(int count)
{
    for (int i = 0; i < count; ++i) {
        SDL_VirtualJoystickDesc description{};
        description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        description.naxes = SDL_CONTROLLER_AXIS_MAX;
        description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        description.name = "Benchmark controller";
        SDL_JoystickAttachVirtualEx(&description);
    }
}

void measurePoll(const GameControllers &controllers, GameControllers::PollStage stage)
{
    static long long polls = 0;
    static long long spentNs = 0;
    static long long startNs = 0;
    static bool isPluggedIn = false;
    if (stage == GameControllers::PollStage::Starting) {
        // The first poll comes once the controllers are open.
        if (!isPluggedIn) {
            plugInVirtualControllers(std::atoi(std::getenv("KELVANE_VIRTUAL_CONTROLLERS")));
            isPluggedIn = true;
        }
        startNs = threadCpuNs();
        return;
    }
    spentNs += threadCpuNs() - startNs;
    if (++polls % 64 == 0) {
        std::printf("polls %lld cpu_ns %lld controllers %d\n", polls, spentNs,
                    controllers.connectedCount());
        std::fflush(stdout);
    }
}

// Before main(): the controllers are opened later.
const bool isMeasuring = std::getenv("KELVANE_VIRTUAL_CONTROLLERS") &&
                         (GameControllers::setPollWatcher(measurePoll), true);

} // namespace
