#include "skins/skin_loader.h"

#include "toolkit/directory_list_box.h"
#include "toolkit/picture_control.h"

#include <QImage>
#include <QString>

void LoadSkin(const QString &directory, const SkinPictures &pictures)
{
    static const char *const names[] = {"tlo.bmp", "pale1.bmp", "pale2.bmp"};
    for (std::size_t i = 0; i < pictures.size(); ++i)
        pictures[i]->setPicture(QImage(directory + "/" + names[i]));
}

void LoadDefaultSkin(TDirectoryListBox &folderList, const SkinPictures &pictures)
{
    folderList.setDirectory("./Skins/Standard");
    LoadSkin(folderList.Directory(), pictures);
}
