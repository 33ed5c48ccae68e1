#include "toolkit/desktop/maximise_refusal.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace
{

bool isNativeWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The states that would give a window of fixed size another size than its own.
constexpr Qt::WindowStates ScreenFillingStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// A compositor that refuses the maximising says nothing: after this long the window is given
// its fixed size back.
constexpr int AnswerWaitMs = 1000;

class MaximiseRefusal : public QObject
{
public:
    explicit MaximiseRefusal(QWidget *window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        m_answerWait.setSingleShot(true);
        m_answerWait.setInterval(AnswerWaitMs);
        connect(&m_answerWait, &QTimer::timeout, this, &MaximiseRefusal::keepFixedSize);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The native window exists from the first showing on.
        if (watched == m_window && event->type() == QEvent::Show && !m_native) {
            m_native = m_window->windowHandle();
            if (m_native) {
                m_native->installEventFilter(this);
                connect(m_native, &QWindow::windowStateChanged, this, &MaximiseRefusal::stateAsked);
            }
        }
        // What the display server has done, as against what the program asked for.
        if (watched == m_native && event->type() == QEvent::WindowStateChange)
            stateSet();
        return false;
    }

private:
    bool isFixedSize() const { return m_window->minimumSize() == m_window->maximumSize(); }

    // Qt's title bar on Wayland asks for the maximising before anything else is told: from
    // then until the answer, the window may take any size the compositor sends.
    void stateAsked(Qt::WindowState state)
    {
        if (state != Qt::WindowMaximized || !isFixedSize() || !isNativeWayland() ||
            m_answerWait.isActive())
            return;
        m_native->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        m_answerWait.start();
    }

    void stateSet()
    {
        if (!isFixedSize())
            return;
        if (m_native->windowStates() & ScreenFillingStates) {
            m_answerWait.stop();
            // Once this event is done: Qt passes a request on only when it differs from the
            // state it has taken in.
            QMetaObject::invokeMethod(this, &MaximiseRefusal::takeBack, Qt::QueuedConnection);
        } else if (!m_answerWait.isActive()) {
            keepFixedSize();
        }
    }

    void takeBack()
    {
        if (m_native->windowStates() & ScreenFillingStates)
            m_native->setWindowStates(m_native->windowStates() & ~ScreenFillingStates);
    }

    void keepFixedSize()
    {
        if (m_native->maximumSize() != m_window->maximumSize())
            m_native->setMaximumSize(m_window->maximumSize());
        // A refused request leaves nothing to take back from the compositor.
        if (m_native->windowStates() & ScreenFillingStates)
            m_native->setWindowStates(m_native->windowStates() & ~ScreenFillingStates);
    }

    QWidget *m_window;
    QWindow *m_native = nullptr;
    QTimer m_answerWait;
};

} // namespace

void refuseMaximisingAndFullScreen(QWidget *window)
{
    new MaximiseRefusal(window);
}
