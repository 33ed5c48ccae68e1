#!/usr/bin/env bash
# How soon a paddle key moves the paddle on the screen, with a screen reader running and
# without: the real game in a real X server (Xvfb, openbox), keys pressed as a keyboard does
# (XTEST) and the paddle's column of pixels watched (key_to_paddle.py). Rounds alternate
# without and with Orca (Debian's, speaking into no synthesiser), each round a fresh session.
# Figures: the median and the 90th percentile of the delays, in milliseconds, per case.
# Usage: bench/key_delay.sh [BUILD_FOLDER]   (relative to the repository root; default:
# build-bench). BENCH_ROUNDS (default 2) rounds of each case, BENCH_MATCHES (default 10)
# matches a round, two presses a match.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-build-bench}
[[ $build == /* ]] || build=$root/$build
game=$build/Kelvane
[ -x "$game" ] || { echo "no game at $game"; exit 1; }
command -v orca >/dev/null 2>&1 || { echo "SKIP  Orca is not installed"; exit 0; }

# shellcheck source=tests/system/lib/x_session.sh
source "$root/tests/system/lib/x_session.sh"
# shellcheck source=tests/system/lib/screen.sh
source "$root/tests/system/lib/screen.sh"
# shellcheck source=tests/system/lib/game_process.sh
source "$root/tests/system/lib/game_process.sh"
# shellcheck source=tests/system/lib/screen_reader.sh
source "$root/tests/system/lib/screen_reader.sh"

unset QT_QPA_PLATFORM QT_LINUX_ACCESSIBILITY_ALWAYS_ON
export SDL_AUDIODRIVER=dummy
rounds=${BENCH_ROUNDS:-2}
matches=${BENCH_MATCHES:-10}
work=$(mktemp -d)

end_round() {
  if game_running; then kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null; fi
  game_pid=""
  stop_orca
  stop_x_session
}
trap 'end_round; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# round CASE: one session, the game in it, with Orca when CASE is "orca"; the delays go to
# $work/CASE.
round() {
  start_x_session openbox && start_session_bus_for_reader || return 1
  if [ "$1" = orca ] && ! start_orca "$work/orca-settings" "$work/orca.log"; then
    echo "Orca did not start"
    return 1
  fi
  (cd "$root" && exec "$game" >"$work/game.log" 2>&1) &
  game_pid=$!
  main=""
  wait_until -t 30 main_window_found || { echo "no game window"; return 1; }
  splash=$(wait_for_window '^Form2$' 5) && click_in "$splash" 388 100 # the splash's OK
  sleep 1
  /usr/bin/python3 "$here/key_to_paddle.py" "$main" "$matches" >>"$work/$1"
  end_round
}

figures() { # figures FILE: "median p90 (n)" of the numbers in it
  sort -n "$1" | grep -v none | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "no figures"; exit }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    p = v[int(0.9 * NR + 0.999)]
    printf "median %.1f ms, p90 %.1f ms (%d presses)\n", m, p, NR }'
}

for ((i = 1; i <= rounds; i++)); do
  for case in without orca; do
    round "$case" || { echo "round $i ($case) failed"; exit 1; }
  done
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "key to paddle move, without a screen reader: $(figures "$work/without")"
echo "key to paddle move, with Orca:               $(figures "$work/orca")"
echo "presses the paddle never answered within 1 s: $(cat "$work/without" "$work/orca" | grep -c none)"
