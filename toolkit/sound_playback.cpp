#include "toolkit/sound_playback.h"

#include "toolkit/converted_sounds.h"
#include "toolkit/input_hold.h"
#include "toolkit/sdl_subsystems.h"
#include "toolkit/sound_device.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Enough voices for a ball shaking in a hit zone over a lingering end sound; a sound started
// when every voice is busy cuts the oldest one off.
constexpr int Voices = 8;
// A synchronous sound gives up this long after its own length, whatever the device does.
constexpr auto EndMargin = 150ms;
// A synchronous sound that has not started this long after it was asked for plays nothing
// (a file being read from a hung disk, a server that stopped answering).
constexpr auto StartLimit = 1s;
// Hits that pile up while the device is busy opening are dropped beyond this many.
constexpr std::size_t MaxWaitingRequests = 16;
// An open device mixes silence for as long as it is open, costing CPU; it is let go after this
// long without a sound, which keeps it open between the hits of a match.
constexpr auto QuietSpell = 3s;
// How often the voices are looked at once a sound should have ended, until the device has
// played it out; before that, the thread sleeps until the first sound should end.
constexpr auto PlayingPoll = 5ms;

// What the game's thread and the sound thread know of one synchronous sound.
struct SoundWait {
    std::atomic<bool> isOver{false};
    std::atomic<bool> isCancelled{false};
    std::atomic<Clock::rep> endsBy{0}; // set once the sound has started
};

struct Request {
    std::string path;
    std::shared_ptr<SoundWait> wait; // null for a hit
};

// The sound thread: it alone opens and closes the device, reads and converts the files, and
// starts and stops the voices. The game's thread only hands it requests and reads back what it
// publishes, so neither a slow file nor a slow sound server can hold a tick up.
class SoundThread
{
public:
    void start()
    {
        std::lock_guard lock(m_mutex);
        if (m_started)
            return;
        m_started = true;
        // Never joined: a thread stuck in a server that does not answer must not hold up the
        // end of the program. The thread and this object live until the process ends.
        std::thread([this] { run(); }).detach();
    }

    SoundDeviceState state() const { return m_state.load(); }

    // False when nothing will be played: the device is not open yet, or there is none.
    bool request(Request request)
    {
        start();
        if (m_state.load() != SoundDeviceState::Open)
            return false;
        {
            std::lock_guard lock(m_mutex);
            if (m_requests.size() >= MaxWaitingRequests)
                m_requests.pop_front();
            m_requests.push_back(std::move(request));
        }
        m_wake.notify_one();
        return true;
    }

    // Has the thread look at the voices at once (a synchronous sound given up).
    void wake()
    {
        {
            std::lock_guard lock(m_mutex);
            m_isLookAsked = true;
        }
        m_wake.notify_one();
    }

    SoundPlaybackLoad load() const
    {
        return {m_playingVoices.load(), m_loadedSounds.load(), m_keptSounds.load(),
                m_conversions.load(), m_isDeviceOpen.load()};
    }

private:
    void run()
    {
        // The first opening may never return when a sound server takes the connection and never
        // answers; meanwhile the game plays nothing, and this thread holds SDL's opening gate.
        // So every other SDL subsystem is opened before this thread starts (at start-up,
        // StartSoundDevice comes after the game controllers).
        if (!OpenSdlSubsystems(SDL_INIT_AUDIO) || !openDevice()) {
            m_state = SoundDeviceState::Unavailable;
            SDL_TLSCleanup(); // SDL's error text for this thread
            return;
        }
        m_state = SoundDeviceState::Open;
        for (;;) {
            std::deque<Request> requests = waitForWork();
            for (Request &request : requests)
                serve(request);
            lookAtVoices();
            if (m_hasReopeningFailed) {
                m_state = SoundDeviceState::Unavailable;
                SDL_TLSCleanup();
                return;
            }
            if (m_device.isOpen() && m_playingVoices.load() == 0 &&
                Clock::now() - m_lastSound >= QuietSpell)
                closeDevice();
        }
    }

    std::deque<Request> waitForWork()
    {
        std::unique_lock lock(m_mutex);
        const auto hasWork = [this] { return !m_requests.empty() || m_isLookAsked; };
        if (hasCancelledWait())
            m_wake.wait_for(lock, PlayingPoll, hasWork);
        else if (m_playingVoices.load() > 0)
            m_wake.wait_until(lock, nextLookAtPlaying(), hasWork);
        else if (m_device.isOpen())
            m_wake.wait_until(lock, m_lastSound + QuietSpell, hasWork);
        else
            m_wake.wait(lock, hasWork);
        m_isLookAsked = false;
        std::deque<Request> requests;
        requests.swap(m_requests);
        return requests;
    }

