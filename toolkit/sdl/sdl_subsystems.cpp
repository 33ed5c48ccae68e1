#include "toolkit/sdl/sdl_subsystems.h"

#include <SDL.h>

#include <chrono>
#include <mutex>
#include <utility>

namespace
{

std::timed_mutex &subsystemsMutex()
{
    static std::timed_mutex mutex;
    return mutex;
}

std::string &applicationName()
{
    static std::string name;
    return name;
}

} // namespace

void setSdlApplicationName(std::string name)
{
    const std::lock_guard lock(subsystemsMutex());
    applicationName() = std::move(name);
}

bool openSdlSubsystems(std::uint32_t flags)
{
    const std::lock_guard lock(subsystemsMutex());
    // SDL would otherwise turn SIGTERM and SIGINT into events that nobody here reads, and the
    // game could no longer be ended that way.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!applicationName().empty()) {
        SDL_SetHint(SDL_HINT_APP_NAME, applicationName().c_str());
        SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, applicationName().c_str());
    }
    return SDL_InitSubSystem(flags) == 0;
}

void closeSdlSubsystems(std::uint32_t flags)
{
    // The sound thread may be inside the gate for good, waiting for a sound server that never
    // answers (see sound_playback.cpp). Pieces are closed as the program ends, so rather than
    // wait for ever, closing is then left undone.
    std::unique_lock lock(subsystemsMutex(), std::chrono::milliseconds(200));
    if (lock.owns_lock())
        SDL_QuitSubSystem(flags);
}
