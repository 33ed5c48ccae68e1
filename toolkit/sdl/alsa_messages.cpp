#include "toolkit/sdl/alsa_messages.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string_view>

namespace
{

// ALSA's error handler, as its header declares it; the header itself is not needed.
using AlsaErrorHandler = void (*)(const char *file, int line, const char *function, int error,
                                  const char *format, ...);
using SetAlsaErrorHandler = int(AlsaErrorHandler handler);

extern "C" void ignoreAlsaError(const char *, int, const char *, int, const char *, ...) {}

} // namespace

void silenceAlsaMessages()
{
    const char *const driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::string_view(driver) != "alsa")
        return;
    // The library SDL has loaded for its driver, never another one: without RTLD_NOLOAD a bare
    // name would be looked up through the library path, which may hold any folder.
    void *const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library)
        return;
    if (auto *const setHandler =
            reinterpret_cast<SetAlsaErrorHandler *>(dlsym(library, "snd_lib_error_set_handler")))
        setHandler(ignoreAlsaError);
    dlclose(library); // SDL keeps it loaded
}
