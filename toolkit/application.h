#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

class QIcon;
class TForm;

enum class BoxKind { Message, Error };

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

    // The first window created becomes the main window.
    TForm *mainForm() const { return m_mainForm; }
    void formCreated(TForm *form);

    // Bringing windows to the front. The window manager stacks a window on top when it maps
    // it, which may come after a later request to bring another window to the front (the
    // main window's first resize handler runs before the main window is mapped). So the
    // window last brought to the front is brought there again when a window mapped after that
    // request comes on the screen. Requests are numbered in the order they are made.
    quint64 nextRequest();
    void formBroughtToFront(TForm *form, quint64 request);
    void formCameOnScreen(TForm *form);

    // The windows go together: minimising the main window minimises every other window on
    // the screen, and restoring it brings those back.
    void mainFormStateChanged(Qt::WindowStates oldState);

    // Creates a window into its global reference, runs its creation handler (an error there
    // is shown and creation goes on) and shows it if its description asks for that.
    template <class Form> void createForm(Form *&reference)
    {
        reference = new Form();
        reference->create();
        formCreated(reference);
    }

    // Runs the event loop; its first act is to show the main window. Returns once the quit
    // request has been taken.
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

private:
    void presentBox(BoxKind kind, const QString &text);
    void showBox(BoxKind kind, const QString &text);

    QString m_title;
    TForm *m_mainForm = nullptr;
    QList<QPointer<TForm>> m_forms;
    QList<QPointer<TForm>> m_minimisedWithMain;
    quint64 m_requests = 0;
    QPointer<TForm> m_front;
    quint64 m_frontRequest = 0;
    BoxPresenter m_presenter;
    int m_openBoxes = 0;
    bool m_isQuitWaiting = false;
};

// The application object, as every handler reaches it.
extern TApplication *Application;
