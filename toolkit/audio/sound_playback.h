#pragma once

#include <chrono>
#include <functional>
#include <string_view>

// Asynchronous: the call starts the sound and returns at once. Synchronous: the call returns
// when the sound has finished.
enum class PlayMode { Asynchronous, Synchronous };

// How the calling thread waits for a synchronous sound: until isOver() says so or the deadline
// has passed. The program hands in the wait that keeps its windows repainting meanwhile; until
// one is set, and after an empty one, the thread sleeps.
using SoundWaiter = std::function<void(const std::function<bool()> &isOver,
                                       std::chrono::steady_clock::time_point deadline)>;
void setSoundWaiter(SoundWaiter waiter);

// Starts opening the sound device on a thread of its own, so that no sound server, however
// slow or hung, holds up the game. Holding the device and the first sound start it too; call
// any of them only after every other SDL subsystem the program uses has been initialised: SDL's
// initialisation is not safe from two threads at once, and this thread may stay in it for good
// when the server never answers.
void startSoundDevice();

// The name the sound server lists the program and its sound under, in a volume mixer for
// instance. Call before the device is first opened.
void setSoundName(std::string_view name);

// The icon shown beside that name, a name from the icon theme. It goes to the sound libraries
// through the environment: call it first thing in main, while no other thread reads it.
void setSoundIconName(std::string_view iconName);

// Between these two, the device is kept open, so that the first sound after a quiet spell
// starts as soon as any other; call them as a match with sound starts and once it is over.
// Outside them it is let go after a few quiet seconds and costs nothing; nothing opens it but
// these and the sounds. A device that cannot be opened or is lost (its sound server ended or
// restarted) is looked for again within a second while held, and otherwise on the next sound;
// while no sound server runs at all, less often.
void holdSoundDevice();
void releaseSoundDevice();

// Plays a wave file named by a bare file name, found in the current directory. Asynchronous:
// starts the sound and returns at once; it mixes with the sound already playing, and a sound
// that cannot start within a tenth of a second (a sound server that stalls) is dropped rather
// than heard late. Synchronous: returns once the device has played the sound out, and never
// much later than the sound's own length, waiting meanwhile as setSoundWaiter says. A synchronous
// sound asked for before the device has first opened, and every sound while there is none, is
// silent; a hit asked for while it first opens waits for it within its tenth of a second. A missing
// or unplayable file, one that is no regular file, or one too large to play within the game's
// bounds plays nothing and says nothing. Files are read and converted away from the calling thread;
// an unchanged file is converted only once.
void sndPlaySound(std::string_view fileName, PlayMode mode);

enum class SoundDeviceState { Opening, Open, Unavailable };
SoundDeviceState soundDeviceState();

// How much of the mixer is in use: sounds still playing, voices still holding a sound, and
// converted sounds kept for the next hit; all stay within fixed bounds, however many sounds are
// started. How many files have been converted so far, and whether the device is open at the
// moment: it is let go after a few quiet seconds and opened again for the next sound. How many
// sounds were dropped for starting late, times the device was opened, attempts at opening it
// failed, and open devices were lost.
struct SoundPlaybackLoad {
    int playingVoices = 0;
    int loadedSounds = 0;
    int keptSounds = 0;
    int conversions = 0;
    bool isDeviceOpen = false;
    int lateSounds = 0;
    int openings = 0;
    int failedOpenings = 0;
    int lostDevices = 0;
};
SoundPlaybackLoad soundPlaybackLoad();
