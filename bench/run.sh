#!/usr/bin/env bash
# Benchmark of the real game in a real X server (Xvfb with openbox): the rate and regularity
# of the match ticks, CPU use in play and idle, the time to the main window, and the peak
# resident memory. Builds its own folder with the tick trace on.
# Usage: bench/run.sh [BUILD_FOLDER]   (relative to the repository root; default: build-bench)
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-build-bench}
[[ $build == /* ]] || build=$root/$build

# shellcheck source=tests/e2e/x_session.sh
source "$root/tests/e2e/x_session.sh"
# shellcheck source=tests/e2e/screen.sh
source "$root/tests/e2e/screen.sh"
# shellcheck source=bench/measure.sh
source "$here/measure.sh"

starts=5           # starts timed to the main window
play_seconds=10    # running match time to measure at least
idle_seconds=10

echo "Building $build with the tick trace ..."
"$root/scripts/build.sh" "$build" -DKELVANE_TICK_TRACE=ON -DBUILD_TESTING=OFF >/dev/null || exit 1
game=$build/Kelvane

# The game must draw on the X server, whatever platform the calling shell has chosen.
unset QT_QPA_PLATFORM
# Test machines may have no sound card: SDL's dummy driver takes the sounds as a card would,
# mixing included, so their cost is measured. SDL_AUDIODRIVER=none measures without sound.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

work=$(mktemp -d)
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  stop_x_session
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM # so that the clean-up runs

start_x_session || { echo "cannot start the X server"; exit 1; }

start_game() { # the game in the folder that holds Skins/, its stderr (the trace) kept
  (cd "$root" && exec "$game" 2>"$work/trace.log" >/dev/null) &
  game_pid=$!
}

stop_game() {
  kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  game_pid=""
}

main_on_screen() { # the main window (client 875 x 592) is mapped; sets main
  local id
  for id in $(visible_windows '^Kelvane$'); do
    [ "$(client_size "$id")" = "875 592" ] && { main=$id; return 0; }
  done
  return 1
}

# --- The time from start to the main window on the screen ----------------------------------
# Polled every 10 ms from just before the game is started; the median of several starts.
startup_times=()
for ((i = 0; i < starts; i++)); do
  main=""
  begin=$(now_ns)
  start_game
  until main_on_screen; do sleep 0.01; done
  startup_times+=("$((($(now_ns) - begin) / 1000000))")
  stop_game
done
startup_ms=$(printf '%s\n' "${startup_times[@]}" | sort -n | sed -n "$(((starts + 1) / 2))p")

# --- A session of play ----------------------------------------------------------------------
# Nobody plays, so a match lasts a few seconds until the ball leaves the field. Matches are
# started again after each "Game over !" until the timer has run for $play_seconds. The tick
# and CPU figures of play come from the trace and count only the time while the match timer
# is on: not the end sound and the box.
start_game
main=""
wait_until -t 20 main_on_screen || { echo "the main window did not come up"; exit 1; }
splash=$(wait_for_window '^Form2$' 5) && click_in "$splash" 388 100 # its OK
sleep 1

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
matches=0
while :; do
  read -r running_us _ < <(awk -f "$here/tick_intervals.awk" "$work/trace.log" | sed -n 's/^running //p')
  [ "$running_us" -ge $((play_seconds * 1000000)) ] && break
  click_in "$main" 733 52 # Start
  box=$(wait_for_window '^Kelvane$' 60 "$main") || { echo "no Game over box"; exit 1; }
  matches=$((matches + 1))
  press_key_in "$box" Return
  wait_until -t 5 window_hidden "$box"
done

# --- Idle: the main window on the screen, no match ------------------------------------------
# The sound device is let go 3 s after the last sound; idle counts from then.
sleep 4
cpu_before=$(cpu_ns "$game_pid")
wall_before=$(now_ns)
sleep "$idle_seconds"
idle_cpu_ns=$(($(cpu_ns "$game_pid") - cpu_before))
idle_wall_ns=$(($(now_ns) - wall_before))

load_after=$(cut -d' ' -f1-3 /proc/loadavg)
peak_mb=$(peak_resident_mb "$game_pid")
read -r ticks seconds rate p50 p99 late50 late99 missed play_cpu < <(tick_figures "$work/trace.log")
stop_game

# --- Report ---------------------------------------------------------------------------------
percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", 100 * a / b }'; }
verdict() { awk "BEGIN { exit !($1) }" && echo "met" || echo "MISSED"; }
idle_cpu=$(percent "$idle_cpu_ns" "$idle_wall_ns")
startup_s=$(awk -v ms="$startup_ms" 'BEGIN { printf "%.3f", ms / 1000 }')

echo
echo "Kelvane benchmark: $game under Xvfb + openbox, $(nproc) cores, SDL_AUDIODRIVER=$SDL_AUDIODRIVER"
echo "Load average before play $load_before, after idle $load_after: other work on the machine"
echo "delays ticks and start-up."
echo "Play: $matches matches started one after another (the ball leaves the field after a few"
echo "seconds when nobody plays), $ticks ticks in $seconds s of running match time; $missed"
echo "ticks missed (a tick a whole period late is dropped, never made up)."
printf '%-34s %10s   %-18s %s\n' "figure" "value" "aim" ""
printf '%-34s %10s   %-18s %s\n' "ticks per second" "$rate" "64.0 +- 0.5" \
  "$(verdict "$rate >= 63.5 && $rate <= 64.5")"
printf '%-34s %10s   %-18s\n' "tick interval p50 (ms)" "$p50" "15.625"
printf '%-34s %10s   %-18s %s\n' "tick interval p99 (ms)" "$p99" "<= 17.5" "$(verdict "$p99 <= 17.5")"
printf '%-34s %10s\n' "tick lateness p50 (ms)" "$late50"
printf '%-34s %10s\n' "tick lateness p99 (ms)" "$late99"
printf '%-34s %10s   %-18s %s\n' "CPU in play (% of one core)" "$play_cpu" "<= 3" "$(verdict "$play_cpu <= 3")"
printf '%-34s %10s   %-18s %s\n' "CPU idle (% of one core)" "$idle_cpu" "<= 0.5" "$(verdict "$idle_cpu <= 0.5")"
printf '%-34s %10s   %-18s %s\n' "start to main window (s, median)" "$startup_s" "<= 0.15" \
  "$(verdict "$startup_s <= 0.15")"
printf '%-34s %10s   %-18s %s\n' "peak resident memory (MB, VmHWM)" "$peak_mb" "<= 64" "$(verdict "$peak_mb <= 64")"
echo "starts to the main window (ms): ${startup_times[*]}"
