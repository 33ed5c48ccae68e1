// Built into the benchmarks' game (bench/Kelvane): writes the times of the match ticks, the
// events of the 1 ms timer, and of its switching on and off to stderr: "on", "tick" or "off",
// the steady clock and the CPU time the process has used, both in microseconds.
// tick_intervals.awk reads them.

#include "toolkit/core/timer.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace
{

void trace(const TTimer &timer, TTimer::Event event)
{
    using namespace std::chrono;
    if (timer.Interval() != 1)
        return;
    constexpr const char *Names[] = {"on", "tick", "off"};
    // Buffered, so that the trace costs the game little; complete whenever the timer stops.
    static std::FILE *const out = fdopen(dup(STDERR_FILENO), "w");
    const auto now = duration_cast<microseconds>(TTimer::Clock::now().time_since_epoch());
    const auto cpu = static_cast<long long>(std::clock()) * 1000000 / CLOCKS_PER_SEC;
    std::fprintf(out, "%s %lld %lld\n", Names[static_cast<int>(event)],
                 static_cast<long long>(now.count()), cpu);
    if (event == TTimer::Event::SwitchedOff)
        std::fflush(out);
}

// Before main(): the timers start later.
const bool isTracing = (TTimer::setWatcher(trace), true);

} // namespace
