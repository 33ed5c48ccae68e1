#pragma once

#include <array>
#include <string>

class TImage;
class TDirectoryListBox;

// The main window's three picture controls, in the order the skin files load.
using SkinPictures = std::array<TImage *, 3>;

// Reads the three skin files of a folder afresh, in order, each into its picture. The first
// failure is raised: that picture and the later ones keep what they had.
void LoadSkin(const std::string &directory, const SkinPictures &pictures);

// Enters "./Skins/Standard" through the folder list, then loads the folder the list now stands
// on. A folder that cannot be entered raises before any picture is read.
void LoadDefaultSkin(TDirectoryListBox &folderList, const SkinPictures &pictures);
