#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvane
{

// A colour as red, green, blue.
struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

struct Level {
    int32_t step;             // the ball's step, both ways, in pixels per tick
    std::string_view caption; // the level's name as the label shows it
    Rgb colour;               // the label's font colour
};

// In the order "Difficulty" cycles through them.
inline constexpr std::array<Level, 3> Levels{{
    {5, "Easy", {0, 128, 0}},
    {8, "Medium", {255, 255, 0}},
    {12, "Hard", {255, 0, 0}},
}};

// The level that follows the one whose step is stepX. The level is read from the signed
// step, so a ball last moving left (a negative step) matches no level and the click does
// nothing.
std::optional<Level> nextLevel(int32_t stepX);

} // namespace kelvane
