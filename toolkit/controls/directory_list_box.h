#pragma once

#include <QListWidget>

#include <string>

// The folder list. Its Directory is the folder it stands on, and always the process's current
// directory: changing one changes the other. A double click or Enter on an entry enters that
// folder; a single click only selects it.
class TDirectoryListBox : public QListWidget
{
    Q_OBJECT
public:
    // Stands on the folder that is current when it is made.
    explicit TDirectoryListBox(QWidget *parent = nullptr);

    const std::string &Directory() const { return m_directory; }
    // Enters the folder and makes it current, the folder the list already stands on too (its
    // entries are read again). An empty path changes nothing; a folder that cannot be entered
    // raises EInOutError and changes nothing either.
    void setDirectory(const std::string &path);

    // When the folder the list stands on has been removed and made again under the same path,
    // the process still stands in the removed one, where no file is found any more: this enters
    // the new one. Changes nothing while the process stands in the folder at that path, or when
    // no folder is there.
    void followReplacedFolder();

    // The folder an entry stands for.
    static std::string entryPath(const QListWidgetItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Assistive tools are told the entry the list stands on as the list takes the focus.
    void focusInEvent(QFocusEvent *event) override;
    // Assistive tools are told of a new current entry only while the list has the focus: Qt
    // tells them on every change, and a list refilled in a hidden window would take the reader
    // away from the window the player is in.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void enterEntry(const QListWidgetItem *item);
    void showEntries();

    std::string m_directory;
};
