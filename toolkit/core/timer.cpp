#include "toolkit/core/timer.h"

#include "toolkit/core/guard.h"

#include <algorithm>
#ifdef KELVANE_TICK_TRACE
#include <cstdio>
#include <ctime>
#include <unistd.h>
#endif

using namespace std::chrono;

namespace
{

enum class Mark { On, tick, Off };

// Benchmark builds write the times of the match ticks, the events of the 1 ms timer, and of
// its switching on and off to stderr: "on", "tick" or "off", the steady clock and the CPU
// time the process has used, both in microseconds.
void trace([[maybe_unused]] const TTimer &timer, [[maybe_unused]] Mark mark)
{
#ifdef KELVANE_TICK_TRACE
    if (timer.Interval() != 1)
        return;
    constexpr const char *Names[] = {"on", "tick", "off"};
    // Buffered, so that the trace costs the game little; complete whenever the timer stops.
    static std::FILE *const out = fdopen(dup(STDERR_FILENO), "w");
    const auto now = duration_cast<microseconds>(TTimer::Clock::now().time_since_epoch());
    const auto cpu = static_cast<long long>(std::clock()) * 1000000 / CLOCKS_PER_SEC;
    std::fprintf(out, "%s %lld %lld\n", Names[static_cast<int>(mark)],
                 static_cast<long long>(now.count()), cpu);
    if (mark == Mark::Off)
        std::fflush(out);
#endif
}

} // namespace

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
    trace(*this, enabled ? Mark::On : Mark::Off);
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
    m_due += period() * (late / period() + 1);
    armForNextDue();
    trace(*this, Mark::tick);
    if (OnTimer)
        guarded([&] { OnTimer(this); });
}
