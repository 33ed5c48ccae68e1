// The SDL functions the toolkit calls, one line each, for sdl_library.cpp to expand: no include
// guard, and no other file includes it. A line reads
//   SDL_STAND_IN(result type, name, (parameters), (arguments), what to return without SDL)
// To call another SDL function, add its line here under the piece of SDL it belongs to; its
// declaration comes from SDL.h. The value without SDL is what the function gives when that piece
// of SDL is missing (a failure, nothing connected); functions without a result leave it empty.

// clang-format off

// Opening and closing pieces of SDL
SDL_STAND_IN(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
SDL_STAND_IN(void, SDL_QuitSubSystem, (Uint32 flags), (flags), )
SDL_STAND_IN(SDL_bool, SDL_SetHint, (const char *name, const char *value), (name, value), SDL_FALSE)
SDL_STAND_IN(const char *, SDL_GetError, (void), (), "The SDL library could not be loaded")
SDL_STAND_IN(void, SDL_TLSCleanup, (void), (), )

// The sound device
SDL_STAND_IN(int, SDL_AudioInit, (const char *driver_name), (driver_name), -1)
SDL_STAND_IN(const char *, SDL_GetCurrentAudioDriver, (void), (), nullptr)
SDL_STAND_IN(int, SDL_GetNumAudioDevices, (int iscapture), (iscapture), -1)
SDL_STAND_IN(SDL_AudioStatus, SDL_GetAudioDeviceStatus, (SDL_AudioDeviceID dev), (dev),
            SDL_AUDIO_STOPPED)
SDL_STAND_IN(SDL_AudioDeviceID, SDL_OpenAudioDevice,
            (const char *device, int iscapture, const SDL_AudioSpec *desired,
             SDL_AudioSpec *obtained, int allowed_changes),
            (device, iscapture, desired, obtained, allowed_changes), 0)
SDL_STAND_IN(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), )
SDL_STAND_IN(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on), (dev, pause_on), )
SDL_STAND_IN(void, SDL_LockAudioDevice, (SDL_AudioDeviceID dev), (dev), )
SDL_STAND_IN(void, SDL_UnlockAudioDevice, (SDL_AudioDeviceID dev), (dev), )
SDL_STAND_IN(int, SDL_LinuxSetThreadPriorityAndPolicy,
            (Sint64 threadID, int sdlPriority, int schedPolicy),
            (threadID, sdlPriority, schedPolicy), -1)

// Reading wave files and converting them to the device's format
SDL_STAND_IN(SDL_RWops *, SDL_RWFromConstMem, (const void *mem, int size), (mem, size), nullptr)
SDL_STAND_IN(SDL_AudioSpec *, SDL_LoadWAV_RW,
            (SDL_RWops *src, int freesrc, SDL_AudioSpec *audio, Uint8 **audio_buf,
             Uint32 *audio_len),
            (src, freesrc, audio, audio_buf, audio_len), nullptr)
SDL_STAND_IN(void, SDL_FreeWAV, (Uint8 *audio_buf), (audio_buf), )
SDL_STAND_IN(SDL_AudioStream *, SDL_NewAudioStream,
            (const SDL_AudioFormat src_format, const Uint8 src_channels, const int src_rate,
             const SDL_AudioFormat dst_format, const Uint8 dst_channels, const int dst_rate),
            (src_format, src_channels, src_rate, dst_format, dst_channels, dst_rate), nullptr)
SDL_STAND_IN(int, SDL_AudioStreamPut, (SDL_AudioStream *stream, const void *buf, int len),
            (stream, buf, len), -1)
SDL_STAND_IN(int, SDL_AudioStreamFlush, (SDL_AudioStream *stream), (stream), -1)
SDL_STAND_IN(int, SDL_AudioStreamAvailable, (SDL_AudioStream *stream), (stream), 0)
SDL_STAND_IN(int, SDL_AudioStreamGet, (SDL_AudioStream *stream, void *buf, int len),
            (stream, buf, len), -1)
SDL_STAND_IN(void, SDL_FreeAudioStream, (SDL_AudioStream *stream), (stream), )

// Game controllers
SDL_STAND_IN(int, SDL_NumJoysticks, (void), (), 0)
SDL_STAND_IN(SDL_bool, SDL_IsGameController, (int joystick_index), (joystick_index), SDL_FALSE)
SDL_STAND_IN(SDL_JoystickID, SDL_JoystickGetDeviceInstanceID, (int device_index), (device_index),
            -1)
SDL_STAND_IN(int, SDL_JoystickEventState, (int state), (state), -1)
SDL_STAND_IN(int, SDL_JoystickAttachVirtualEx, (const SDL_VirtualJoystickDesc *desc), (desc), -1)
SDL_STAND_IN(SDL_GameController *, SDL_GameControllerOpen, (int joystick_index),
            (joystick_index), nullptr)
SDL_STAND_IN(void, SDL_GameControllerClose, (SDL_GameController *gamecontroller),
            (gamecontroller), )
SDL_STAND_IN(SDL_bool, SDL_GameControllerGetAttached, (SDL_GameController *gamecontroller),
            (gamecontroller), SDL_FALSE)
SDL_STAND_IN(int, SDL_GameControllerEventState, (int state), (state), -1)
SDL_STAND_IN(void, SDL_GameControllerUpdate, (void), (), )
SDL_STAND_IN(Uint8, SDL_GameControllerGetButton,
            (SDL_GameController *gamecontroller, SDL_GameControllerButton button),
            (gamecontroller, button), 0)
SDL_STAND_IN(Sint16, SDL_GameControllerGetAxis,
            (SDL_GameController *gamecontroller, SDL_GameControllerAxis axis),
            (gamecontroller, axis), 0)

// clang-format on
