#include "toolkit/audio/sound_device.h"

#include "toolkit/audio/wave_decoding.h"
#include "toolkit/sdl/alsa_messages.h"

#include <SDL.h>
#include <sched.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

namespace
{

using namespace std::chrono_literals;

// The shortest buffers that played without a gap in our measurements on a loaded machine
// (bench/sound_latency.sh): SDL's PipeWire driver keeps up with 256 frames (5.8 ms); its
// PulseAudio driver asks the server to hold a buffer's length ahead, which lets 512 frames
// play through as well. Elsewhere the 1024 frames (23 ms) that always did.
constexpr Uint16 shortBufferFrames(std::string_view driver)
{
    if (driver == "pipewire")
        return 256;
    if (driver == "pulseaudio")
        return 512;
    return 1024;
}

// A short buffer that ran dry once too often is replaced by this one, which always kept up.
constexpr Uint16 SafeBufferFrames = 1024;

// What a sound server holds ahead of the buffer being mixed: measured on the monitor of a null
// sink, a sound ended up to two buffers and a few milliseconds after it had been mixed, on
// PulseAudio and on PipeWire (whose graph may run on a longer period than our buffer).
constexpr int ServerBuffers = 2;
constexpr auto ServerSlack = 20ms;

// SDL asked for samples this much later than the buffer's length: the card ran dry meanwhile.
constexpr auto DryRunSlack = 20ms;

// SDL's PipeWire driver does not tell when its server has gone; a device that has not asked
// for samples for this long is taken for lost. Closing it waits for a server that has stopped
// until it goes on or ends, which holds up the sound thread only.
constexpr auto Unanswered = 400ms;

// Where the system lets a program raise its own threads (a real-time limit, as an audio group
// gives, or the right to set any priority), the thread that mixes runs real-time, so that
// programs at the usual priority, a build beside the game for one, cannot hold it up past the
// few milliseconds its buffer lasts: the hit would come out in pieces. At a priority below
// the sound server's own, which feeds it, as RealtimeKit grants at most.
constexpr int MixingPriority = 20;

// Whether SDL has already asked the desktop's RealtimeKit to raise the thread it mixes on: it
// does for the threads it starts itself, not for PipeWire's loop thread, on which its PipeWire
// driver mixes.
constexpr bool isRaisedBySdl(std::string_view driver)
{
    return driver != "pipewire";
}

// Keeps SDL's thread out of the mixer; nothing to keep out while the device is closed.
class DeviceLock
{
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : m_device(device)
    {
        if (m_device != 0)
            SDL_LockAudioDevice(m_device);
    }
    ~DeviceLock()
    {
        if (m_device != 0)
            SDL_UnlockAudioDevice(m_device);
    }
    DeviceLock(const DeviceLock &) = delete;
    DeviceLock &operator=(const DeviceLock &) = delete;

private:
    SDL_AudioDeviceID m_device;
};

} // namespace

void SDLCALL SoundDevice::mixInto(void *device, Uint8 *output, int bytes)
{
    auto &self = *static_cast<SoundDevice *>(device);
    if (self.m_mixingThread.load(std::memory_order_relaxed) == 0)
        self.m_mixingThread = ::gettid();
    const Clock::time_point now = Clock::now();
    if (self.m_lastMix != Clock::time_point{} &&
        now - self.m_lastMix > 2 * self.m_bufferDuration + DryRunSlack)
        ++self.m_dryRuns;
    self.m_lastMix = now;
    self.m_lastMixTicks = now.time_since_epoch().count();
    self.m_mixer.mix({output, static_cast<std::size_t>(bytes)}, now);
}

SoundDevice::SoundDevice(int voices) : m_mixer(voices) {}

SoundDevice::~SoundDevice()
{
    close();
}

bool SoundDevice::open(BufferLength length)
{
    if (isOpen())
        return true;
    const char *driver = SDL_GetCurrentAudioDriver();
    const Uint16 frames =
        length == BufferLength::Safe ? SafeBufferFrames : shortBufferFrames(driver ? driver : "");
    SDL_AudioSpec wanted = {};
    wanted.freq = DeviceFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = DeviceChannels;
    wanted.samples = frames;
    wanted.callback = mixInto;
    wanted.userdata = this;
    SDL_AudioSpec obtained = {};
    m_lastMix = {};
    m_lastMixTicks = 0;
    m_dryRuns = 0;
    m_mixingThread = 0;
    m_isMixingThreadRaised = false;
    // Where there is neither a sound card nor a server, ALSA's library would write its own
    // complaints to the terminal at every try; the sound thread says it once.
    silenceAlsaMessages();
    // No change allowed but the buffer's length: when the card wants another format SDL
    // converts to it, so that sounds converted earlier still fit a reopened device.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (m_device == 0)
        return false;
    m_bufferLength = length;
    m_bufferDuration = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(obtained.samples) / DeviceFrequency));
    m_openedAt = Clock::now();
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void SoundDevice::close()
{
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device); // returns once SDL's thread has ended
    m_device = 0;
    m_mixer.stopAll();
}

void SoundDevice::raiseMixingThread()
{
    const pid_t thread = m_mixingThread.load();
    if (m_isMixingThreadRaised || thread == 0)
        return;
    m_isMixingThreadRaised = true;
    sched_param priority = {};
    priority.sched_priority = MixingPriority;
    if (::sched_setscheduler(thread, SCHED_RR, &priority) == 0)
        return;
    // Asking RealtimeKit is a call over the system bus: made here, not on the thread that
    // mixes, which must never wait.
    const char *const driver = SDL_GetCurrentAudioDriver();
    if (!isRaisedBySdl(driver ? driver : ""))
        SDL_LinuxSetThreadPriorityAndPolicy(thread, SDL_THREAD_PRIORITY_TIME_CRITICAL, SCHED_RR);
}

bool SoundDevice::isOpen() const
{
    return m_device != 0;
}

bool SoundDevice::isLost() const
{
    if (m_device == 0)
        return false;
    if (SDL_GetAudioDeviceStatus(m_device) == SDL_AUDIO_STOPPED)
        return true;
    const Clock::rep ticks = m_lastMixTicks.load();
    const Clock::time_point lastMix =
        ticks != 0 ? Clock::time_point(Clock::duration(ticks)) : m_openedAt;
    return Clock::now() - lastMix > Unanswered;
}

int SoundDevice::start(std::span<const unsigned char> samples, Clock::time_point startBy)
{
    const DeviceLock lock(m_device);
    return m_mixer.start(samples, startBy);
}

void SoundDevice::stop(int voice)
{
    const DeviceLock lock(m_device);
    m_mixer.stop(voice);
}

bool SoundDevice::isPlaying(int voice) const
{
    const DeviceLock lock(m_device);
    return m_mixer.isPlaying(voice);
}

int SoundDevice::playingVoices() const
{
    const DeviceLock lock(m_device);
    return m_mixer.playingVoices();
}

int SoundDevice::lateSounds() const
{
    const DeviceLock lock(m_device);
    return m_mixer.lateSounds();
}

std::optional<SoundDevice::Clock::time_point> SoundDevice::playedOutAt(int voice) const
{
    std::optional<VoiceMixer::VoiceEnd> end;
    {
        const DeviceLock lock(m_device);
        end = m_mixer.endOf(voice);
    }
    if (!end)
        return std::nullopt;
    const auto intoBuffer =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
            static_cast<double>(end->byteOffset) / (DeviceFrequency * DeviceBytesPerFrame)));
    return end->mixedAt + intoBuffer + ServerBuffers * m_bufferDuration + ServerSlack;
}
