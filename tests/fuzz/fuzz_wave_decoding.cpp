// Feeds arbitrary bytes to the wave reading as a sound file's content: every input must give
// the device's samples within the bound, or nothing, without a crash, a hang, a leak or an
// allocation that a header's claims could raise (run.sh caps each allocation).

#include "toolkit/audio/wave_decoding.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

constexpr std::size_t MaxSoundBytes = 8 << 20; // as the game's sound thread asks

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::vector<unsigned char> samples =
        decodeWave(std::vector<unsigned char>(data, data + size), MaxSoundBytes);
    if (samples.size() > MaxSoundBytes || samples.size() % DeviceBytesPerFrame != 0)
        std::abort();
    return 0;
}
