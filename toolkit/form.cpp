#include "toolkit/form.h"

#include "toolkit/application.h"
#include "toolkit/guard.h"
#include "toolkit/taskbar_entry.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMargins>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVariant>
#include <QWindow>

#include <cmath>

namespace
{

// Window descriptions give font sizes in points of a 96 dpi screen; we draw them at that
// pixel size whatever the screen reports, so the layout fits on every machine.
void fontsToPixels(QWidget *widget)
{
    QFont font = widget->font();
    if (widget->testAttribute(Qt::WA_SetFont) && font.pointSizeF() > 0) {
        font.setPixelSize(static_cast<int>(std::lround(font.pointSizeF() * 96.0 / 72.0)));
        widget->setFont(font);
    }
    for (QObject *child : widget->children()) {
        if (auto *childWidget = qobject_cast<QWidget *>(child))
            fontsToPixels(childWidget);
    }
}

void runHandler(const TForm::Handler &handler, QObject *sender)
{
    if (handler)
        Guarded([&] { handler(sender); });
}

// The frame the window manager drew around the last framed window that came on the screen:
// the best guess for another window's frame before that one is first shown.
QMargins lastFrame;

} // namespace

TForm::TForm(QWidget *parent) : QWidget(parent, Qt::Window) {}

void TForm::Show()
{
    // Numbered before showing: handlers that run while the window is being shown come later.
    const quint64 request = Application ? Application->nextRequest() : 0;
    if (!isVisible())
        showWithFirstResizeAfterMapping();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    if (Application)
        Application->formBroughtToFront(this, request);
}

// Qt sends a window its first resize event before it asks for the window to be mapped. The
// event is sent here just after that request instead, so that a box the resize handler brings
// up (a skin that cannot be loaded) comes up over the window rather than on an empty screen.
void TForm::showWithFirstResizeAfterMapping()
{
    const bool firstResize = testAttribute(Qt::WA_PendingResizeEvent);
    setAttribute(Qt::WA_PendingResizeEvent, false);
    show();
    if (firstResize) {
        QResizeEvent resize(size(), QSize(-1, -1));
        QCoreApplication::sendEvent(this, &resize);
        // The window reaches the screen after whatever its handler brought to the front.
        if (Application)
            m_mappedAt = Application->nextRequest();
    }
}

void TForm::Hide()
{
    hide();
}

void TForm::Close()
{
    close();
}

void TForm::create()
{
    runHandler(OnCreate, this);
    if (property("Visible").toBool())
        Show();
}

void TForm::applyDescription()
{
    const QVariant left = property("Left");
    const QVariant top = property("Top");
    if (left.isValid() && top.isValid())
        move(left.toInt(), top.toInt());
    const QVariant width = property("Width");
    const QVariant height = property("Height");
    if (width.isValid() && height.isValid()) {
        m_outerSize = QSize(width.toInt(), height.toInt());
        fitOuterSize();
    }
    fontsToPixels(this);
}

bool TForm::isOnScreen() const
{
    return windowHandle() && windowHandle()->isExposed();
}

void TForm::fitOuterSize()
{
    // The frame is only known once the window is on the screen; until then it is guessed.
    QMargins frame = lastFrame;
    if (isOnScreen()) {
        frame = windowHandle()->frameMargins();
        m_outerSizeFitted = true; // later, the size is the user's
    }
    resize(m_outerSize.shrunkBy(frame));
}

void TForm::cameOnScreen()
{
    const QMargins frame = windowHandle()->frameMargins();
    if (!frame.isNull())
        lastFrame = frame;
    if (!m_outerSize.isEmpty() && !m_outerSizeFitted)
        fitOuterSize();
    if (Application)
        Application->formCameOnScreen(this);
}

void TForm::connectClick(QAbstractButton *button, std::function<void(QObject *)> handler)
{
    connect(button, &QAbstractButton::clicked, this,
            [button, handler = std::move(handler)] { Guarded([&] { handler(button); }); });
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    runHandler(OnResize, this);
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window coming back from the task bar is no new showing.
    if (event->spontaneous())
        return;
    if (!m_watchingExposure && windowHandle()) {
        windowHandle()->installEventFilter(this);
        m_watchingExposure = true;
    }
    if (!Application || Application->mainForm() != this)
        keepOffTaskbar(this);
    // Qt maps the window right after this event.
    if (Application)
        m_mappedAt = Application->nextRequest();
    runHandler(OnShow, this);
}

bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && isOnScreen())
        cameOnScreen();
    return QWidget::eventFilter(watched, event);
}

void TForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && Application &&
        Application->mainForm() == this) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        Application->mainFormStateChanged(change->oldState());
    }
}

void TForm::closeEvent(QCloseEvent *event)
{
    if (Application && Application->mainForm() == this) {
        event->accept();
        Application->terminate();
        return;
    }
    event->ignore();
    Hide();
}
