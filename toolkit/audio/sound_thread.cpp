#include "toolkit/audio/sound_thread.h"

#include "toolkit/sdl/sdl_subsystems.h"

#include <SDL.h>

#include <thread>

namespace
{

using namespace std::chrono_literals;

// A synchronous sound gives up this long after its own length, whatever the device does.
constexpr auto EndMargin = 150ms;
// Hits that pile up while the device is busy opening are dropped beyond this many.
constexpr std::size_t MaxWaitingRequests = 16;
// An open device mixes silence for as long as it is open, costing CPU; it is let go after this
// long without a sound, which keeps it open between the hits of a match.
constexpr auto QuietSpell = 3s;
// How often the voices are looked at once a sound should have ended, until the device has
// played it out; before that, the thread sleeps until the first sound should end.
constexpr auto PlayingPoll = 5ms;

} // namespace

void SoundThread::start()
{
    std::lock_guard lock(m_mutex);
    if (m_started)
        return;
    m_started = true;
    // Never joined: a thread stuck in a server that does not answer must not hold up the
    // end of the program. The thread and this object live until the process ends.
    std::thread([this] { run(); }).detach();
}

bool SoundThread::request(SoundRequest request)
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

void SoundThread::wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_isLookAsked = true;
    }
    m_wake.notify_one();
}

SoundPlaybackLoad SoundThread::load() const
{
    return {m_playingVoices.load(), m_loadedSounds.load(), m_keptSounds.load(),
            m_conversions.load(), m_isDeviceOpen.load()};
}

void SoundThread::run()
{
    // The first opening may never return when a sound server takes the connection and never
    // answers; meanwhile the game plays nothing, and this thread holds SDL's opening gate.
    // So every other SDL subsystem is opened before this thread starts (at start-up,
    // startSoundDevice comes after the game controllers).
    if (!openSdlSubsystems(SDL_INIT_AUDIO) || !openDevice()) {
        m_state = SoundDeviceState::Unavailable;
        SDL_TLSCleanup(); // SDL's error text for this thread
        return;
    }
    m_state = SoundDeviceState::Open;
    for (;;) {
        std::deque<SoundRequest> requests = waitForWork();
        for (SoundRequest &request : requests)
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

std::deque<SoundRequest> SoundThread::waitForWork()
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
    std::deque<SoundRequest> requests;
    requests.swap(m_requests);
    return requests;
}

SoundThread::Clock::time_point SoundThread::nextLookAtPlaying() const
{
    const Clock::time_point poll = Clock::now() + PlayingPoll;
    Clock::time_point firstEnd = Clock::time_point::max();
    for (const Voice &voice : m_voices) {
        if (voice.sound)
            firstEnd = std::min(firstEnd, voice.endsAt);
    }
    return firstEnd == Clock::time_point::max() ? poll : std::max(poll, firstEnd);
}

bool SoundThread::hasCancelledWait() const
{
    for (const Voice &voice : m_voices) {
        if (voice.wait && voice.wait->isCancelled.load())
            return true;
    }
    return false;
}

bool SoundThread::openDevice()
{
    if (!m_device.open())
        return false;
    m_isDeviceOpen = true;
    m_lastSound = Clock::now();
    return true;
}

void SoundThread::closeDevice()
{
    m_device.close();
    m_isDeviceOpen = false;
    lookAtVoices();
}

void SoundThread::serve(SoundRequest &request)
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

void SoundThread::stopPlaying(const std::shared_ptr<const ConvertedSound> &sound)
{
    for (int voice = 0; voice < Voices; ++voice) {
        if (m_voices[voice].sound == sound) {
            m_device.stop(voice);
            release(voice);
        }
    }
}

void SoundThread::lookAtVoices()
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

void SoundThread::release(int voice)
{
    if (m_voices[voice].wait)
        m_finishedWaits.push_back(std::move(m_voices[voice].wait));
    m_voices[voice] = {};
}

void SoundThread::finish(const std::shared_ptr<SoundWait> &wait)
{
    if (wait)
        wait->isOver = true;
}

void SoundThread::publish()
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

SoundThread &soundThread()
{
    static SoundThread *const thread = new SoundThread();
    return *thread;
}
