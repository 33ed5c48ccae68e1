#include "toolkit/form.h"

#include "toolkit/application.h"
#include "toolkit/guard.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QVariant>

#include <cmath>

namespace {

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

} // namespace

TForm::TForm(QWidget *parent) : QWidget(parent, Qt::Window) {}

void TForm::Show()
{
    if (!isVisible())
        show();
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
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
    fontsToPixels(this);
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
    if (!event->spontaneous())
        runHandler(OnShow, this);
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
