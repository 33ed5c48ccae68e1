#include "toolkit/sound_playback.h"

#include "toolkit/input_hold.h"
#include "toolkit/sdl_subsystems.h"
#include "toolkit/sound_file.h"
#include "toolkit/wave_decoding.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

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
// The bounds that keep any sound file from stalling the game or filling its memory: a file is
// read whole, a sound is at most about 47 s once converted, and the converted sounds kept for
// the next hit, playing ones included, take at most this much together.
constexpr std::int64_t MaxFileBytes = 8 << 20;
constexpr std::size_t MaxSoundBytes = 8 << 20;
constexpr std::size_t MaxKeptBytes = 24 << 20;
// Hits that pile up while the device is busy opening are dropped beyond this many.
constexpr std::size_t MaxWaitingRequests = 16;
// An open device mixes silence for as long as it is open, costing CPU; it is let go after this
// long without a sound, which keeps it open between the hits of a match.
constexpr auto QuietSpell = 3s;
// How often the voices are looked at while sounds play.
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

// A converted sound; the mixer plays it straight from these samples.
struct Sound {
    explicit Sound(std::vector<unsigned char> converted) : samples(std::move(converted))
    {
        chunk.allocated = 0; // the samples are ours, not the mixer's
        chunk.abuf = samples.data();
        chunk.alen = static_cast<Uint32>(samples.size());
        chunk.volume = MIX_MAX_VOLUME;
    }
    Clock::duration length() const
    {
        return std::chrono::microseconds(Uint64{chunk.alen} * 1000000 /
                                         (DeviceFrequency * DeviceBytesPerFrame)) +
               1ms;
    }
    std::vector<unsigned char> samples;
    Mix_Chunk chunk = {};
};

// The sound thread: it alone opens and closes the device, reads and converts the files, and
// calls the mixer. The game's thread only hands it requests and reads back what it publishes,
// so neither a slow file nor a slow sound server can hold a tick up.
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

    void wake() { m_wake.notify_one(); }

    SoundPlaybackLoad load() const
    {
        return {m_playingVoices.load(), m_loadedSounds.load(), m_keptSounds.load(),
                m_conversions.load()};
    }

