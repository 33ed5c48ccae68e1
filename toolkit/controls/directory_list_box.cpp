#include "toolkit/controls/directory_list_box.h"

#include "toolkit/core/guard.h"
#include "toolkit/folders/current_directory.h"
#include "toolkit/folders/folder_entries.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

#include <sys/stat.h>

namespace
{

constexpr int RowHeight = 16;
constexpr int IndentPerLevel = 8;
constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;
constexpr int OpenRole = Qt::UserRole + 2;

// Rows of a fixed height, each indented by its depth in the folder tree, with an open folder
// for the path down to the current folder and a closed one for its subfolders.
class FolderRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = folderIcon(option->widget, index.data(OpenRole).toBool());
        option->decorationSize = option->icon.actualSize(option->decorationSize);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(size.width() + indent(index));
        size.setHeight(RowHeight);
        return size;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem indented(option);
        indented.rect.setLeft(option.rect.left() + indent(index));
        QStyledItemDelegate::paint(painter, indented, index);
    }

private:
    static int indent(const QModelIndex &index)
    {
        return index.data(DepthRole).toInt() * IndentPerLevel;
    }

    // Looked up in the icon theme when a row is first drawn or measured, not when the hidden
    // list is filled at start-up: the lookup reads the theme's index files.
    const QIcon &folderIcon(const QWidget *list, bool open) const
    {
        if (m_openFolder.isNull()) {
            const QStyle *style = list ? list->style() : QApplication::style();
            m_openFolder = style->standardIcon(QStyle::SP_DirOpenIcon);
            m_closedFolder = style->standardIcon(QStyle::SP_DirClosedIcon);
        }
        return open ? m_openFolder : m_closedFolder;
    }

    mutable QIcon m_openFolder;
    mutable QIcon m_closedFolder;
};

// What an entry is to the folder the list stands on: the folders of the path down to it (its
// parent folders), the folder itself, or one of its subfolders.
QString entryDescription(const FolderEntry &entry, const std::string &directory)
{
    if (entry.kind == FolderEntry::Kind::Subfolder)
        return QStringLiteral("subfolder");
    return entry.path == directory ? QStringLiteral("current folder")
                                   : QStringLiteral("parent folder");
}

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget *parent)
    : QListWidget(parent), m_directory(currentDirectory())
{
    setItemDelegate(new FolderRowDelegate(this));
    setIconSize(QSize(14, 14));
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { guarded([&] { enterEntry(item); }); });
    showEntries();
}

void TDirectoryListBox::setDirectory(const std::string &path)
{
    // Entered even when the text is the folder the list stands on: that folder may have been
    // removed and made again under the same path, and the process must stand in the new one,
    // where the skin check and the sounds look, not in the old one that is gone.
    if (path.empty())
        return;
    enterDirectory(path);
    m_directory = currentDirectory();
    showEntries();
}

void TDirectoryListBox::followReplacedFolder()
{
    struct stat standingIn {
    };
    struct stat atPath {
    };
    if (stat(".", &standingIn) != 0 || stat(m_directory.c_str(), &atPath) != 0)
        return;
    if (standingIn.st_dev != atPath.st_dev || standingIn.st_ino != atPath.st_ino)
        setDirectory(m_directory);
}

std::string TDirectoryListBox::entryPath(const QListWidgetItem *item)
{
    return item->data(PathRole).toByteArray().toStdString();
}

void TDirectoryListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (const QListWidgetItem *item = currentItem())
            guarded([&] { enterEntry(item); });
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::focusInEvent(QFocusEvent *event)
{
    QListWidget::focusInEvent(event);
    // Qt tells of the list itself once this event is done, and of an entry only when another
    // one becomes current: a screen reader would say "list" and not which folder is selected.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus() && currentItem()) {
                QAccessibleEvent focus(this, QAccessible::Focus);
                focus.setChild(currentRow());
                QAccessible::updateAccessibility(&focus);
            }
        },
        Qt::QueuedConnection);
}

void TDirectoryListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (hasFocus() && isVisible())
        QListWidget::currentChanged(current, previous);
    else // all of it but the list view's word to assistive tools
        QAbstractItemView::currentChanged(current, previous);
}

void TDirectoryListBox::enterEntry(const QListWidgetItem *item)
{
    // Copied first: entering the folder rebuilds the rows, item among them.
    const std::string path = entryPath(item);
    setDirectory(path);
}

void TDirectoryListBox::showEntries()
{
    clear();
    QListWidgetItem *current = nullptr;
    for (const FolderEntry &entry : FolderEntries(m_directory)) {
        const bool isLevel = entry.kind == FolderEntry::Kind::Level;
        // File names are bytes; they are decoded only to be shown.
        const QString text = QFile::decodeName(QByteArray::fromStdString(entry.name));
        // Filled in before it joins the list: every change to a row in the list makes the view
        // lay out all its rows again, which for a folder of many subfolders takes seconds.
        auto *item = new QListWidgetItem(text);
        item->setData(PathRole, QByteArray::fromStdString(entry.path));
        item->setData(DepthRole, entry.depth);
        item->setData(OpenRole, isLevel);
        // Told to assistive tools, which do not see the indentation and the folder glyphs.
        item->setData(Qt::AccessibleDescriptionRole, entryDescription(entry, m_directory));
        addItem(item);
        if (isLevel)
            current = item;
    }
    setCurrentItem(current);
    // Scrolling lays the rows out, which measures them with their icons. A hidden list (the
    // settings window's at start-up) is scrolled to its current row by Qt once it is shown.
    if (isVisible())
        scrollToItem(current);
}
