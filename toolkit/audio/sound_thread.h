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

    // False when nothing will be played: the device is not open yet, or there is none.
    bool request(SoundRequest request);

    // Has the thread look at the voices at once (a synchronous sound given up).
    void wake();

    SoundPlaybackLoad load() const;

private:
    // Enough voices for a ball shaking in a hit zone over a lingering end sound; a sound
    // started when every voice is busy cuts the oldest one off.
    static constexpr int Voices = 8;

    void run();

    std::deque<SoundRequest> waitForWork();

    // Once the first playing sound should have been played out, and from then on every
    // PlayingPoll until the device has played it.
    Clock::time_point nextLookAtPlaying() const;

    bool hasCancelledWait() const;

    bool openDevice();

    void closeDevice();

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

    // The sound thread's own.
    SoundDevice m_device{Voices};
    bool m_hasReopeningFailed = false;
    Clock::time_point m_lastSound;
    std::array<Voice, Voices> m_voices{};
    ConvertedSounds m_sounds{
        [this](const std::shared_ptr<const ConvertedSound> &sound) { stopPlaying(sound); }};
    std::vector<std::shared_ptr<SoundWait>> m_finishedWaits;
};

// The program's one sound thread, started by its first request. Never destroyed: its thread
// may still be inside SDL when the program ends.
SoundThread &soundThread();
