#!/usr/bin/env bash
# Benchmark of the real game in a real X server (Xvfb with openbox, or the window manager that
# KELVANE_WINDOW_MANAGER names), beside the floor of our stack: a bare Qt Widgets window of
# the main window's client size (bench/bare_window), built and measured in the same run; for
# play, the same window with a 17 x 17 square moving 64 times a second. Both are measured in
# alternating rounds and the medians are compared, so that other work on the machine weighs
# on both alike. Start-up and memory are also compared with a floor of what any game on our
# stack pays that shows text and plays sounds: the same window with a line of text, once it is
# painted opening SDL's game controllers and sound device (furnished_window); in play, its
# square moving as the bare window's, its sound device playing silence.
# Figures: the time and the CPU time from start to the main window on the screen, the peak
# resident memory, the CPU used idle (after a session of play, end sounds included) and in
# play, and the rate and regularity of the match ticks. Builds the benchmarks' folder and
# runs the game built there with the tick trace (bench/tick_trace.cpp).
# Usage: bench/game.sh [BUILD_FOLDER]   (relative to the repository root; default: build-bench),
# or bench/run.sh start | play.
# BENCH_ROUNDS (default 3) sets the number of rounds.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/measure.sh
source "$here/measure.sh"
build=$(build_folder "${1:-build-bench}")

rounds=${BENCH_ROUNDS:-3}
starts=3           # starts of each program timed to its window, per round
play_seconds=10    # running match time to measure at least, per round
idle_seconds=10

build_bench "$build" || exit 1
# The game that writes its match ticks to stderr.
game=$traced_game

start_bench_session

# start PROGRAM [ARGUMENT]: in the folder that holds Skins/, its stderr (the game's tick
# trace) kept
start() {
  (cd "$root" && exec "$@" 2>"$work/trace.log" >/dev/null) &
  pid=$!
}

# start_shown PROGRAM TITLE_REGEX [ARGUMENT]: started, and its window on the screen within 20 s,
# or the run ends
start_shown() {
  start "$1" "${@:3}"
  window=""
  wait_until -t 20 window_on_screen "$2" || { echo "no window from $1"; exit 1; }
}

stop() {
  kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  pid=""
}

# time_start PROGRAM TITLE_REGEX: prints "MS CPU_MS", the wall time and the process's CPU time
# from the start until the window is on the screen, polled every 10 ms
time_start() {
  local begin cpu
  window=""
  begin=$(now_ns)
  start "$1"
  until window_on_screen "$2"; do sleep 0.01; done
  cpu=$(cpu_ns "$pid")
  echo "$((($(now_ns) - begin) / 1000000)) $((cpu / 1000000))"
  stop
}

# cpu_over SECONDS: the percentage of one core the running process uses over that time
cpu_over() {
  local cpu_before wall_before
  cpu_before=$(cpu_ns "$pid")
  wall_before=$(now_ns)
  sleep "$1"
  awk -v c="$(($(cpu_ns "$pid") - cpu_before))" -v w="$(($(now_ns) - wall_before))" \
    'BEGIN { printf "%.3f\n", 100 * c / w }'
}

# play_session: the game started; matches until the match timer has run $play_seconds, then
# idle. Sets game_peak_mb, game_idle, and leaves the trace in $work/trace.log.
play_session() {
  start_shown "$game" '^Kelvane$'
  local main=$window splash box running_us
  splash=$(wait_for_window '^Form2$' 5) && click_in "$splash" 388 100 # its OK
  sleep 1
  # Nobody plays, so a match lasts a few seconds until the ball leaves the field. Matches are
  # started again after each "Game over !" until the timer has run for $play_seconds. The tick
  # and CPU figures of play come from the trace and count only the time while the match timer
  # is on: not the end sound and the box.
  while :; do
    read -r running_us _ < <(awk -f "$here/tick_intervals.awk" "$work/trace.log" | sed -n 's/^running //p')
    [ "$running_us" -ge $((play_seconds * 1000000)) ] && break
    click_in "$main" 733 52 # Start
    box=$(wait_for_window '^Kelvane$' 60 "$main") || { echo "no Game over box"; exit 1; }
    matches=$((matches + 1))
    press_key_in "$box" Return
    wait_until -t 5 window_hidden "$box"
  done
  # Idle: the main window on the screen, no match, the end sounds played. The sound device is
  # let go 3 s after the last sound; idle counts from then.
  sleep 4
  game_idle=$(cpu_over "$idle_seconds")
  game_peak_mb=$(peak_resident_mb "$pid")
  stop
}

