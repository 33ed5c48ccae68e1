#pragma once

#include "sound/sound_events.h"

#include <string_view>

// Plays a wave file named by a bare file name, found in the current directory. Asynchronous:
// starts the sound and returns at once. Synchronous: returns when the sound has finished.
// A missing or unplayable file, or no sound device at all, plays nothing and says nothing.
void sndPlaySound(std::string_view fileName, kelvane::PlayMode mode);
