#include "toolkit/audio/sound_device.h"

#include "toolkit/audio/wave_decoding.h"

#include <SDL.h>

namespace
{

// About 23 ms at a time: a hit sounds with its bounce, and a busy machine still has room to
// call the mixer before the card runs dry.
constexpr Uint16 BufferFrames = 1024;

void SDLCALL mixInto(void *mixer, Uint8 *output, int bytes)
{
    static_cast<VoiceMixer *>(mixer)->mix({output, static_cast<std::size_t>(bytes)});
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

SoundDevice::SoundDevice(int voices) : m_mixer(voices) {}

SoundDevice::~SoundDevice()
{
    close();
}

bool SoundDevice::open()
{
    if (isOpen())
        return true;
    SDL_AudioSpec wanted = {};
    wanted.freq = DeviceFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = DeviceChannels;
    wanted.samples = BufferFrames;
    wanted.callback = mixInto;
    wanted.userdata = &m_mixer;
    // No change allowed: when the card wants another format SDL converts to it, so that sounds
    // converted earlier still fit a reopened device.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_device == 0)
        return false;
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

bool SoundDevice::isOpen() const
{
    return m_device != 0;
}

int SoundDevice::start(std::span<const unsigned char> samples)
{
    const DeviceLock lock(m_device);
    return m_mixer.start(samples);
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
