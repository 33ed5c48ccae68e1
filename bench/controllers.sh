#!/usr/bin/env bash
# Benchmark of the game controllers' cost: CPU in play and idle with no controller, and with
# one controller plugged in (a virtual one of SDL's making, which the benchmarks' game plugs in
# when KELVANE_VIRTUAL_CONTROLLERS says so: bench/controller_polls.cpp), in the real game under
# Xvfb with openbox. The two are measured in turns, so that other work on the machine weighs on
# both alike.
# Usage: bench/controllers.sh [BUILD_FOLDER]   (relative to the repository root; default:
# build-bench), or bench/run.sh controllers
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/measure.sh
source "$here/measure.sh"
build=$(build_folder "${1:-build-bench}")
# shellcheck source=tests/system/lib/game_process.sh
source "$root/tests/system/lib/game_process.sh"

rounds=3        # turns of each: without, then with a controller
play_seconds=8  # running match time per turn, at least
idle_seconds=8

build_bench "$build" no-window || exit 1
game=$traced_game

unset QT_QPA_PLATFORM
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


# one_turn CONTROLLERS: a game with that many virtual controllers (0 or 1); matches are started
# one after another (nobody plays, so the ball soon leaves the field) until the match timer has
# run $play_seconds, then the game stands idle. Prints "PLAY_CPU IDLE_CPU POLL_CPU", in % of
# one core: the whole game in play and idle, and the controller polls alone in play.
one_turn() {
  local trace=$work/trace-$1.log polls=$work/polls-$1.log running_us box cpu_before wall_before
  local idle_cpu_ns idle_wall_ns play_cpu poll_ns
  : >"$trace"
  (cd "$root" && KELVANE_VIRTUAL_CONTROLLERS=$1 exec "$game" 2>"$trace" >"$polls") &
  game_pid=$!
  main=""
  wait_until -t 20 main_window_found || { echo "the main window did not come up" >&2; return 1; }
  splash=$(wait_for_window '^Form2$' 5) && click_in "$splash" 388 100 # its OK
  sleep 1
  while :; do
    read -r running_us _ < <(awk -f "$here/tick_intervals.awk" "$trace" | sed -n 's/^running //p')
    [ "$running_us" -ge $((play_seconds * 1000000)) ] && break
    click_in "$main" 733 52 # Start
    box=$(wait_for_window '^Kelvane$' 60 "$main") || { echo "no Game over box" >&2; return 1; }
    press_key_in "$box" Return
    wait_until -t 5 window_hidden "$box"
  done
  sleep 1
  cpu_before=$(cpu_ns "$game_pid")
  wall_before=$(now_ns)
  sleep "$idle_seconds"
  idle_cpu_ns=$(($(cpu_ns "$game_pid") - cpu_before))
  idle_wall_ns=$(($(now_ns) - wall_before))
  kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  game_pid=""
  read -r _ _ _ _ _ _ _ _ play_cpu < <(tick_figures "$trace")
  read -r running_us _ < <(awk -f "$here/tick_intervals.awk" "$trace" | sed -n 's/^running //p')
  read -r _ _ _ poll_ns _ connected < <(tail -n 1 "$polls")
  [ "${connected:-0}" -eq "$1" ] || { echo "the game saw ${connected:-no} controllers, not $1" >&2; return 1; }
  awk -v p="$play_cpu" -v c="$idle_cpu_ns" -v w="$idle_wall_ns" -v q="$poll_ns" -v r="$running_us" \
    'BEGIN { printf "%.3f %.3f %.4f\n", p, 100 * c / w, 100 * q / 1000 / r }'
}

results=$work/results
for ((round = 1; round <= rounds; round++)); do
  for controllers in 0 1; do
    figures=$(one_turn "$controllers") || exit 1
    echo "$controllers $figures" >>"$results"
    echo "round $round, $controllers controller(s): CPU in play, idle, polls (% of one core): $figures"
  done
done

# The mean of the turns of each kind.
mean() { awk -v n="$1" -v f="$2" '$1 == n { sum += $f; count++ } END { printf "%.3f", sum / count }' "$results"; }
play_without=$(mean 0 2)
play_with=$(mean 1 2)
idle_without=$(mean 0 3)
idle_with=$(mean 1 3)
polls_without=$(mean 0 4)
polls_with=$(mean 1 4)
added=$(awk -v a="$play_with" -v b="$play_without" 'BEGIN { printf "%.3f", a - b }')
verdict() { awk "BEGIN { exit !($1) }" && echo "met" || echo "MISSED"; }

echo
echo "Game controllers: $game under Xvfb + openbox, $(nproc) cores, SDL_AUDIODRIVER=$SDL_AUDIODRIVER,"
echo "$rounds turns of each, ${play_seconds} s of running match time and ${idle_seconds} s idle per turn;"
echo "load average now $(cut -d' ' -f1-3 /proc/loadavg)."
printf '%-44s %10s %10s\n' "figure (% of one core, mean)" "none" "one"
printf '%-44s %10s %10s\n' "CPU in play" "$play_without" "$play_with"
printf '%-44s %10s %10s\n' "CPU idle" "$idle_without" "$idle_with"
printf '%-44s %10s %10s   %-8s %s\n' "CPU of the controller polls alone, in play" "$polls_without" \
  "$polls_with" "<= 0.2" "$(verdict "$polls_with <= 0.2")"
echo "The whole game's CPU in play with one controller, less that without: $added (the other work"
echo "on the machine shows in this difference; the polls' own figures are measured inside the game)."
