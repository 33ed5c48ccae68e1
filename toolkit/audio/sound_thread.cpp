#include "toolkit/audio/sound_thread.h"

#include "toolkit/sdl/sdl_subsystems.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

using namespace std::chrono_literals;

// A synchronous sound gives up this long after its own length, whatever the device does.
constexpr auto EndMargin = 250ms;
// Hits that pile up while the device is busy opening are dropped beyond this many.
constexpr std::size_t MaxWaitingRequests = 16;
// An open device mixes silence for as long as it is open, costing CPU; outside a match it is
// let go after this long without a sound.
constexpr auto QuietSpell = 3s;
// How often the voices are looked at once a sound should have ended, until the device has
// played it out; before that, the thread sleeps until the first sound should end.
constexpr auto PlayingPoll = 5ms;
// A hit that has not started this long after its tick is dropped: late, it would no longer go
// with the bounce, and hits held up together would sound as one crack. The end sound, which the
// game waits for, is given as long as the wait lasts (see sound_playback.cpp).
constexpr auto HitStartLimit = 100ms;
constexpr auto WaitedStartLimit = 1s;
// While the device is held, this often the thread looks whether it has been lost, so that it
// is opened again before the next hit needs it.
constexpr auto LostPoll = 200ms;
// A failed opening is tried again no sooner than this, doubling after every failure up to the
// longest; never given up for good.
constexpr auto FirstBackOff = 50ms;
constexpr auto LongestBackOff = 500ms;
// Where no sound server runs at all, a device is tried this seldom (a sound card may still be
// plugged in); a server that appears meanwhile is looked for this often, and tried at once.
constexpr auto NoServerBackOff = 5s;
constexpr auto ServerPoll = 200ms;
// A short buffer that ran dry this often is replaced by the safe one.
constexpr int DryRunsBeforeSafe = 3;

