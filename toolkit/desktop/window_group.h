#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>

// The program's windows as one group. The first window added is the main window. Minimising
// it takes every other visible window off the screen with it, and restoring it brings them
// back stacked as they were. Window managers do that by themselves only for some windows
// (mutter offers a window kept off the task bar no minimise at all, and several put a window
// coming back behind the active one), so the group does it itself.
class WindowGroup : public QObject
{
    Q_OBJECT
public:
    WindowGroup();
    void add(QWidget *window);
    QWidget *mainWindow() const { return m_windows.isEmpty() ? nullptr : m_windows.first(); }

    // True while the window comes back with the main window: that is no new showing.
    bool isComingBack(const QWidget *window) const { return window == m_comingBack; }

    // Requests to bring a window to the front, numbered in the order they are made. The
    // window of the latest request stays in front until the user or a later request brings
    // another one forward.
    quint64 requestFront(QWidget *window);
    bool isLatestRequest(quint64 request) const { return request == m_requests; }
    QWidget *front() const { return m_front; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void noteStacking();
    void leaveWithMainWindow();
    void comeBackWithMainWindow();
    void restack();
    void lookAtRestacking();

    QList<QPointer<QWidget>> m_windows;
    // The visible windows, bottom to top, when the focus last moved, and once more a moment
    // later: a window manager may hand the focus to a new window before it stacks it on top
    // (kwin does, at times).
    QList<QPointer<QWidget>> m_stackedAtLastFocus;
    QTimer m_noteAgain;
    static constexpr std::chrono::milliseconds NoteAgainAfter{150};
    // The windows that left with the main window, the main window among them, bottom to top.
    QList<QPointer<QWidget>> m_stackedWhenLeaving;
    QPointer<QWidget> m_comingBack;
    // Those that came back, to be stacked again once all of them are on the screen.
    QList<QPointer<QWidget>> m_stackedComingBack;
    int m_stillArriving = 0;
    // Those that were restacked, watched until the window manager has stacked them.
    QList<QPointer<QWidget>> m_restacked;
    QTimer m_restackWatch;
    int m_restackLooks = 0;
    static constexpr std::chrono::milliseconds RestackLookInterval{20};
    static constexpr int RestackLooks = 50;
    quint64 m_requests = 0;
    QPointer<QWidget> m_front;
};
