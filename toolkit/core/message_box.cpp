#include "toolkit/core/message_box.h"

#include "toolkit/desktop/maximise_refusal.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>

#include <memory>

namespace
{

// A platform's own box is wide enough to show its title in full beside the title bar's
// buttons. Window managers draw the title in a bold font larger than the box's text, beside a
// window icon and up to four buttons.
void makeRoomForTitle(QMessageBox &box)
{
    constexpr double titleFontScale = 1.5;
    constexpr int titleBarControls = 5;
    constexpr int controlWidth = 28;
    QFont titleFont = box.font();
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * titleFontScale);
    else
        titleFont.setPixelSize(static_cast<int>(titleFont.pixelSize() * titleFontScale));
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle());
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const int room = titleWidth + titleBarControls * controlWidth;
    grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

std::unique_ptr<QMessageBox> makeBox(BoxKind kind, const QString &title, const QString &text)
{
    auto box = std::make_unique<QMessageBox>(kind == BoxKind::Error ? QMessageBox::Critical
                                                                    : QMessageBox::NoIcon,
                                             title, text, QMessageBox::Ok);
    // Texts carry file and folder names, which may hold anything, markup included: shown as
    // they are, never drawn as pictures or tables.
    box->setTextFormat(Qt::PlainText);
    makeRoomForTitle(*box);
    refuseMaximisingAndFullScreen(box.get());
    return box;
}

// A box works out its size only while it is being shown (a long text is wrapped then), so a
// twin of it, shown where nobody sees it, tells the size it will take.
QSize sizeWhenShown(BoxKind kind, const QString &title, const QString &text)
{
    const std::unique_ptr<QMessageBox> twin = makeBox(kind, title, text);
    twin->setAttribute(Qt::WA_DontShowOnScreen);
    twin->show();
    const QSize size = twin->size();
    twin->hide();
    return size;
}

// The frame the window manager will add is taken to be that of a framed window of the program
// already on the screen (the main window, as a rule); none when there is none.
QMargins framesOnScreen()
{
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->isMinimized() && window->windowHandle() &&
            !window->windowFlags().testFlag(Qt::FramelessWindowHint) &&
            window->frameGeometry() != window->geometry())
            return window->windowHandle()->frameMargins();
    }
    return {};
}

// Places the box by its size and the screen's centre. Before its native window exists, a move
// places the corner of the frame; after, the corner of the inside.
void centreOnScreen(QWidget &box, QSize size)
{
    QScreen *screen = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = framesOnScreen();
    const QSize outside = size.grownBy(frame);
    QPoint corner = screen->geometry().center() - QPoint(outside.width() / 2, outside.height() / 2);
    if (box.testAttribute(Qt::WA_WState_Created))
        corner += QPoint(frame.left(), frame.top());
    box.move(corner);
}

// Should the box still come out at another size than its twin's, it is centred again by that.
class CentreOnResize : public QObject
{
public:
    CentreOnResize(QWidget &box, QSize plannedSize) : m_plannedSize(plannedSize)
    {
        box.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Resize && box->size() != m_plannedSize) {
            m_plannedSize = box->size();
            centreOnScreen(*box, m_plannedSize);
        }
        return false;
    }

private:
    QSize m_plannedSize;
};

} // namespace

// Some window managers (weston's for Xwayland) take the place of a window from where its
// native window was made, and place it themselves when it is moved or sized before it is first
// mapped: the box is made at the size and place it is shown with, and nothing changes in
// between.
void execMessageBox(BoxKind kind, const QString &title, const QString &text)
{
    const QSize size = sizeWhenShown(kind, title, text);
    const std::unique_ptr<QMessageBox> box = makeBox(kind, title, text);
    box->setWindowModality(Qt::ApplicationModal);
    box->resize(size);
    centreOnScreen(*box, size);
    const CentreOnResize centring(*box, size);
    box->exec();
}