// Tests shorten the quiet spell with KELVANE_SOUND_QUIET_MS (milliseconds), so that they need
// not wait it out; the game has no use for it.
std::chrono::steady_clock::duration quietSpell()
{
    const char *const given = std::getenv("KELVANE_SOUND_QUIET_MS");
    if (!given || !*given)
        return QuietSpell;
    char *end = nullptr;
    const long milliseconds = std::strtol(given, &end, 10);
    if (*end != '\0' || milliseconds < 0 || milliseconds > 60'000)
        return QuietSpell;
    return std::chrono::milliseconds(milliseconds);
}

// Whether a PipeWire server listens for this user: its socket, where libpipewire looks for it.
bool isPipeWireRunning()
{
    const char *folder = std::getenv("PIPEWIRE_RUNTIME_DIR");
    if (!folder || !*folder)
        folder = std::getenv("XDG_RUNTIME_DIR");
    const char *remote = std::getenv("PIPEWIRE_REMOTE");
    if (!folder || !*folder)
        return false;
    const std::string socket =
        std::string(folder) + "/" + (remote && *remote ? remote : "pipewire-0");
    return ::access(socket.c_str(), F_OK) == 0;
}

// Whether a PulseAudio server listens for this user or the whole system, or the player has
// named one.
bool isPulseAudioRunning()
{
    const char *const named = std::getenv("PULSE_SERVER");
    if (named && *named)
        return true;
    const char *const folder = std::getenv("XDG_RUNTIME_DIR");
    if (folder && *folder && ::access((std::string(folder) + "/pulse/native").c_str(), F_OK) == 0)
        return true;
    return ::access("/var/run/pulse/native", F_OK) == 0;
}

bool isSoundServerRunning()
{
    return isPipeWireRunning() || isPulseAudioRunning();
}

// One line on the terminal for the player, the first time no device could be opened; the
// sound library's own complaints are silenced (see alsa_messages.h).
void tellNoDevice()
{
    static bool isTold = false;
    if (isTold)
        return;
    isTold = true;
    std::fputs("no sound device: sound is off until one appears\n", stderr);
}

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
    // A hit asked for while the device opens for the first time waits for it, bounded like any
    // other; the game never waits for a device that may never open.
    if (request.wait && m_state.load() == SoundDeviceState::Opening)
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

void SoundThread::setHeld(bool isHeld)
{
    // Letting go of a device never opened must not open it.
    if (isHeld)
        start();
    {
        std::lock_guard lock(m_mutex);
        m_isHeld = isHeld;
        m_isLookAsked = true;
    }
    m_wake.notify_one();
}

SoundPlaybackLoad SoundThread::load() const
{
    return {m_playingVoices.load(), m_loadedSounds.load(),   m_keptSounds.load(),
            m_conversions.load(),   m_isDeviceOpen.load(),   m_lateSounds.load(),
            m_openings.load(),      m_failedOpenings.load(), m_lostDevices.load()};
}

void SoundThread::run()
{
    m_quietSpell = quietSpell();
    // The first opening may never return when a sound server takes the connection and never
    // answers; meanwhile the game plays nothing, and this thread holds SDL's opening gate.
    // So every other SDL subsystem is opened before this thread starts (at start-up,
    // startSoundDevice comes after the game controllers).
    const bool isOpen = openDevice();
    m_state = isOpen ? SoundDeviceState::Open : SoundDeviceState::Unavailable;
    for (;;) {
        std::deque<SoundRequest> requests = waitForWork();
        lookAtDevice();
        if (!m_device.isOpen() && (m_isHeld.load() || !requests.empty()))
            openDevice();
        m_state = m_device.isOpen() ? SoundDeviceState::Open : SoundDeviceState::Unavailable;
        for (SoundRequest &request : requests)
            serve(request);
        lookAtVoices();
        if (m_device.isOpen() && !m_isHeld.load() && m_loadedSounds.load() == 0 &&
            Clock::now() - m_lastSound >= m_quietSpell)
            closeDevice();
        // SDL's error text for this thread, left by a failed opening.
        if (!m_device.isOpen())
            SDL_TLSCleanup();
    }
}

std::deque<SoundRequest> SoundThread::waitForWork()
{
    std::unique_lock lock(m_mutex);
    const auto hasWork = [this] { return !m_requests.empty() || m_isLookAsked; };
    const Clock::time_point next = nextLook();
    if (next == Clock::time_point::max())
        m_wake.wait(lock, hasWork);
    else
        m_wake.wait_until(lock, next, hasWork);
    m_isLookAsked = false;
    std::deque<SoundRequest> requests;
    requests.swap(m_requests);
    return requests;
}

SoundThread::Clock::time_point SoundThread::nextLook() const
{
    const Clock::time_point now = Clock::now();
    if (hasCancelledWait())
        return now + PlayingPoll;
    Clock::time_point next = Clock::time_point::max();
    bool isHolding = false;
    for (const Voice &voice : m_voices) {
        if (voice.sound) {
            next = std::min(next, std::max(now + PlayingPoll, voice.endsAt));
            isHolding = true;
        }
    }
    if (m_device.isOpen()) {
        if (m_isHeld.load() || isHolding)
            next = std::min(next, m_lastLook + LostPoll);
        else
            next = std::min(next, m_lastSound + m_quietSpell);
    } else if (m_isHeld.load()) {
        next = std::min(next, m_isServerMissing ? now + ServerPoll : m_nextOpening);
    }
    return next;
}

bool SoundThread::hasCancelledWait() const
{
    for (const Voice &voice : m_voices) {
        if (voice.wait && voice.wait->isCancelled.load())
            return true;
    }
    return false;
}

bool SoundThread::startAudio()
{
    bool isFresh = false;
    if (!m_isAudioStarted) {
        if (!openSdlSubsystems(SDL_INIT_AUDIO))
            return false;
        m_isAudioStarted = true;
        isFresh = true;
    }
    // SDL 2.26 picks its PulseAudio driver first, also where PipeWire serves that protocol;
    // its own PipeWire driver keeps up with a far shorter buffer. A driver the player names in
    // SDL_AUDIODRIVER stands.
    const char *const named = std::getenv("SDL_AUDIODRIVER");
    m_isPipeWirePreferred = (!named || !*named) && isPipeWireRunning();
    if (m_isPipeWirePreferred && SDL_AudioInit("pipewire") == 0)
        return true;
    m_isPipeWirePreferred = false;
    return isFresh || SDL_AudioInit(nullptr) == 0;
}

bool SoundThread::openDeviceOnce()
{
    // Started afresh after a failure or a lost device: a driver may keep its connection to a
    // server that has gone, and another server may have come in its place.
    const bool isStarted = m_backOff == Clock::duration{} && m_isAudioStarted;
    if (!isStarted && !startAudio())
        return false;
    if (m_device.open(m_bufferLength))
        return true;
    // PipeWire may run for the screen alone, with sound left to another server.
    if (m_isPipeWirePreferred) {
        m_isPipeWirePreferred = false;
        return SDL_AudioInit(nullptr) == 0 && m_device.open(m_bufferLength);
    }
    return false;
}

bool SoundThread::openDevice()
{
    const bool hasServerAppeared = m_isServerMissing && isSoundServerRunning();
    if (Clock::now() < m_nextOpening && !hasServerAppeared)
        return false;
    if (!openDeviceOnce()) {
        m_isServerMissing = !isSoundServerRunning();
        if (m_isServerMissing)
            m_backOff = NoServerBackOff;
        else
            m_backOff = m_backOff == Clock::duration{}
                            ? Clock::duration(FirstBackOff)
                            : std::min<Clock::duration>(2 * m_backOff, LongestBackOff);
        m_nextOpening = Clock::now() + m_backOff;
        ++m_failedOpenings;
        tellNoDevice();
        return false;
    }
    m_isServerMissing = false;
    ++m_openings;
    m_backOff = {};
    m_nextOpening = {};
    m_isDeviceOpen = true;
    m_lastSound = Clock::now();
    m_lastLook = m_lastSound;
    m_openedAt = m_lastSound;
    return true;
}

void SoundThread::closeDevice()
{
    m_device.close();
    m_isDeviceOpen = false;
    lookAtVoices();
}

void SoundThread::lookAtDevice()
{
    if (!m_device.isOpen())
        return;
    m_lastLook = Clock::now();
    m_device.raiseMixingThread();
    if (m_device.isLost()) {
        ++m_lostDevices;
        closeDevice();
        // Its driver is started afresh before the next opening, which may come at once.
        m_backOff = FirstBackOff;
        m_nextOpening = {};
        return;
    }
    if (m_bufferLength == BufferLength::Short && m_device.dryRuns() >= DryRunsBeforeSafe &&
        m_device.playingVoices() == 0) {
        m_bufferLength = BufferLength::Safe;
        closeDevice();
        openDevice();
    }
}

void SoundThread::serve(SoundRequest &request)
{
    const Clock::duration limit = request.wait ? WaitedStartLimit : HitStartLimit;
    // A sound that found the device closed, and was still fresh when it had been opened, is
    // given the whole bound from the opening on; sounds held up by a server that stopped
    // answering are not.
    const bool isOpenedForIt = m_openedAt > request.asked && m_openedAt - request.asked < limit;
    Clock::time_point startBy = (isOpenedForIt ? m_openedAt : request.asked) + limit;
    const bool isLate = Clock::now() > startBy;
    if (!m_device.isOpen() || isLate || (request.wait && request.wait->isCancelled.load())) {
        if (isLate)
            ++m_lateSoundsOfThread;
        finish(request.wait);
        return;
    }
    const int conversions = m_sounds.conversions();
    const std::shared_ptr<const ConvertedSound> sound = m_sounds.soundOf(
        request.path, request.wait ? ConversionPriority::AsTheGame : ConversionPriority::GivingWay);
    if (!sound || (request.wait && request.wait->isCancelled.load())) {
        finish(request.wait);
        return;
    }
    // A file met for the first time takes a moment to convert, on a busy machine a long one;
    // its first sound is given the whole bound from then on.
    if (m_sounds.conversions() != conversions)
        startBy = Clock::now() + limit;
    // On a free voice, or on the oldest one cut off; whatever it played before has stopped.
    const int voice = m_device.start(sound->samples, startBy);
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
    const Clock::time_point now = Clock::now();
    for (int voice = 0; voice < Voices; ++voice) {
        Voice &held = m_voices[voice];
        if (!held.sound)
            continue;
        if (held.wait && held.wait->isCancelled.load())
            m_device.stop(voice);
        if (m_device.isPlaying(voice))
            continue;
        // Mixed to its end: over once the device has played out what it holds ahead of it.
        const std::optional<Clock::time_point> playedOut = m_device.playedOutAt(voice);
        if (playedOut && *playedOut > now) {
            held.endsAt = *playedOut;
            continue;
        }
        release(voice);
        m_lastSound = now; // the quiet spell counts from the end of a sound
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
    m_lateSounds = m_lateSoundsOfThread + m_device.lateSounds();
    for (const std::shared_ptr<SoundWait> &wait : m_finishedWaits)
        finish(wait);
    m_finishedWaits.clear();
}

SoundThread &soundThread()
{
    static SoundThread *const thread = new SoundThread();
    return *thread;
}
