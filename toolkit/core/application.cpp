#include "toolkit/core/application.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QTimer>

TApplication *Application = nullptr;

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

void TApplication::formCreated(QWidget *form)
{
    m_windows.add(form);
    if (form == m_windows.mainWindow())
        form->winId(); // its native window exists from now on, still hidden
}

int TApplication::run()
{
    QTimer::singleShot(0, this, &TApplication::eventLoopStarted);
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
    execMessageBox(kind, m_title, text);
    // The window the player was in, unless it has hidden itself meanwhile (the settings window's
    // "OK" does so before its box): then the main window, where the window manager takes the
    // player and where Tab goes on.
    QWidget *back = wasActive && wasActive->isVisible() ? wasActive.data() : mainForm();
    if (back && back->isVisible())
        back->activateWindow();
}
