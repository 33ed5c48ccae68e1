#pragma once

#include "toolkit/core/message_box.h"
#include "toolkit/desktop/window_group.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>

class QIcon;

// The one application object: its title, its main window, its event loop and the two modal
// boxes. It exists before any window is created.
class TApplication : public QObject
{
    Q_OBJECT
public:
    explicit TApplication(const QString &executablePath);
    ~TApplication() override;

    // "/usr/games/PLAY.EXE" gives "Play": the file name, cut before its first full stop,
    // every character after the first in lower case.
    static QString titleFromExecutable(const QString &executablePath);
    QString title() const { return m_title; }

    // The program icon: every window's, and the task-bar entry's.
    void setIcon(const QIcon &icon);

    // The program's windows; the first window created is the main window.
    WindowGroup &windows() { return m_windows; }
    QWidget *mainForm() const { return m_windows.mainWindow(); }
    // The end of a window's creation.
    void formCreated(QWidget *form);

    // Runs the event loop; its first act is eventLoopStarted, on which the main window shows
    // itself. Returns once the quit request has been taken.
    int run();
    // The quit request: the event loop ends once the running handler has returned to it, and
    // after any box that is open has been dismissed.
    void terminate();

    // Modal boxes titled with the application title. Timers go on beneath them.
    void messageBox(const QString &text);
    void showException(const std::exception &error);

    // Tests put a recorder in place of the real boxes.
    using BoxPresenter = std::function<void(BoxKind, const QString &title, const QString &text)>;
    void setBoxPresenter(BoxPresenter presenter) { m_presenter = std::move(presenter); }

signals:
    void eventLoopStarted();

private:
    void presentBox(BoxKind kind, const QString &text);
    void showBox(BoxKind kind, const QString &text);

    QString m_title;
    WindowGroup m_windows;
    BoxPresenter m_presenter;
    int m_openBoxes = 0;
    bool m_isQuitWaiting = false;
};

// The application object, as every handler reaches it.
extern TApplication *Application;
