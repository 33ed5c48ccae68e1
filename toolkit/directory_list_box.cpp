#include "toolkit/directory_list_box.h"

#include "toolkit/current_directory.h"
#include "toolkit/folder_entries.h"
#include "toolkit/guard.h"

#include <QFile>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>

namespace
{

constexpr int RowHeight = 16;
constexpr int IndentPerLevel = 8;
constexpr int PathRole = Qt::UserRole;
constexpr int DepthRole = Qt::UserRole + 1;

// Rows of a fixed height, each indented by its depth in the folder tree.
class FolderRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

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
};

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget *parent)
    : QListWidget(parent), m_directory(CurrentDirectory())
{
    setItemDelegate(new FolderRowDelegate(this));
    setIconSize(QSize(14, 14));
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { Guarded([&] { enterEntry(item); }); });
    showEntries();
}

void TDirectoryListBox::setDirectory(const std::string &path)
{
    // Linux file names are case-sensitive, so only the exact text is the same folder.
    if (path.empty() || path == m_directory)
        return;
    EnterDirectory(path);
    m_directory = CurrentDirectory();
    showEntries();
}

std::string TDirectoryListBox::entryPath(const QListWidgetItem *item)
{
    return item->data(PathRole).toByteArray().toStdString();
}

void TDirectoryListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (const QListWidgetItem *item = currentItem())
            Guarded([&] { enterEntry(item); });
        return;
    }
    QListWidget::keyPressEvent(event);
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
    const QIcon openFolder = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedFolder = style()->standardIcon(QStyle::SP_DirClosedIcon);
    QListWidgetItem *current = nullptr;
    for (const FolderEntry &entry : FolderEntries(m_directory)) {
        const bool isLevel = entry.kind == FolderEntry::Kind::Level;
        // File names are bytes; they are decoded only to be shown.
        const QString text = QFile::decodeName(QByteArray::fromStdString(entry.name));
        // Filled in before it joins the list: every change to a row in the list makes the view
        // lay out all its rows again, which for a folder of many subfolders takes seconds.
        auto *item = new QListWidgetItem(isLevel ? openFolder : closedFolder, text);
        item->setData(PathRole, QByteArray::fromStdString(entry.path));
        item->setData(DepthRole, entry.depth);
        addItem(item);
        if (isLevel)
            current = item;
    }
    setCurrentItem(current);
    scrollToItem(current);
}
