#pragma once

// ALSA's library writes its own complaints to the terminal: where there is no sound card and
// no sound server, eight lines for every try at opening its default device. Once SDL's audio
// has started on its ALSA driver, these are silenced; the program tells the player itself.
// Does nothing on any other driver. Call with SDL's audio started, from the thread that
// opens the device.
void silenceAlsaMessages();