# floor_session: the bare window on the screen, idle; then again with its square moving 64
# times a second. Sets floor_peak_mb, floor_idle and floor_play.
floor_session() {
  start_shown "$floor" '^Bare window$'
  sleep 1
  floor_idle=$(cpu_over "$idle_seconds")
  floor_peak_mb=$(peak_resident_mb "$pid")
  stop
  start_shown "$floor" '^Bare window$' moving
  sleep 1
  floor_play=$(cpu_over "$play_seconds")
  stop
}

# furnished_session: the furnished window on the screen, its sound device playing silence;
# then again with its square moving. Sets furnished_peak_mb and furnished_play.
furnished_session() {
  start_shown "$furnished" '^Furnished window$'
  sleep 2
  furnished_peak_mb=$(peak_resident_mb "$pid")
  stop
  start_shown "$furnished" '^Furnished window$' moving
  sleep 2
  furnished_play=$(cpu_over "$play_seconds")
  stop
}

game_starts=() game_start_cpus=() floor_starts=() floor_start_cpus=()
game_peaks=() floor_peaks=() game_idles=() floor_idles=() play_cpus=() floor_plays=()
furnished_starts=() furnished_peaks=() furnished_plays=()
matches=0
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for ((round = 1; round <= rounds; round++)); do
  echo "round $round of $rounds ..."
  for ((i = 0; i < starts; i++)); do
    read -r ms cpu < <(time_start "$game" '^Kelvane$')
    game_starts+=("$ms") game_start_cpus+=("$cpu")
    read -r ms cpu < <(time_start "$floor" '^Bare window$')
    floor_starts+=("$ms") floor_start_cpus+=("$cpu")
    read -r ms _ < <(time_start "$furnished" '^Furnished window$')
    furnished_starts+=("$ms")
  done
  : >"$work/trace.log"
  play_session
  cp "$work/trace.log" "$work/trace-$round.log"
  play_cpus+=("$(tick_figures "$work/trace.log" | awk '{ print $9 }')")
  game_peaks+=("$game_peak_mb") game_idles+=("$game_idle")
  floor_session
  floor_peaks+=("$floor_peak_mb") floor_idles+=("$floor_idle") floor_plays+=("$floor_play")
  furnished_session
  furnished_peaks+=("$furnished_peak_mb") furnished_plays+=("$furnished_play")
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
cat "$work"/trace-*.log >"$work/trace.log"
read -r ticks seconds rate p50 p99 late50 late99 missed _ < <(tick_figures "$work/trace.log")

# --- Report ---------------------------------------------------------------------------------
median() { printf '%s\n' "$@" | sort -g | percentile 50; }
calc() { awk "BEGIN { printf \"$1\", $2 }"; }
verdict() { awk "BEGIN { exit !($1) }" && echo "met" || echo "MISSED"; }

game_start=$(median "${game_starts[@]}") floor_start=$(median "${floor_starts[@]}")
game_start_cpu=$(median "${game_start_cpus[@]}") floor_start_cpu=$(median "${floor_start_cpus[@]}")
game_peak=$(median "${game_peaks[@]}") floor_peak=$(median "${floor_peaks[@]}")
game_idle=$(median "${game_idles[@]}") floor_idle=$(median "${floor_idles[@]}")
play=$(median "${play_cpus[@]}") floor_play=$(median "${floor_plays[@]}")
start_ratio=$(calc "%.2f" "$game_start / $floor_start")
start_cpu_ratio=$(calc "%.2f" "$game_start_cpu / ($floor_start_cpu > 0 ? $floor_start_cpu : 1)")
peak_above=$(calc "%.1f" "$game_peak - $floor_peak")
play_ratio=$(calc "%.2f" "$play / ($floor_play > 0 ? $floor_play : 1)")
furnished_start=$(median "${furnished_starts[@]}") furnished_peak=$(median "${furnished_peaks[@]}")
furnished_play=$(median "${furnished_plays[@]}")

