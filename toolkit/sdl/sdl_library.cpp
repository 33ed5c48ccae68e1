// SDL loaded on demand. The game is not linked to SDL: these functions stand in for the SDL
// functions the toolkit calls, and the first of them to be called loads the library, privately
// to this program. Linked, SDL and the libraries it needs (some thirty: sound servers, codecs,
// Wayland) would be loaded and searched for every symbol Qt resolves before the main window
// could show; loaded here, they come once the window is on the screen, with the game
// controllers and the sound device (see app/window_set.cpp).
//
// When the library cannot be loaded, every piece of SDL fails to open, as on a machine without
// game controllers or a sound card, and the game plays on without them.

#include <SDL.h>
#include <dlfcn.h>

namespace
{

constexpr char libraryFile[] = "libSDL2-2.0.so.0";
constexpr char notLoaded[] = "The SDL library could not be loaded";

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

// The library's function of the same name, looked up once; null when it is not there.
#define LOADED_SDL(name) static auto *const real = loaded<decltype(name)>(#name)

extern "C" {

// Opening and closing pieces of SDL

int SDL_InitSubSystem(Uint32 flags)
{
    LOADED_SDL(SDL_InitSubSystem);
    return real ? real(flags) : -1;
}

void SDL_QuitSubSystem(Uint32 flags)
{
    LOADED_SDL(SDL_QuitSubSystem);
    if (real)
        real(flags);
}

SDL_bool SDL_SetHint(const char *name, const char *value)
{
    LOADED_SDL(SDL_SetHint);
    return real ? real(name, value) : SDL_FALSE;
}

const char *SDL_GetError(void)
{
    LOADED_SDL(SDL_GetError);
    return real ? real() : notLoaded;
}

void SDL_TLSCleanup(void)
{
    LOADED_SDL(SDL_TLSCleanup);
    if (real)
        real();
}

// The sound device

int SDL_AudioInit(const char *driver_name)
{
    LOADED_SDL(SDL_AudioInit);
    return real ? real(driver_name) : -1;
}

const char *SDL_GetCurrentAudioDriver(void)
{
    LOADED_SDL(SDL_GetCurrentAudioDriver);
    return real ? real() : nullptr;
}

int SDL_GetNumAudioDevices(int iscapture)
{
    LOADED_SDL(SDL_GetNumAudioDevices);
    return real ? real(iscapture) : -1;
}

SDL_AudioStatus SDL_GetAudioDeviceStatus(SDL_AudioDeviceID dev)
{
    LOADED_SDL(SDL_GetAudioDeviceStatus);
    return real ? real(dev) : SDL_AUDIO_STOPPED;
}

SDL_AudioDeviceID SDL_OpenAudioDevice(const char *device, int iscapture,
                                      const SDL_AudioSpec *desired, SDL_AudioSpec *obtained,
                                      int allowed_changes)
{
    LOADED_SDL(SDL_OpenAudioDevice);
    return real ? real(device, iscapture, desired, obtained, allowed_changes) : 0;
}

void SDL_CloseAudioDevice(SDL_AudioDeviceID dev)
{
    LOADED_SDL(SDL_CloseAudioDevice);
    if (real)
        real(dev);
}

void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on)
{
    LOADED_SDL(SDL_PauseAudioDevice);
    if (real)
        real(dev, pause_on);
}

void SDL_LockAudioDevice(SDL_AudioDeviceID dev)
{
    LOADED_SDL(SDL_LockAudioDevice);
    if (real)
        real(dev);
}

void SDL_UnlockAudioDevice(SDL_AudioDeviceID dev)
{
    LOADED_SDL(SDL_UnlockAudioDevice);
    if (real)
        real(dev);
}

// Reading wave files and converting them to the device's format

SDL_RWops *SDL_RWFromConstMem(const void *mem, int size)
{
    LOADED_SDL(SDL_RWFromConstMem);
    return real ? real(mem, size) : nullptr;
}

SDL_AudioSpec *SDL_LoadWAV_RW(SDL_RWops *src, int freesrc, SDL_AudioSpec *audio, Uint8 **audio_buf,
                              Uint32 *audio_len)
{
    LOADED_SDL(SDL_LoadWAV_RW);
    return real ? real(src, freesrc, audio, audio_buf, audio_len) : nullptr;
}

void SDL_FreeWAV(Uint8 *audio_buf)
{
    LOADED_SDL(SDL_FreeWAV);
    if (real)
        real(audio_buf);
}

SDL_AudioStream *SDL_NewAudioStream(const SDL_AudioFormat src_format, const Uint8 src_channels,
                                    const int src_rate, const SDL_AudioFormat dst_format,
                                    const Uint8 dst_channels, const int dst_rate)
{
    LOADED_SDL(SDL_NewAudioStream);
    return real ? real(src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate)
                : nullptr;
}

int SDL_AudioStreamPut(SDL_AudioStream *stream, const void *buf, int len)
{
    LOADED_SDL(SDL_AudioStreamPut);
    return real ? real(stream, buf, len) : -1;
}

int SDL_AudioStreamFlush(SDL_AudioStream *stream)
{
    LOADED_SDL(SDL_AudioStreamFlush);
    return real ? real(stream) : -1;
}

int SDL_AudioStreamAvailable(SDL_AudioStream *stream)
{
    LOADED_SDL(SDL_AudioStreamAvailable);
    return real ? real(stream) : 0;
}

int SDL_AudioStreamGet(SDL_AudioStream *stream, void *buf, int len)
{
    LOADED_SDL(SDL_AudioStreamGet);
    return real ? real(stream, buf, len) : -1;
}

void SDL_FreeAudioStream(SDL_AudioStream *stream)
{
    LOADED_SDL(SDL_FreeAudioStream);
    if (real)
        real(stream);
}

// Game controllers

int SDL_NumJoysticks(void)
{
    LOADED_SDL(SDL_NumJoysticks);
    return real ? real() : 0;
}

SDL_bool SDL_IsGameController(int joystick_index)
{
    LOADED_SDL(SDL_IsGameController);
    return real ? real(joystick_index) : SDL_FALSE;
}

SDL_JoystickID SDL_JoystickGetDeviceInstanceID(int device_index)
{
    LOADED_SDL(SDL_JoystickGetDeviceInstanceID);
    return real ? real(device_index) : -1;
}

int SDL_JoystickEventState(int state)
{
    LOADED_SDL(SDL_JoystickEventState);
    return real ? real(state) : -1;
}

int SDL_JoystickAttachVirtualEx(const SDL_VirtualJoystickDesc *desc)
{
    LOADED_SDL(SDL_JoystickAttachVirtualEx);
    return real ? real(desc) : -1;
}

SDL_GameController *SDL_GameControllerOpen(int joystick_index)
{
    LOADED_SDL(SDL_GameControllerOpen);
    return real ? real(joystick_index) : nullptr;
}

void SDL_GameControllerClose(SDL_GameController *gamecontroller)
{
    LOADED_SDL(SDL_GameControllerClose);
    if (real)
        real(gamecontroller);
}

SDL_bool SDL_GameControllerGetAttached(SDL_GameController *gamecontroller)
{
    LOADED_SDL(SDL_GameControllerGetAttached);
    return real ? real(gamecontroller) : SDL_FALSE;
}

int SDL_GameControllerEventState(int state)
{
    LOADED_SDL(SDL_GameControllerEventState);
    return real ? real(state) : -1;
}

void SDL_GameControllerUpdate(void)
{
    LOADED_SDL(SDL_GameControllerUpdate);
    if (real)
        real();
}

Uint8 SDL_GameControllerGetButton(SDL_GameController *gamecontroller,
                                  SDL_GameControllerButton button)
{
    LOADED_SDL(SDL_GameControllerGetButton);
    return real ? real(gamecontroller, button) : 0;
}

Sint16 SDL_GameControllerGetAxis(SDL_GameController *gamecontroller, SDL_GameControllerAxis axis)
{
    LOADED_SDL(SDL_GameControllerGetAxis);
    return real ? real(gamecontroller, axis) : 0;
}

} // extern "C"
