#include "toolkit/core/form.h"

#include "toolkit/core/accessibility.h"
#include "toolkit/core/application.h"
#include "toolkit/core/drawn_control.h"
#include "toolkit/core/guard.h"
#include "toolkit/desktop/arrival.h"
#include "toolkit/desktop/front_method.h"
#include "toolkit/desktop/maximise_refusal.h"
#include "toolkit/desktop/taskbar_entry.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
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
        guarded([&] { handler(sender); });
}

WindowGroup *programWindows()
{
    return Application ? &Application->windows() : nullptr;
}

// Where a window is brought forward by mapping it anew, the display server is a compositor,
// which stacks a new window a while after exposing it.
ArrivalSign stackedOnArrival()
{
    return frontMethod() == FrontMethod::Raise ? ArrivalSign::Exposed
                                               : ArrivalSign::ExposedAndActive;
}

} // namespace

TForm::TForm(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // The window paints its background itself, around the pictures that hide it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    installAccessibleInterfaces();
    refuseMaximisingAndFullScreen(this);
}

void TForm::Show()
{
    WindowGroup *windows = programWindows();
    // Numbered before the showing: whatever the showing brings forward asks later.
    const quint64 request = windows ? windows->requestFront(this) : 0;
    const bool wasVisible = isVisible();
    if (!wasVisible) {
        showWithFirstResizeAfterMapping();
        // The window manager stacks this window on top when it maps it, after whatever the
        // showing brought forward: that one goes in front again, once, when the stacking of
        // this one is done.
        if (windows && !windows->isLatestRequest(request))
            onArrival(this, stackedOnArrival(), [front = QPointer<QWidget>(windows->front())] {
                const WindowGroup *windows = programWindows();
                // Unless it has gone, or another window was asked forward meanwhile.
                if (auto *form = qobject_cast<TForm *>(front);
                    form && form->isVisible() && windows && windows->front() == form)
                    form->bringToFront();
            });
    }
    if (isMinimized())
        showNormal();
    if (!windows || windows->isLatestRequest(request)) {
        if (wasVisible) {
            bringToFront();
        } else { // just mapped, so on top already
            raise();
            activateWindow();
        }
    }
}

void TForm::bringToFront()
{
    if (frontMethod() != FrontMethod::Raise) {
        // A window not on the screen yet comes on top when it gets there.
        if (!windowHandle() || !windowHandle()->isExposed())
            return;
        m_mappingAnew = true;
        hide();
        if (frontMethod() == FrontMethod::MakeAnew)
            windowHandle()->destroy(); // made again, where the window stands, by the showing
        show();
        m_mappingAnew = false;
        return;
    }
    raise();
    activateWindow();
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
    if (!Application)
        return;
    Application->formCreated(this);
    if (Application->mainForm() == this)
        connect(Application, &TApplication::eventLoopStarted, this, &TForm::Show);
}

void TForm::applyDescription()
{
    for (TDrawnControl *control : findChildren<TDrawnControl *>(Qt::FindDirectChildrenOnly))
        control->setDrawnByWindow();
    const QVariant left = property("Left");
    const QVariant top = property("Top");
    if (left.isValid() && top.isValid())
        move(left.toInt(), top.toInt());
    fontsToPixels(this);
    // Maximising could not change the size anyway; where the window manager honours the
    // hints, it offers no maximise button.
    if (minimumSize() == maximumSize() && !windowFlags().testFlag(Qt::FramelessWindowHint))
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                       Qt::WindowCloseButtonHint);
}

void TForm::connectClick(QAbstractButton *button, std::function<void(QObject *)> handler)
{
    connect(button, &QAbstractButton::clicked, this,
            [button, handler = std::move(handler)] { guarded([&] { handler(button); }); });
}

void TForm::paintEvent(QPaintEvent *event)
{
    paintWindowArea(*this, event->region());
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A window manager that maximises a window of fixed size, or makes it full-screen, all the
    // same forces a size on it that it cannot have, and it is set back at once (see
    // refuseMaximisingAndFullScreen): neither is a resize of the window.
    const bool fixedSize = minimumSize() == maximumSize();
    if (fixedSize && (event->size() != minimumSize() ||
                      (event->oldSize().isValid() && event->oldSize() != minimumSize())))
        return;
    runHandler(OnResize, this);
}

void TForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The focused control shows its focus mark from the showing on, not only once Tab has
    // been pressed: the game can be played with the keyboard alone. Qt clears the mark on
    // every showing of a window.
    setAttribute(Qt::WA_KeyboardFocusChange);
    // A window coming back from the task bar is no new showing.
    if (event->spontaneous())
        return;
    if (!Application || Application->mainForm() != this)
        keepOffTaskbar(this);
    // Nor is one coming back with the main window, or mapped anew to come to the front.
    if (const WindowGroup *windows = programWindows();
        m_mappingAnew || (windows && windows->isComingBack(this)))
        return;
    runHandler(OnShow, this);
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    // A focused button takes Return only in a dialog; the keys come here from any other. A
    // held key presses the button once.
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (auto *button = qobject_cast<QPushButton *>(focusWidget());
        isReturn && button && button->isEnabled() && button->isVisible()) {
        if (!event->isAutoRepeat())
            button->animateClick();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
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