    // Once the first playing sound should have been played out, and from then on every
    // PlayingPoll until the device has played it.
    Clock::time_point nextLookAtPlaying() const
    {
        const Clock::time_point poll = Clock::now() + PlayingPoll;
        Clock::time_point firstEnd = Clock::time_point::max();
        for (const Voice &voice : m_voices) {
            if (voice.sound)
                firstEnd = std::min(firstEnd, voice.endsAt);
        }
        return firstEnd == Clock::time_point::max() ? poll : std::max(poll, firstEnd);
    }

    bool hasCancelledWait() const
    {
        for (const Voice &voice : m_voices) {
            if (voice.wait && voice.wait->isCancelled.load())
                return true;
        }
        return false;
    }

    bool openDevice()
    {
        if (!m_device.open())
            return false;
        m_isDeviceOpen = true;
        m_lastSound = Clock::now();
        return true;
    }

    void closeDevice()
    {
        m_device.close();
        m_isDeviceOpen = false;
        lookAtVoices();
    }

    void serve(Request &request)
    {
        const std::shared_ptr<const ConvertedSound> sound = m_sounds.soundOf(request.path);
        if (!sound || (request.wait && request.wait->isCancelled.load())) {
            finish(request.wait);
            return;
        }
        if (!m_device.isOpen() && !openDevice()) {
            m_hasReopeningFailed = true;
            finish(request.wait);
            return;
        }
        // On a free voice, or on the oldest one cut off; whatever it played before has stopped.
        const int voice = m_device.start(sound->samples);
        release(voice);
        m_lastSound = Clock::now();
        m_voices[voice] = {sound, request.wait, m_lastSound + sound->length()};
        if (request.wait)
            request.wait->endsBy =
                (Clock::now() + sound->length() + EndMargin).time_since_epoch().count();
        publish();
    }

    // A sound let go to make room for another stops if it still plays.
    void stopPlaying(const std::shared_ptr<const ConvertedSound> &sound)
    {
        for (int voice = 0; voice < Voices; ++voice) {
            if (m_voices[voice].sound == sound) {
                m_device.stop(voice);
                release(voice);
            }
        }
    }

    void lookAtVoices()
    {
        for (int voice = 0; voice < Voices; ++voice) {
            Voice &held = m_voices[voice];
            if (!held.sound)
                continue;
            if (held.wait && held.wait->isCancelled.load())
                m_device.stop(voice);
            if (!m_device.isPlaying(voice)) {
                release(voice);
                m_lastSound = Clock::now(); // the quiet spell counts from the end of a sound
            }
        }
        publish();
    }

    // The voice's waiter is told once the figures say the voice is free.
    void release(int voice)
    {
        if (m_voices[voice].wait)
            m_finishedWaits.push_back(std::move(m_voices[voice].wait));
        m_voices[voice] = {};
    }

    static void finish(const std::shared_ptr<SoundWait> &wait)
    {
        if (wait)
            wait->isOver = true;
    }

    void publish()
    {
        int holding = 0;
        for (const Voice &voice : m_voices)
            holding += voice.sound ? 1 : 0;
        m_loadedSounds = holding;
        m_playingVoices = m_device.playingVoices();
        m_keptSounds = m_sounds.keptSounds();
        m_conversions = m_sounds.conversions();
        for (const std::shared_ptr<SoundWait> &wait : m_finishedWaits)
            finish(wait);
        m_finishedWaits.clear();
    }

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
    std::deque<Request> m_requests;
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

SoundThread &soundThread()
{
    // Never destroyed: its thread may still be inside SDL when the program ends.
    static SoundThread *const thread = new SoundThread();
    return *thread;
}

// The name as found through the current directory at this moment, which the sound thread may
// look at a little later.
std::string inCurrentDirectory(std::string_view fileName)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        return std::string(fileName);
    return (folder / std::string(fileName)).string();
}

} // namespace

void StartSoundDevice()
{
    soundThread().start();
}

void sndPlaySound(std::string_view fileName, PlayMode mode)
{
    SoundThread &thread = soundThread();
    const std::string path = inCurrentDirectory(fileName);
    if (mode == PlayMode::Asynchronous) {
        thread.request({path, nullptr});
        return;
    }
    auto wait = std::make_shared<SoundWait>();
    if (!thread.request({path, wait}))
        return;
    const Clock::time_point asked = Clock::now();
    const auto isOver = [&] {
        if (wait->isOver.load())
            return true;
        const Clock::rep endsBy = wait->endsBy.load();
        const Clock::time_point now = Clock::now();
        return endsBy != 0 ? now.time_since_epoch().count() >= endsBy : now - asked >= StartLimit;
    };
    WaitWithInputHeld(isOver, asked + StartLimit + std::chrono::seconds(60));
    if (!wait->isOver.load()) {
        wait->isCancelled = true;
        thread.wake();
    }
}

SoundDeviceState soundDeviceState()
{
    return soundThread().state();
}

SoundPlaybackLoad soundPlaybackLoad()
{
    return soundThread().load();
}
