#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kelvane
{

// The three pictures of a skin folder, in the order they are loaded.
enum class SkinSlot { Background, LeftPaddle, RightPaddle };

struct SkinFile {
    SkinSlot slot;
    std::string_view fileName;
    // The size of the picture control it is shown in; the control cuts a larger picture at
    // its edges.
    int width;
    int height;
};

inline constexpr std::array<SkinFile, 3> SkinFiles{{
    {SkinSlot::Background, "tlo.bmp", 640, 480},
    {SkinSlot::LeftPaddle, "pale1.bmp", 17, 65},
    {SkinSlot::RightPaddle, "pale2.bmp", 17, 65},
}};

// A skin file larger than this is refused as it is read: it is read whole, and a picture may
// take no more than that of the game's memory. No skin comes near it: a 640 x 480 background is
// 1.2 MB at most, and a 24-bit picture of a 3840 x 2160 screen 25 MB.
inline constexpr std::int64_t LargestSkinFileBytes = 32 * 1024 * 1024;

// Where the default skin lives, resolved against the current directory when it is used.
inline constexpr std::string_view DefaultSkinFolder = "./Skins/Standard";

// The folder, "/", then the name: no separator removed, nothing normalised, so a root folder
// "/" gives "//tlo.bmp".
std::string SkinFilePath(std::string_view directory, std::string_view fileName);

// True when any of the three skin file names exists in the current directory. Anything of that
// name counts, a folder included; nothing is opened.
bool ContainsSkinFile();

} // namespace kelvane