private:
    enum class Device { Closed, Open, Failed };

    void run()
    {
        // The first opening may never return when a sound server takes the connection and never
        // answers; meanwhile the game plays nothing, and this thread holds SDL's opening gate.
        // So every other SDL subsystem is opened before this thread starts (StartSoundDevice
        // comes last at start-up).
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
            if (m_device == Device::Failed) {
                m_state = SoundDeviceState::Unavailable;
                SDL_TLSCleanup();
                return;
            }
            if (m_device == Device::Open && m_playingVoices.load() == 0 &&
                Clock::now() - m_lastSound >= QuietSpell)
                closeDevice();
        }
    }

    std::deque<Request> waitForWork()
    {
        std::unique_lock lock(m_mutex);
        const auto hasWork = [this] { return !m_requests.empty(); };
        if (m_playingVoices.load() > 0 || hasCancelledWait())
            m_wake.wait_for(lock, PlayingPoll, hasWork);
        else if (m_device == Device::Open)
            m_wake.wait_until(lock, m_lastSound + QuietSpell, hasWork);
        else
            m_wake.wait(lock, hasWork);
        std::deque<Request> requests;
        requests.swap(m_requests);
        return requests;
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
        // One fixed format, so that sounds converted earlier still fit a reopened device.
        if (Mix_OpenAudioDevice(DeviceFrequency, AUDIO_S16SYS, DeviceChannels, 1024, nullptr, 0) !=
            0)
            return false;
        Mix_AllocateChannels(Voices);
        m_device = Device::Open;
        m_lastSound = Clock::now();
        return true;
    }

    void closeDevice()
    {
        Mix_HaltChannel(-1);
        lookAtVoices();
        Mix_CloseAudio();
        m_device = Device::Closed;
    }

    void serve(Request &request)
    {
        const std::shared_ptr<Sound> sound = soundOf(request.path);
        if (!sound || (request.wait && request.wait->isCancelled.load())) {
            finish(request.wait);
            return;
        }
        if (m_device == Device::Closed && !openDevice()) {
            m_device = Device::Failed;
            finish(request.wait);
            return;
        }
        const int voice = start(*sound);
        if (voice < 0) {
            finish(request.wait);
            return;
        }
        m_voices[voice] = {sound, request.wait};
        m_lastSound = Clock::now();
        if (request.wait)
            request.wait->endsBy =
                (Clock::now() + sound->length() + EndMargin).time_since_epoch().count();
        publish();
    }

    // Plays the sound on a free voice, or on the oldest one cut off. Returns the voice, or -1.
    int start(Sound &sound)
    {
        int voice = Mix_PlayChannel(-1, &sound.chunk, 0);
        if (voice < 0) {
            const int oldest = Mix_GroupOldest(-1);
            if (oldest >= 0) {
                Mix_HaltChannel(oldest);
                release(oldest);
                voice = Mix_PlayChannel(oldest, &sound.chunk, 0);
            }
        }
        if (voice < 0 || voice >= Voices)
            return -1;
        release(voice); // whatever it played before has stopped by now
        return voice;
    }

    // The converted sound of a file as it is now: the kept one while the file is unchanged,
    // else read and converted afresh. A file added, replaced or removed counts at once.
    std::shared_ptr<Sound> soundOf(const std::string &path)
    {
        const std::optional<FileIdentity> identity = RegularFileIdentity(path);
        if (!identity || identity->size > MaxFileBytes)
            return nullptr;
        if (const auto kept = m_kept.find(*identity); kept != m_kept.end()) {
            m_keptOrder.remove(*identity);
            m_keptOrder.push_back(*identity);
            return kept->second;
        }
        const std::optional<FileBytes> file = ReadRegularFile(path, MaxFileBytes);
        if (!file)
            return nullptr;
        std::vector<unsigned char> samples = convertGently(file->bytes);
        ++m_conversions;
        if (samples.empty())
            return nullptr;
        auto sound = std::make_shared<Sound>(std::move(samples));
        makeRoomFor(sound->samples.size());
        m_kept.emplace(file->identity, sound);
        m_keptOrder.push_back(file->identity);
        m_keptBytes += sound->samples.size();
        publish();
        return sound;
    }

    // Converting a large file takes a tenth of a second or more of CPU. On a busy machine the
    // game's own thread must not have to share a core with that, so it runs on a thread that
    // gives way to every other.
    static std::vector<unsigned char> convertGently(const std::vector<unsigned char> &file)
    {
        std::vector<unsigned char> samples;
        std::thread([&] {
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
            samples = DecodeWave(file, MaxSoundBytes);
            SDL_TLSCleanup();
        }).join();
        return samples;
    }

    // Lets go of the sounds used longest ago, stopping them if they still play.
    void makeRoomFor(std::size_t bytes)
    {
        while (!m_keptOrder.empty() && m_keptBytes + bytes > MaxKeptBytes) {
            const auto oldest = m_kept.find(m_keptOrder.front());
            m_keptOrder.pop_front();
            for (int voice = 0; voice < Voices; ++voice) {
                if (m_voices[voice].sound == oldest->second) {
                    Mix_HaltChannel(voice);
                    release(voice);
                }
            }
            m_keptBytes -= oldest->second->samples.size();
            m_kept.erase(oldest);
        }
    }

    void lookAtVoices()
    {
        for (int voice = 0; voice < Voices; ++voice) {
            Voice &held = m_voices[voice];
            if (!held.sound)
                continue;
            if (held.wait && held.wait->isCancelled.load())
                Mix_HaltChannel(voice);
            if (m_device != Device::Open || Mix_Playing(voice) == 0) {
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
        m_playingVoices = m_device == Device::Open ? Mix_Playing(-1) : 0;
        m_keptSounds = static_cast<int>(m_kept.size());
        for (const std::shared_ptr<SoundWait> &wait : m_finishedWaits)
            finish(wait);
        m_finishedWaits.clear();
    }

    struct Voice {
        std::shared_ptr<Sound> sound;
        std::shared_ptr<SoundWait> wait;
    };

    // Shared with the game's thread.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_started = false;
    std::deque<Request> m_requests;
    std::atomic<SoundDeviceState> m_state{SoundDeviceState::Opening};
    std::atomic<int> m_playingVoices{0};
    std::atomic<int> m_loadedSounds{0};
    std::atomic<int> m_keptSounds{0};
    std::atomic<int> m_conversions{0};

    // The sound thread's own.
    Device m_device = Device::Closed;
    Clock::time_point m_lastSound;
    std::array<Voice, Voices> m_voices{};
    std::map<FileIdentity, std::shared_ptr<Sound>> m_kept;
    std::list<FileIdentity> m_keptOrder; // the one used longest ago first
    std::size_t m_keptBytes = 0;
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
