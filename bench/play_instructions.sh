#!/usr/bin/env bash
# Counts, under valgrind's callgrind in a real X server (Xvfb with openbox, or
# KELVANE_WINDOW_MANAGER), the instructions one match tick costs the game, all its threads
# counted (the repaint it causes, the sound mixing), beside what one move of the bare window's
# square costs it (bench/bare_window with "moving"), and the same for the furnished window, whose
# sound device plays silence all along, as the game's does in a match. Unlike CPU percentages, the counts hardly
# move with other work on the machine, so a change to play can be judged from one run. Prints
# both, their ratio, and the functions that cost the game most in play.
# Usage: bench/play_instructions.sh [BUILD_FOLDER]   (relative to the repository root;
#        default: build-bench), or bench/run.sh instructions
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/measure.sh
source "$here/measure.sh"
build=$(build_folder "${1:-build-bench}")

measured_seconds=2

build_to_count "$build" || exit 1

start_bench_session

# under_callgrind NAME PROGRAM [ARGUMENT]: started with the counting off, its output to
# $work/NAME.out
under_callgrind() {
  local name=$1
  shift
  (cd "$root" && exec valgrind --tool=callgrind --instr-atstart=no --compress-strings=no \
    --callgrind-out-file="$work/$name.out" "$@" >/dev/null 2>"$work/$name.log") &
  pid=$!
}

# count_while_running NAME: counts for $measured_seconds, then ends the program
count_while_running() {
  callgrind_control -i on "$pid" >/dev/null 2>&1
  sleep "$measured_seconds"
  callgrind_control -i off "$pid" >/dev/null 2>&1
  kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  pid=""
  test -s "$work/$1.out" || { echo "no count from $1" >&2; return 1; }
}

# per_call NAME FUNCTION: the instructions counted, divided by the calls of FUNCTION
per_call() {
  local total calls
  total=$(callgrind_annotate "$work/$1.out" | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1 }')
  calls=$(grep -F -A1 "cfn=$2" "$work/$1.out" | awk -F'[= ]' '/^calls=/ { sum += $2 } END { print sum + 0 }')
  [ "$calls" -gt 0 ] || { echo "no calls of $2 counted in $1" >&2; return 1; }
  echo "$total $calls"
}

# count_square_moves NAME PROGRAM TITLE_REGEX SECONDS: the program's square moving, counted
# from SECONDS after its window is on the screen; sets moves_total, the instructions, and
# moves_count
count_square_moves() {
  under_callgrind "$1" "$2" moving
  window=""
  wait_until -t 120 window_on_screen "$3" || { echo "no window from $2" >&2; return 1; }
  sleep "$4"
  count_while_running "$1" || return 1
  read -r moves_total moves_count < <(per_call "$1" 'QWidget::move(QPoint const&)')
}

# The game: the splash closed and a match started; nobody plays, and a match lasts several
# seconds under callgrind, so the count ends before the ball leaves the field.
under_callgrind game "$game"
window=""
wait_until -t 120 window_on_screen '^Kelvane$' || { echo "no main window"; exit 1; }
main=$window
splash=$(wait_for_window '^Form2$' 30) && click_in "$splash" 388 100
sleep 2
click_in "$main" 733 52 # Start
sleep 1
count_while_running game || exit 1
# A tick is counted by the rules' step, which every tick makes once: it is in a library of its
# own, so the compiler cannot fold it into its caller as it does the window's tick handler
# (whose calls were no longer seen). Its parameters are left out, so that they may change.
read -r game_total game_ticks < <(per_call game 'kelvane::playTick(') || exit 1

count_square_moves floor "$floor" '^Bare window$' 2 || exit 1
floor_total=$moves_total floor_ticks=$moves_count
# Its sound device opens after the first painting, slowly under callgrind.
count_square_moves furnished "$furnished" '^Furnished window$' 4 || exit 1
furnished_total=$moves_total furnished_ticks=$moves_count

echo
echo "Instructions per tick in play (callgrind, Xvfb + ${KELVANE_WINDOW_MANAGER:-openbox}, $measured_seconds s counted):"
awk -v gt="$game_total" -v gn="$game_ticks" -v ft="$floor_total" -v fn="$floor_ticks" \
  -v ht="$furnished_total" -v hn="$furnished_ticks" 'BEGIN {
  g = gt / gn; f = ft / fn; h = ht / hn
  printf "  Kelvane           %8.1f K   (%d ticks)\n", g / 1e3, gn
  printf "  bare window       %8.1f K   (%d moves of its square)\n", f / 1e3, fn
  printf "  furnished window  %8.1f K   (%d moves of its square)\n", h / 1e3, hn
  printf "  Kelvane is        x %.2f the bare window, x %.2f the furnished window\n", g / f, g / h
}'
echo
echo "Where the game's go in play, inclusive, its 25 most costly functions:"
callgrind_annotate --inclusive=yes "$work/game.out" 2>/dev/null |
  awk '/PROGRAM TOTALS/ { totals = 1; next } totals && /^ *[0-9,]+ \(/ && shown < 25 { print "  " $0; shown++ }' |
  cut -c1-150
