/*
 * Drives a single-shot precise QTimer that it re-arms for each due time on a steady-clock
 * schedule. Switching on or changing the interval while on sets the next due time one period from
 * now. On each wake-up it re-arms if woken early; otherwise it moves the due time past any missed
 * events, tells the program-wide watcher and runs OnTimer through the error guard.
 */
#include "toolkit/core/timer.h"

#include "toolkit/core/guard.h"

#include <algorithm>

using namespace std::chrono;

namespace
{

// Shared by all timers; null until setWatcher is called.
TTimer::Watcher watcher = nullptr;

void tell(const TTimer &timer, TTimer::Event event)
{
    if (watcher)
        watcher(timer, event);
}

} // namespace

void TTimer::setWatcher(Watcher newWatcher)
{
    watcher = newWatcher;
}

TTimer::TTimer(QObject *parent) : QObject(parent)
{
    m_wakeUp.setSingleShot(true);
    m_wakeUp.setTimerType(Qt::PreciseTimer);
    connect(&m_wakeUp, &QTimer::timeout, this, &TTimer::wake);
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    tell(*this, enabled ? Event::SwitchedOn : Event::SwitchedOff);
    if (enabled) {
        m_due = Clock::now() + period();
        armForNextDue();
    } else {
        m_wakeUp.stop();
    }
    emit enabledChanged(enabled);
}

void TTimer::setInterval(int milliseconds)
{
    if (milliseconds == m_intervalMs)
        return;
    m_intervalMs = milliseconds;
    if (m_enabled) {
        m_due = Clock::now() + period();
        armForNextDue();
    }
}

microseconds TTimer::period() const
{
    return std::max<microseconds>(milliseconds(m_intervalMs), MinimumPeriod);
}

void TTimer::armForNextDue()
{
    // Rounded up so the wake-up never comes before the due time; a due time already past arms at
    // zero.
    const auto remaining = ceil<milliseconds>(m_due - Clock::now());
    m_wakeUp.start(static_cast<int>(std::max<milliseconds::rep>(remaining.count(), 0)));
}

void TTimer::wake()
{
    if (!m_enabled)
        return;
    const Clock::time_point now = Clock::now();
    if (now < m_due) { // woken a little early: wait for the rest
        armForNextDue();
        return;
    }
    // The next event is the first one on the schedule still ahead of us; the missed ones are
    // dropped.
    const auto late = duration_cast<microseconds>(now - m_due);
    // With a 15625 µs period and a wake-up 40000 µs late, 40000/15625 gives 2, so the due time
    // moves by 3 periods (46875 µs), ending 6875 µs ahead.
    m_due += period() * (late / period() + 1);
    // Armed before OnTimer runs, so a handler that switches the timer off stops this wake-up.
    armForNextDue();
    tell(*this, Event::Fired);
    if (OnTimer)
        guarded([&] { OnTimer(this); });
}
