#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kelvane
{

// The three pictures of a skin folder, in the order they are loaded.
enum class SkinSlot { Background, LeftPaddle, RightPaddle };

struct SkinFile {
    SkinSlot slot;
    std::string_view fileName;
};

inline constexpr std::array<SkinFile, 3> SkinFiles{{
    {SkinSlot::Background, "tlo.bmp"},
    {SkinSlot::LeftPaddle, "pale1.bmp"},
    {SkinSlot::RightPaddle, "pale2.bmp"},
}};

// Where the default skin lives, resolved against the current directory when it is used.
inline constexpr std::string_view DefaultSkinFolder = "./Skins/Standard";

// The folder, "/", then the name: no separator removed, nothing normalised, so a root folder
// "/" gives "//tlo.bmp".
std::string SkinFilePath(std::string_view directory, std::string_view fileName);

// True when any of the three skin file names exists in the current directory. Anything of that
// name counts, a folder included; nothing is opened.
bool ContainsSkinFile();

} // namespace kelvane
