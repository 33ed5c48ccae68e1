#include "toolkit/application.h"

#include "toolkit/form.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

TApplication *Application = nullptr;

namespace
{

// Centres a box on its screen whenever its size is set: a message box works out its size only
// as it is being shown, after Qt has placed it, which lands it too high.
// The frame the window manager adds is taken to be that of the program's main window.
class CentreOnScreen : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QWidget *>(watched);
        if (!box || !box->screen() ||
            (event->type() != QEvent::Show && event->type() != QEvent::Resize))
            return false;
        // A window not yet on the screen is placed by its inside; the frame goes around that.
        QSize frame = box->size();
        QPoint inside;
        if (const QWidget *main = Application ? Application->mainForm() : nullptr;
            main && main->isVisible()) {
            frame += main->frameGeometry().size() - main->size();
            inside = main->geometry().topLeft() - main->frameGeometry().topLeft();
        }
        const QPoint centre = box->screen()->geometry().center();
        box->move(centre - QPoint(frame.width() / 2, frame.height() / 2) + inside);
        return false;
    }
};

} // namespace

TApplication::TApplication(const QString &executablePath)
    : m_title(titleFromExecutable(executablePath))
{
    Application = this;
    // Only the main window's close ends the program; the others merely hide.
    QApplication::setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication()
{
    if (Application == this)
        Application = nullptr;
}

QString TApplication::titleFromExecutable(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

void TApplication::setIcon(const QIcon &icon)
{
    QApplication::setWindowIcon(icon);
}

void TApplication::formCreated(TForm *form)
{
    m_forms.append(form);
    if (m_mainForm)
        return;
    m_mainForm = form;
    form->winId(); // its native window exists from now on, still hidden
}

quint64 TApplication::nextRequest()
{
    return ++m_requests;
}

void TApplication::formBroughtToFront(TForm *form, quint64 request)
{
    // A request made inside another one (the resize handler of a window being shown) is the
    // later one and wins.
    if (request > m_frontRequest) {
        m_front = form;
        m_frontRequest = request;
    }
}

void TApplication::formCameOnScreen(TForm *form)
{
    if (!m_front || m_front == form || form->mappedAt() < m_frontRequest)
        return;
    if (m_front->isVisible() && !m_front->isMinimized()) {
        m_front->raise();
        m_front->activateWindow();
    }
}

void TApplication::mainFormStateChanged(Qt::WindowStates oldState)
{
    const bool wasMinimised = oldState.testFlag(Qt::WindowMinimized);
    if (wasMinimised == m_mainForm->isMinimized())
        return;
    if (!wasMinimised) {
        for (const QPointer<TForm> &form : std::as_const(m_forms)) {
            if (form && form != m_mainForm && form->isVisible() && !form->isMinimized()) {
                form->setWindowState(form->windowState() | Qt::WindowMinimized);
                m_minimisedWithMain.append(form);
            }
        }
        return;
    }
    for (const QPointer<TForm> &form : std::as_const(m_minimisedWithMain)) {
        if (form && form->isVisible() && form->isMinimized())
            form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    }
    m_minimisedWithMain.clear();
}

int TApplication::run()
{
    QTimer::singleShot(0, this, [this] {
        if (m_mainForm)
            m_mainForm->Show();
    });
    return QApplication::exec();
}

void TApplication::terminate()
{
    // The quit request is taken by the main event loop. Inside a box (a close request kept
    // while the end sound played, then carried out under "Game over !") it waits for the box
    // to be dismissed rather than taking the box down with it.
    if (m_openBoxes > 0) {
        m_isQuitWaiting = true;
        return;
    }
    QApplication::exit(0);
}

void TApplication::messageBox(const QString &text)
{
    presentBox(BoxKind::Message, text);
}

void TApplication::showException(const std::exception &error)
{
    presentBox(BoxKind::Error, QString::fromUtf8(error.what()) + QLatin1Char('.'));
}

void TApplication::presentBox(BoxKind kind, const QString &text)
{
    ++m_openBoxes;
    showBox(kind, text);
    --m_openBoxes;
    if (m_openBoxes == 0 && m_isQuitWaiting) {
        m_isQuitWaiting = false;
        QApplication::exit(0);
    }
}

void TApplication::showBox(BoxKind kind, const QString &text)
{
    if (m_presenter) {
        m_presenter(kind, m_title, text);
        return;
    }
    QPointer<QWidget> wasActive = QApplication::activeWindow();
    QMessageBox box(kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, m_title,
                    text, QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    CentreOnScreen centring;
    box.installEventFilter(&centring);
    box.exec();
    if (wasActive)
        wasActive->activateWindow();
}
