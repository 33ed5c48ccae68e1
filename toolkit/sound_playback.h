#pragma once

#include "sound/sound_events.h"

#include <string_view>

// Plays a wave file named by a bare file name, found in the current directory and read afresh
// on every call. Asynchronous: starts the sound and returns at once; it mixes with the sounds
// already playing. Synchronous: returns when the sound has finished, and never much later than
// the sound's own length, with the windows repainting but taking no input meanwhile.
// A missing or unplayable file, or no sound device at all, plays nothing and says nothing.
void sndPlaySound(std::string_view fileName, kelvane::PlayMode mode);

// How much of the mixer is in use: sounds still playing, and sounds still held in memory.
// Both stay within a fixed number of voices, however many sounds are started.
struct SoundPlaybackLoad {
    int playingVoices = 0;
    int loadedSounds = 0;
};
SoundPlaybackLoad soundPlaybackLoad();
