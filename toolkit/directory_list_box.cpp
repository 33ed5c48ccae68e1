#include "toolkit/directory_list_box.h"

#include <QDir>

TDirectoryListBox::TDirectoryListBox(QWidget *parent) : QListWidget(parent) {}

QString TDirectoryListBox::Directory() const
{
    return QDir::currentPath();
}

void TDirectoryListBox::setDirectory(const QString &path)
{
    QDir::setCurrent(path);
}
