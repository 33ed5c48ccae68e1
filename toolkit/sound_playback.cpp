#include "toolkit/sound_playback.h"

void sndPlaySound(std::string_view, kelvane::PlayMode) {}
