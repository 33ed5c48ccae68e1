#include "toolkit/sound_playback.h"

#include "toolkit/input_hold.h"
#include "toolkit/sdl_subsystems.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <chrono>
#include <string>

namespace
{

using Clock = std::chrono::steady_clock;

// Enough voices for a ball shaking in a hit zone over a lingering end sound; a sound started
// when every voice is busy cuts the oldest one off.
constexpr int Voices = 8;
// A synchronous sound gives up this long after its own length, whatever the device does.
constexpr std::chrono::milliseconds EndMargin{150};

// Reads a wave file by name, or nothing if it is missing or is no RIFF/WAVE file (other
// formats the mixer knows are not ours to play).
Mix_Chunk *loadWave(const std::string &fileName)
{
    SDL_RWops *file = SDL_RWFromFile(fileName.c_str(), "rb");
    if (!file)
        return nullptr;
    char header[12] = {};
    const bool isWave = SDL_RWread(file, header, 1, sizeof header) == sizeof header &&
                        SDL_memcmp(header, "RIFF", 4) == 0 &&
                        SDL_memcmp(header + 8, "WAVE", 4) == 0 &&
                        SDL_RWseek(file, 0, RW_SEEK_SET) == 0;
    if (!isWave) {
        SDL_RWclose(file);
        return nullptr;
    }
    return Mix_LoadWAV_RW(file, 1);
}

// The mixer and the sounds it holds, one per voice. Only this thread calls the mixer: a
// finished sound is freed when its voice is next looked at, never from the audio thread.
class Player
{
public:
    ~Player()
    {
        if (m_state != State::Open)
            return;
        Mix_HaltChannel(-1);
        for (Mix_Chunk *&chunk : m_chunks)
            release(chunk);
        Mix_CloseAudio();
        CloseSdlSubsystems(SDL_INIT_AUDIO);
    }

    void play(const std::string &fileName, kelvane::PlayMode mode)
    {
        if (!isOpen())
            return;
        releaseFinished();
        Mix_Chunk *chunk = loadWave(fileName);
        if (!chunk)
            return;
        const int voice = start(chunk);
        if (voice < 0 || mode == kelvane::PlayMode::Asynchronous)
            return;
        WaitWithInputHeld([voice] { return Mix_Playing(voice) == 0; },
                          Clock::now() + length(*chunk) + EndMargin);
        // Unless another sound has taken the voice meanwhile, the voice is done with this one.
        if (m_chunks[voice] == chunk) {
            Mix_HaltChannel(voice);
            release(m_chunks[voice]);
        }
    }

    SoundPlaybackLoad load() const
    {
        SoundPlaybackLoad load;
        if (m_state != State::Open)
            return load;
        load.playingVoices = Mix_Playing(-1);
        for (const Mix_Chunk *chunk : m_chunks)
            load.loadedSounds += chunk ? 1 : 0;
        return load;
    }

private:
    enum class State { NotTried, Open, Unavailable };

    // The device is opened on the first sound; without one, every sound is silent, and the
    // attempt is not repeated (each would leave its complaints on the terminal).
    bool isOpen()
    {
        if (m_state == State::NotTried)
            m_state = open() ? State::Open : State::Unavailable;
        return m_state == State::Open;
    }

    static bool open()
    {
        if (!OpenSdlSubsystems(SDL_INIT_AUDIO))
            return false;
        if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            CloseSdlSubsystems(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(Voices);
        return true;
    }

    // Plays the chunk on a free voice, or on the oldest one cut off. Returns the voice, or -1
    // (the chunk is then freed).
    int start(Mix_Chunk *chunk)
    {
        int voice = Mix_PlayChannel(-1, chunk, 0);
        if (voice < 0) {
            const int oldest = Mix_GroupOldest(-1);
            if (oldest >= 0) {
                Mix_HaltChannel(oldest);
                voice = Mix_PlayChannel(oldest, chunk, 0);
            }
        }
        if (voice < 0 || voice >= Voices) {
            Mix_FreeChunk(chunk);
            return -1;
        }
        // The voice's earlier sound has stopped by now: it was halted or had finished.
        release(m_chunks[voice]);
        m_chunks[voice] = chunk;
        return voice;
    }

    void releaseFinished()
    {
        for (int voice = 0; voice < Voices; ++voice) {
            if (m_chunks[voice] && Mix_Playing(voice) == 0)
                release(m_chunks[voice]);
        }
    }

    static void release(Mix_Chunk *&chunk)
    {
        if (chunk)
            Mix_FreeChunk(chunk);
        chunk = nullptr;
    }

    // How long the chunk plays, from its size in the device's own format.
    static std::chrono::milliseconds length(const Mix_Chunk &chunk)
    {
        int frequency = 0;
        Uint16 format = 0;
        int channels = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0)
            return {};
        const Uint32 bytesPerSecond = static_cast<Uint32>(frequency) *
                                      static_cast<Uint32>(channels) * SDL_AUDIO_BITSIZE(format) / 8;
        return std::chrono::milliseconds(Uint64{chunk.alen} * 1000 / bytesPerSecond + 1);
    }

    State m_state = State::NotTried;
    std::array<Mix_Chunk *, Voices> m_chunks{};
};

Player &player()
{
    static Player thePlayer;
    return thePlayer;
}

} // namespace

void sndPlaySound(std::string_view fileName, kelvane::PlayMode mode)
{
    player().play(std::string(fileName), mode);
}

SoundPlaybackLoad soundPlaybackLoad()
{
    return player().load();
}
