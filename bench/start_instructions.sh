#!/usr/bin/env bash
# Counts the instructions the game and the bare Qt window (bench/bare_window) each run from
# their start until their window is on the screen, under valgrind's callgrind, in a real X
# server (Xvfb with openbox, or KELVANE_WINDOW_MANAGER). Unlike times, the counts hardly move
# with other work on the machine, so a change to start-up can be judged against the floor from
# one run. Prints both counts, their ratio, and the functions that cost the game most.
# Usage: bench/start_instructions.sh [BUILD_FOLDER]   (relative to the repository root;
#        default: build-bench), or bench/run.sh instructions
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/measure.sh
source "$here/measure.sh"
build=$(build_folder "${1:-build-bench}")

build_to_count "$build" || exit 1

start_bench_session

# count_to_window PROGRAM TITLE_REGEX NAME: the program's instructions up to the moment its
# window is found on the screen, written to $work/NAME.out.1; prints the count. A program
# under callgrind runs some 50 times slower, so the few instructions it runs between showing
# its window and the dump weigh little.
count_to_window() {
  (cd "$root" && exec valgrind --tool=callgrind --callgrind-out-file="$work/$3.out" "$1" \
    >/dev/null 2>"$work/$3.log") &
  pid=$!
  wait_until -t 120 window_on_screen "$2" || { echo "no window from $1" >&2; return 1; }
  callgrind_control -d "$pid" >/dev/null 2>&1
  wait_until -t 30 test -s "$work/$3.out.1" || { echo "no dump from $1" >&2; return 1; }
  kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  pid=""
  callgrind_annotate "$work/$3.out.1" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }'
}

game_count=$(count_to_window "$game" '^Kelvane$' game) || exit 1
floor_count=$(count_to_window "$floor" '^Bare window$' floor) || exit 1

echo
echo "Instructions from start to the window on the screen (callgrind, Xvfb + ${KELVANE_WINDOW_MANAGER:-openbox}):"
awk -v g="$game_count" -v f="$floor_count" 'BEGIN {
  printf "  Kelvane      %8.1f M\n  bare window  %8.1f M\n  Kelvane is   x %.2f the bare window, %.1f M more\n",
    g / 1e6, f / 1e6, g / f, (g - f) / 1e6
}'
echo
echo "Where the game's go, inclusive, its 25 most costly functions:"
callgrind_annotate --inclusive=yes "$work/game.out.1" 2>/dev/null |
  awk '/PROGRAM TOTALS/ { totals = 1; next } totals && /^ *[0-9,]+ \(/ && shown < 25 { print "  " $0; shown++ }' |
  cut -c1-150
