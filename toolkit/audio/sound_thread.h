#pragma once

#include "toolkit/audio/converted_sounds.h"
#include "toolkit/audio/sound_device.h"
#include "toolkit/audio/sound_playback.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// What the game's thread and the sound thread know of one synchronous sound.
struct SoundWait {
    std::atomic<bool> isOver{false};
    std::atomic<bool> isCancelled{false};
    std::atomic<std::chrono::steady_clock::rep> endsBy{0}; // set once the sound has started
};

struct SoundRequest {
    std::string path;
    std::shared_ptr<SoundWait> wait; // null for a hit
    std::chrono::steady_clock::time_point asked = std::chrono::steady_clock::now();
};

// The sound thread: it alone opens and closes the device, reads and converts the files, and
// starts and stops the voices. The game's thread only hands it requests and reads back what it
// publishes, so neither a slow file nor a slow sound server can hold a tick up.
class SoundThread
{
public:
    using Clock = std::chrono::steady_clock;

    void start();

    SoundDeviceState state() const { return m_state.load(); }

    // False when nothing will be played: a sound to wait for while the device is still being
    // opened for the first time. While there is none, the request is a sign to look for it
    // again.
    bool request(SoundRequest request);

    // Has the thread look at the voices at once (a synchronous sound given up).
    void wake();

    // While held, the device is kept open, or looked for again and again while there is none;
    // once let go, it is closed after a quiet spell.
    void setHeld(bool isHeld);

    SoundPlaybackLoad load() const;

private:
    // Two voices: a hit over the end sound, or two hits in a row. A sound started when both are
    // busy cuts the older one off, so however many sounds come at once, the output is never
    // louder than two of them together.
    static constexpr int Voices = 2;

    void run();

    std::deque<SoundRequest> waitForWork();

    // When the thread must look again without being asked: a sound due to end or to have been
    // played out, a lost device to notice, another try at opening, the end of a quiet spell.
    Clock::time_point nextLook() const;

    bool hasCancelledWait() const;

    // Opens the device unless the last failure is too recent; after a failure SDL's audio is
    // started afresh, so that a server that has come back, or another one, is found.
    bool openDevice();
    bool openDeviceOnce();

    void closeDevice();

    // A device that has been lost is closed, and one that ran dry too often is opened again
    // with a longer buffer, once nothing plays.
    void lookAtDevice();

    // SDL's audio started with SDL's PipeWire driver where PipeWire runs and the player has
    // not named a driver; otherwise with SDL's own choice.
    bool startAudio();

    void serve(SoundRequest &request);

    // A sound let go to make room for another stops if it still plays.
    void stopPlaying(const std::shared_ptr<const ConvertedSound> &sound);

    void lookAtVoices();

    // The voice's waiter is told once the figures say the voice is free.
    void release(int voice);

    static void finish(const std::shared_ptr<SoundWait> &wait);

    void publish();

    // A voice's sound is held here for as long as the mixer may read its samples.
    struct Voice {
        std::shared_ptr<const ConvertedSound> sound;
        std::shared_ptr<SoundWait> wait;
        Clock::time_point endsAt; // when it should have been played out
    };

    // Shared with the game's thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_started = false;
    std::deque<SoundRequest> m_requests;
    bool m_isLookAsked = false;
    std::atomic<SoundDeviceState> m_state{SoundDeviceState::Opening};
    std::atomic<int> m_playingVoices{0};
    std::atomic<int> m_loadedSounds{0};
    std::atomic<int> m_keptSounds{0};
    std::atomic<int> m_conversions{0};
    std::atomic<bool> m_isDeviceOpen{false};

    std::atomic<bool> m_isHeld{false};
    std::atomic<int> m_lateSounds{0};
    std::atomic<int> m_openings{0};
    std::atomic<int> m_failedOpenings{0};
    std::atomic<int> m_lostDevices{0};

    // The sound thread's own.
    SoundDevice m_device{Voices};
    bool m_isAudioStarted = false;
    bool m_isPipeWirePreferred = false;
    int m_lateSoundsOfThread = 0;
    BufferLength m_bufferLength = BufferLength::Short;
    Clock::duration m_quietSpell;
    Clock::duration m_backOff{};       // zero after a success
    Clock::time_point m_nextOpening{}; // no try before this, after a failure
    bool m_isServerMissing = false;    // at the last failure no sound server ran
    Clock::time_point m_lastLook{};    // at the device, to notice it lost
    Clock::time_point m_lastSound;
    Clock::time_point m_openedAt{};
    std::array<Voice, Voices> m_voices{};
    ConvertedSounds m_sounds{
        [this](const std::shared_ptr<const ConvertedSound> &sound) { stopPlaying(sound); }};
    std::vector<std::shared_ptr<SoundWait>> m_finishedWaits;
};

// The program's one sound thread, started by its first request. Never destroyed: its thread
// may still be inside SDL when the program ends.
SoundThread &soundThread();
