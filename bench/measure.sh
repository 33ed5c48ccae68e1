# shellcheck shell=bash
# Figures of one running game process, read from /proc, and of the tick trace; and the bare
# window the benchmarks measure beside the game. Sets root to the repository and brings the
# end-to-end suites' helpers for the X session and the windows on the screen.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=tests/system/lib/x_session.sh
source "$root/tests/system/lib/x_session.sh"
# shellcheck source=tests/system/lib/screen.sh
source "$root/tests/system/lib/screen.sh"

# build_folder FOLDER: the folder, taken from the repository root when relative
build_folder() {
  if [[ $1 == /* ]]; then echo "$1"; else echo "$root/$1"; fi
}

# start_bench_session: the game and the bare window drawn on a real X server (Xvfb with
# openbox, or KELVANE_WINDOW_MANAGER), whatever platform the calling shell has chosen, with
# SDL's dummy sound driver unless SDL_AUDIODRIVER names another; a work folder in work. At exit
# the program whose id is in pid is ended, and the session and the folder go.
start_bench_session() {
  unset QT_QPA_PLATFORM
  # Test machines may have no sound card: SDL's dummy driver takes the sounds as a card would,
  # mixing included, so their cost is measured. SDL_AUDIODRIVER=none measures without sound.
  export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
  work=$(mktemp -d)
  pid=""
  trap end_bench_session EXIT
  trap 'exit 130' INT TERM # so that the clean-up runs
  start_x_session "${KELVANE_WINDOW_MANAGER:-openbox}" || { echo "cannot start the X server"; exit 1; }
}

end_bench_session() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  stop_x_session
  rm -rf "$work"
}

# build_bench BUILD_FOLDER: the benchmarks' one build (RelWithDebInfo; no tests, no tools),
# configured and brought up to date. Sets game to the game as players get it, traced_game to the
# same game with the tick trace and the controllers' measure of bench/ (BUILD_FOLDER/bench/Kelvane),
# and, unless the second argument is "no-window", builds the floor of our stack,
# bench/bare_window, into BUILD_FOLDER/bare_window: floor is the bare window, furnished the same
# window with a line of text and SDL's sound device.
build_bench() {
  echo "Building $1 ..."
  "$root/scripts/build.sh" "$1" -DBUILD_TESTING=OFF -DKELVANE_BUILD_TOOLS=OFF \
    -DKELVANE_BUILD_BENCH=ON >/dev/null || return 1
  game=$1/Kelvane
  traced_game=$1/bench/Kelvane
  [ "${2:-}" = no-window ] && return 0
  cmake -S "$root/bench/bare_window" -B "$1/bare_window" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    >/dev/null && cmake --build "$1/bare_window" >/dev/null || return 1
  floor=$1/bare_window/bare_window
  furnished=$1/bare_window/furnished_window
}

# build_to_count BUILD_FOLDER: for the instruction counts under callgrind: checks for valgrind,
# then builds; the counts take the game as players get it, whose ticks write no trace
build_to_count() {
  command -v valgrind >/dev/null && command -v callgrind_control >/dev/null ||
    { echo "valgrind is needed (Debian package valgrind)"; return 1; }
  build_bench "$1"
}

# cpu_ns PID: CPU time used so far by all threads of the process, ended ones included, in
# nanoseconds; needs bench_process_cpu in $build, else counts the threads still alive only
cpu_ns() {
  if [ -x "${build:-}/bench_process_cpu" ]; then
    "$build/bench_process_cpu" "$1"
  else
    cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d\n", sum }'
  fi
}

now_ns() { date +%s%N; }

# peak_resident_mb PID: the process's peak resident memory (VmHWM) in MB
peak_resident_mb() {
  awk '/^VmHWM:/ { printf "%.1f\n", $2 / 1024 }' /proc/"$1"/status
}

# percentile P: the P-th percentile (nearest rank) of the sorted numbers on stdin
percentile() {
  local numbers count
  numbers=$(cat)
  count=$(grep -c . <<<"$numbers")
  sed -n "$(((count * $1 + 99) / 100))p" <<<"$numbers"
}

# tick_figures TRACE: prints "TICKS SECONDS TICKS_PER_SECOND P50_MS P99_MS LATENESS_P50_MS
# LATENESS_P99_MS MISSED CPU": the intervals between ticks, how late the ticks came after their
# due times, the ticks that the running time had room for but that never came, and the
# percentage of one core used while the match ran.
tick_figures() {
  local all running cpu intervals lateness count
  all=$(awk -f "$root/bench/tick_intervals.awk" "$1")
  read -r running cpu < <(sed -n 's/^running //p' <<<"$all")
  intervals=$(sed -n 's/^interval //p' <<<"$all" | sort -n)
  lateness=$(sed -n 's/^lateness //p' <<<"$all" | sort -n)
  count=$(grep -c . <<<"$intervals")
  if [ "$count" -eq 0 ] || [ "$running" -eq 0 ]; then
    echo "0 0 0 0 0 0 0 0 0"
    return 1
  fi
  awk -v n="$count" -v t="$running" -v cpu="$cpu" \
    -v p50="$(percentile 50 <<<"$intervals")" -v p99="$(percentile 99 <<<"$intervals")" \
    -v l50="$(percentile 50 <<<"$lateness")" -v l99="$(percentile 99 <<<"$lateness")" 'BEGIN {
    missed = int(t / 15625) - n
    printf "%d %.2f %.2f %.2f %.2f %.2f %.2f %d %.2f\n", n, t / 1e6, n / (t / 1e6), p50 / 1000,
      p99 / 1000, l50 / 1000, l99 / 1000, (missed > 0 ? missed : 0), 100 * cpu / t
  }'
}
