#include "skins/skin_loader.h"

#include "skins/bitmap_file.h"
#include "skins/skin_files.h"
#include "toolkit/directory_list_box.h"
#include "toolkit/picture_control.h"

void LoadSkin(const std::string &directory, const SkinPictures &pictures)
{
    for (const kelvane::SkinFile &file : kelvane::SkinFiles) {
        const QImage picture = ReadBitmapFile(kelvane::SkinFilePath(directory, file.fileName));
        pictures[static_cast<std::size_t>(file.slot)]->setPicture(picture);
    }
}

void LoadDefaultSkin(TDirectoryListBox &folderList, const SkinPictures &pictures)
{
    folderList.setDirectory(std::string(kelvane::DefaultSkinFolder));
    LoadSkin(folderList.Directory(), pictures);
}
