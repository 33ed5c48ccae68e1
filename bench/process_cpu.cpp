// Prints the CPU time a running process has used so far, in nanoseconds, every thread counted,
// those that have ended too. /proc lists only the threads still alive, so a short-lived thread
// would take its time with it.
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PID\n", argv[0]);
        return 2;
    }
    clockid_t clock{};
    timespec used{};
    if (clock_getcpuclockid(static_cast<pid_t>(std::atoi(argv[1])), &clock) != 0 ||
        clock_gettime(clock, &used) != 0) {
        std::puts("0");
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(used.tv_sec) * 1000000000LL + used.tv_nsec);
    return 0;
}
