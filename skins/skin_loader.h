#pragma once

#include <array>

class TImage;
class TDirectoryListBox;

// The main window's three picture controls, in the order the skin files load.
using SkinPictures = std::array<TImage *, 3>;

// Loads the three skin files of a folder into the pictures; raises the first failure.
void LoadSkin(const class QString &directory, const SkinPictures &pictures);
// Enters "./Skins/Standard" through the folder list, then loads it.
void LoadDefaultSkin(TDirectoryListBox &folderList, const SkinPictures &pictures);
