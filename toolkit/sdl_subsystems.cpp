#include "toolkit/sdl_subsystems.h"

#include <SDL.h>

#include <mutex>

namespace
{

std::mutex &subsystemsMutex()
{
    static std::mutex mutex;
    return mutex;
}

} // namespace

bool OpenSdlSubsystems(std::uint32_t flags)
{
    const std::lock_guard lock(subsystemsMutex());
    // SDL would otherwise turn SIGTERM and SIGINT into events that nobody here reads, and the
    // game could no longer be ended that way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(flags) == 0;
}

void CloseSdlSubsystems(std::uint32_t flags)
{
    const std::lock_guard lock(subsystemsMutex());
    SDL_QuitSubSystem(flags);
}
