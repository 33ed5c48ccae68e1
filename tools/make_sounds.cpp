// Synthesises the sounds every bundled skin carries: two short hit sounds and the match-end
// phrase. Run it by hand after changing a sound, from the build folder:
//   ./make_sounds <repository folder>
// and commit what it writes.

#include "tools/wave_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

namespace
{

constexpr int SampleRate = 44100;

// One sounding part of a note: a sine at a multiple of the note's pitch that dies away.
struct Partial {
    double ratio;
    double level;
    double decayPerSecond;
};

// A wooden knock: the body's few inharmonic modes, the high ones gone in a few milliseconds.
constexpr std::array WoodBlock{
    Partial{1.0, 0.80, 28.0},
    Partial{2.76, 0.25, 60.0},
    Partial{5.40, 0.10, 110.0},
};

// A soft bell for the closing phrase: a round fundamental with a fading octave and twelfth.
constexpr std::array Chime{
    Partial{1.0, 0.70, 3.5},
    Partial{2.0, 0.20, 7.0},
    Partial{3.0, 0.08, 12.0},
};

struct Note {
    double pitch;    // Hz
    double start;    // s
    double duration; // s, fade-out included
};

// A short rise and a fall at the note's ends, so that no note starts or stops with a click.
double envelope(double t, double duration)
{
    constexpr double Attack = 0.003;
    constexpr double Release = 0.015;
    return std::clamp(std::min(t / Attack, (duration - t) / Release), 0.0, 1.0);
}

template <std::size_t N>
void addNote(std::vector<double> &mono, const Note &note, const std::array<Partial, N> &partials)
{
    const auto first = static_cast<std::size_t>(note.start * SampleRate);
    const auto count = static_cast<std::size_t>(note.duration * SampleRate);
    for (std::size_t i = 0; i < count && first + i < mono.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        double value = 0;
        for (const Partial &partial : partials)
            value += partial.level * std::exp(-partial.decayPerSecond * t) *
                     std::sin(2 * std::numbers::pi * note.pitch * partial.ratio * t);
        mono[first + i] += value * envelope(t, note.duration);
    }
}

// Stereo at the given place: -1 all left, 0 the middle, 1 all right (equal power).
WaveSound toStereo(const std::vector<double> &mono, double place, double peak)
{
    const double angle = (place + 1) * std::numbers::pi / 4;
    const double left = std::cos(angle) * std::numbers::sqrt2;
    const double right = std::sin(angle) * std::numbers::sqrt2;
    double loudest = 1e-9;
    for (const double value : mono)
        loudest = std::max(loudest, std::abs(value) * std::max(left, right));
    const double scale = peak * 32767 / loudest;
    WaveSound sound{SampleRate, 2, {}};
    sound.samples.reserve(mono.size() * 2);
    for (const double value : mono) {
        sound.samples.push_back(static_cast<int16_t>(std::lround(value * left * scale)));
        sound.samples.push_back(static_cast<int16_t>(std::lround(value * right * scale)));
    }
    return sound;
}

// A paddle hit: a knock at the given pitch, heard a little to one side.
WaveSound hit(double pitch, double place)
{
    constexpr double Length = 0.12;
    std::vector<double> mono(static_cast<std::size_t>(Length * SampleRate));
    addNote(mono, {pitch, 0, Length}, WoodBlock);
    return toStereo(mono, place, 0.7);
}

// The match end: G, E, C going down, the last note left to ring.
WaveSound matchEnd()
{
    constexpr double Length = 1.0;
    std::vector<double> mono(static_cast<std::size_t>(Length * SampleRate));
    addNote(mono, {783.99, 0.00, 0.26}, Chime);
    addNote(mono, {659.26, 0.22, 0.26}, Chime);
    addNote(mono, {523.25, 0.44, 0.56}, Chime);
    return toStereo(mono, 0, 0.6);
}

bool write(const std::filesystem::path &path, const WaveSound &sound)
{
    const bool written = writeWaveFile(path.string(), sound);
    std::printf("%s %s\n", written ? "wrote" : "FAILED to write", path.c_str());
    return written;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds <repository folder>\n");
        return 2;
    }
    const std::filesystem::path skins = std::filesystem::path(argv[1]) / "Skins";
    std::error_code error;
    bool ok = true;
    for (const auto &entry : std::filesystem::directory_iterator(skins, error)) {
        if (!entry.is_directory())
            continue;
        ok = write(entry.path() / "left.wav", hit(523.25, -0.4)) && ok;
        ok = write(entry.path() / "right.wav", hit(783.99, 0.4)) && ok;
        ok = write(entry.path() / "end.wav", matchEnd()) && ok;
    }
    if (error) {
        std::fprintf(stderr, "cannot list %s: %s\n", skins.c_str(), error.message().c_str());
        return 1;
    }
    return ok ? 0 : 1;
}
