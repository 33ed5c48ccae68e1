#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

// A window timer. It never fires more often than 64 times a second, the floor of the system
// clock the game's speeds were tuned on: a 1 ms timer ticks every 15.625 ms. Events are due on
// a steady schedule, so the rate does not drift; one that comes late is delivered once, and
// the ones missed meanwhile are dropped rather than made up in a burst.
class TTimer : public QObject
{
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::microseconds MinimumPeriod{15625};

    explicit TTimer(QObject *parent = nullptr);

    bool Enabled() const { return m_enabled; }
    // Switching on starts a fresh interval; switching off drops the part that has run.
    // Setting the value it already has changes nothing.
    void setEnabled(bool enabled);

    int Interval() const { return m_intervalMs; }
    void setInterval(int milliseconds);

    // The time between two events: the interval, but never less than the floor.
    std::chrono::microseconds period() const;

    std::function<void(QObject *sender)> OnTimer;

    // What the timers do, told to one watcher for the whole program (the benchmarks record the
    // match ticks with it); none unless set. Set it before the first timer runs.
    enum class Event { SwitchedOn, Fired, SwitchedOff };
    using Watcher = void (*)(const TTimer &timer, Event event);
    static void setWatcher(Watcher watcher);

signals:
    // The timer was switched on or off.
    void enabledChanged(bool enabled);

private:
    void wake();
    void armForNextDue();

    QTimer m_wakeUp;
    bool m_enabled = false;
    int m_intervalMs = 1000;
    Clock::time_point m_due;
};
