#include "toolkit/audio/sound_playback.h"

#include "toolkit/audio/sound_server_icon.h"
#include "toolkit/audio/sound_thread.h"
#include "toolkit/sdl/sdl_subsystems.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A synchronous sound that has not started this long after it was asked for plays nothing
// (a file being read from a hung disk, a server that stopped answering).
constexpr auto StartLimit = 1s;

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

// Without a wait handed in, the calling thread sleeps until the sound is over.
void sleepUntilOver(const std::function<bool()> &isOver, Clock::time_point deadline)
{
    while (!isOver() && Clock::now() < deadline)
        std::this_thread::sleep_for(2ms);
}

SoundWaiter &soundWaiter()
{
    static SoundWaiter waiter = sleepUntilOver;
    return waiter;
}

} // namespace

void setSoundWaiter(SoundWaiter waiter)
{
    soundWaiter() = waiter ? std::move(waiter) : SoundWaiter(sleepUntilOver);
}

void startSoundDevice()
{
    soundThread().start();
}

void setSoundName(std::string_view name)
{
    setSdlApplicationName(std::string(name));
}

void setSoundIconName(std::string_view iconName)
{
    const char *const pulse = std::getenv("PULSE_PROP");
    ::setenv("PULSE_PROP", pulsePropertiesWithIcon(pulse ? pulse : "", iconName).c_str(), 1);
    const char *const pipeWire = std::getenv("PIPEWIRE_PROPS");
    if (const auto properties = pipeWirePropertiesWithIcon(pipeWire ? pipeWire : "", iconName))
        ::setenv("PIPEWIRE_PROPS", properties->c_str(), 1);
}

void holdSoundDevice()
{
    soundThread().setHeld(true);
}

void releaseSoundDevice()
{
    soundThread().setHeld(false);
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
    soundWaiter()(isOver, asked + StartLimit + std::chrono::seconds(60));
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
