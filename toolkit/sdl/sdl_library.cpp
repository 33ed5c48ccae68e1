// SDL loaded on demand. The game is not linked to SDL: these functions stand in for the SDL
// functions the toolkit calls (listed in sdl_functions.h), and the first of them to be called loads
// the library, privately to this program. Linked, SDL and the libraries it needs (some thirty:
// sound servers, codecs, Wayland) would be loaded and searched for every symbol Qt resolves before
// the main window could show; loaded here, they come once the window is on the screen, with the
// game controllers and the sound device (see app/window_set.cpp).
//
// When the library cannot be loaded, every piece of SDL fails to open, as on a machine without
// game controllers or a sound card, and the game plays on without them.

#include <SDL.h>
#include <dlfcn.h>

namespace
{

// By its full path, found when the game was configured: a bare name is looked up through the
// program's library path, and any folder there (an empty entry is the current folder, which is
// the skin folder in use) could hold a library of that name whose code would run as the game.
constexpr char libraryFile[] = KELVANE_SDL_LIBRARY;

void *library()
{
    // Local: none of its symbols can stand in for another library's.
    static void *const handle = dlopen(libraryFile, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

template <class Function> Function *loaded(const char *name)
{
    void *const handle = library();
    return handle ? reinterpret_cast<Function *>(dlsym(handle, name)) : nullptr;
}

} // namespace

// Each stand-in looks the library's function of the same name up at its first call, and calls
// it; without it, it returns the value the list gives for a missing SDL. The list of functions
// is sdl_functions.h.
#define SDL_STAND_IN(Result, name, parameters, arguments, withoutSdl)                              \
    Result name parameters                                                                         \
    {                                                                                              \
        static auto *const real = loaded<decltype(name)>(#name);                                   \
        if (!real)                                                                                 \
            return withoutSdl;                                                                     \
        return real arguments;                                                                     \
    }

extern "C" {
#include "toolkit/sdl/sdl_functions.h"
}

#undef SDL_STAND_IN