echo
echo "Kelvane benchmark: $game beside $floor"
echo "Xvfb + ${KELVANE_WINDOW_MANAGER:-openbox}, $(nproc) cores, SDL_AUDIODRIVER=$SDL_AUDIODRIVER; $rounds rounds, medians."
echo "Load average before $load_before, after $load_after: other work on the machine delays"
echo "start-up and ticks; the ratios to the bare window, measured alongside, vary less."
echo "Play: $matches matches started one after another (the ball leaves the field after a few"
echo "seconds when nobody plays), $ticks ticks in $seconds s of running match time; $missed"
echo "ticks missed (a tick a whole period late is dropped, never made up)."
echo
printf '%-32s %9s %9s %11s   %-14s %s\n' "figure" "Kelvane" "bare" "Kelvane is" "aim" ""
printf '%-32s %9s %9s %11s   %-14s %s\n' "start to window on screen (ms)" "$game_start" \
  "$floor_start" "x $start_ratio" "<= x 1.25" "$(verdict "$start_ratio <= 1.25")"
printf '%-32s %9s %9s %11s\n' "CPU time to window (ms)" "$game_start_cpu" "$floor_start_cpu" \
  "x $start_cpu_ratio"
printf '%-32s %9s %9s %11s   %-14s %s\n' "peak resident memory (MiB)" "$game_peak" "$floor_peak" \
  "+ $peak_above" "<= + 6" "$(verdict "$peak_above <= 6")"
printf '%-32s %9s %9s %11s   %-14s %s\n' "CPU idle (% of one core)" "$game_idle" "$floor_idle" "" \
  "< 0.1" "$(verdict "$game_idle < 0.1")"
printf '%-32s %9s %9s %11s   %-14s %s\n' "CPU in play (% of one core)" "$play" "$floor_play" \
  "x $play_ratio" "<= 1.5" \
  "$(verdict "$play <= 1.5")"
printf '%-32s %9s %9s %11s   %-14s %s\n' "ticks per second" "$rate" "" "" "64.0 +- 0.5" \
  "$(verdict "$rate >= 63.5 && $rate <= 64.5")"
printf '%-32s %9s\n' "tick interval p50 (ms)" "$p50"
printf '%-32s %9s %9s %11s   %-14s %s\n' "tick interval p99 (ms)" "$p99" "" "" "<= 17.5" \
  "$(verdict "$p99 <= 17.5")"
printf '%-32s %9s\n' "tick lateness p50 (ms)" "$late50"
printf '%-32s %9s\n' "tick lateness p99 (ms)" "$late99"
echo
echo "Beside a window that also shows a line of text and opens SDL's game controllers and sound"
echo "device (furnished_window), what any game on our stack pays that shows text and plays sounds:"
printf '%-32s %9s %9s %11s\n' "figure" "Kelvane" "furnished" "Kelvane is"
printf '%-32s %9s %9s %11s\n' "start to window on screen (ms)" "$game_start" "$furnished_start" \
  "x $(calc "%.2f" "$game_start / $furnished_start")"
printf '%-32s %9s %9s %11s\n' "peak resident memory (MiB)" "$game_peak" "$furnished_peak" \
  "+ $(calc "%.1f" "$game_peak - $furnished_peak")"
printf '%-32s %9s %9s %11s\n' "CPU in play (% of one core)" "$play" "$furnished_play" \
  "x $(calc "%.2f" "$play / ($furnished_play > 0 ? $furnished_play : 1)")"
echo
echo "each round's figures, Kelvane / bare window:"
echo "  starts (ms):        ${game_starts[*]} / ${floor_starts[*]}"
echo "  CPU to window (ms): ${game_start_cpus[*]} / ${floor_start_cpus[*]}"
echo "  peak memory (MiB):  ${game_peaks[*]} / ${floor_peaks[*]}"
echo "  CPU idle (%):       ${game_idles[*]} / ${floor_idles[*]}"
echo "  CPU in play (%):    ${play_cpus[*]} / ${floor_plays[*]}"
echo "furnished window: starts (ms) ${furnished_starts[*]}; peak memory (MiB) ${furnished_peaks[*]};"
echo "  CPU in play (%) ${furnished_plays[*]}"
echo "CPU in play of the bare window: a 17 x 17 square in it moved 5 pixels 64 times a second."
