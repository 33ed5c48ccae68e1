# shellcheck shell=bash
# Figures of one running game process, read from /proc, and of the tick trace.

# cpu_ns PID: CPU time used so far by all threads of the process, in nanoseconds
cpu_ns() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d\n", sum }'
}

now_ns() { date +%s%N; }

# peak_resident_mb PID: the process's peak resident memory (VmHWM) in MB
peak_resident_mb() {
  awk '/^VmHWM:/ { printf "%.1f\n", $2 / 1024 }' /proc/"$1"/status
}

# tick_figures TRACE: prints "TICKS SECONDS TICKS_PER_SECOND P50_MS P99_MS LATE MISSED CPU":
# LATE counts the intervals longer than one and a half periods, MISSED the ticks that the
# running time had room for but that never came (a tick a whole period late drops one), CPU
# is the percentage of one core used while the match ran.
tick_figures() {
  local all running cpu intervals count
  all=$(awk -f "$(dirname "${BASH_SOURCE[0]}")/tick_intervals.awk" "$1")
  read -r running cpu < <(sed -n 's/^running //p' <<<"$all")
  intervals=$(grep -v '^running' <<<"$all" | sort -n)
  count=$(grep -c . <<<"$intervals")
  if [ "$count" -eq 0 ] || [ "$running" -eq 0 ]; then
    echo "0 0 0 0 0 0 0 0"
    return 1
  fi
  nth() { sed -n "$(((count * $1 + 99) / 100))p" <<<"$intervals"; } # nearest rank
  local late
  late=$(awk '$1 > 1.5 * 15625' <<<"$intervals" | grep -c .)
  awk -v n="$count" -v t="$running" -v p50="$(nth 50)" -v p99="$(nth 99)" -v late="$late" \
    -v cpu="$cpu" 'BEGIN {
    missed = int(t / 15625) - n
    printf "%d %.2f %.2f %.2f %.2f %d %d %.2f\n", n, t / 1e6, n / (t / 1e6), p50 / 1000, p99 / 1000,
      late, (missed > 0 ? missed : 0), 100 * cpu / t
  }'
}
