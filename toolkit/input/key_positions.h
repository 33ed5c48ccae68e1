#pragma once

#include <array>
#include <cstdint>

// Where the letters lie on the US layout, by the X key codes of a PC keyboard (the kernel's
// key numbers plus 8, which every X server and Wayland compositor on Linux uses). A letter key
// of a layout without Latin letters counts as the US letter in its place, as the game's keys
// did on the platform it was written for.
namespace key_positions
{

struct LetterPosition {
    std::uint32_t keyCode;
    char letter;
};

inline constexpr std::array<LetterPosition, 26> UsLetters{{
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'}, {29, 'Y'}, {30, 'U'},
    {31, 'I'}, {32, 'O'}, {33, 'P'}, {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'},
    {42, 'G'}, {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'}, {52, 'Z'}, {53, 'X'},
    {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
}};

// The upper-case letter at that place on the US layout, or 0 for a key that holds none.
constexpr char usLetterAt(std::uint32_t keyCode)
{
    for (const LetterPosition &position : UsLetters) {
        if (position.keyCode == keyCode)
            return position.letter;
    }
    return 0;
}

} // namespace key_positions
