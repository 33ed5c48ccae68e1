#pragma once

#include <QListWidget>
#include <QString>

// The folder list. Its Directory is always the process's current directory.
// (Placeholder: entering folders and the entries come with the settings window.)
class TDirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TDirectoryListBox(QWidget *parent = nullptr);
    QString Directory() const;
    void setDirectory(const QString &path);
};
