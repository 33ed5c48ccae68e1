/*
 * Loads a skin folder's bitmaps into the main window's picture controls: each entry of
 * kelvane::SkinFiles gives a file name, the size it is shown at and the slot of the picture it
 * fills.
 */
#include "skins/skin_loader.h"

#include "bitmaps/bitmap_file.h"
#include "rules/skin_files.h"
#include "toolkit/controls/directory_list_box.h"
#include "toolkit/controls/image.h"

void LoadSkin(const std::string &directory, const SkinPictures &pictures)
{
    for (const kelvane::SkinFile &file : kelvane::SkinFiles) {
        const QImage picture = readBitmapFile(kelvane::SkinFilePath(directory, file.fileName),
                                              QSize(file.width, file.height));
        // The slot must be below 3, since it indexes the array unchecked. A read that throws
        // leaves this picture and the later ones untouched.
        pictures[static_cast<std::size_t>(file.slot)]->setPicture(picture);
    }
}

void LoadDefaultSkin(TDirectoryListBox &folderList, const SkinPictures &pictures)
{
    folderList.setDirectory(std::string(kelvane::DefaultSkinFolder));
    // Loads what the list now stands on.
    LoadSkin(folderList.Directory(), pictures);
}
