#!/usr/bin/env bash
# Counts, under valgrind's callgrind in a real X server (Xvfb with openbox, or
# KELVANE_WINDOW_MANAGER), the instructions one match tick costs the game, all its threads
# counted (the repaint it causes, the sound mixing), beside what one move of the bare window's
# square costs it (bench/bare_window with "moving"), and the same for the furnished window, whose
# sound device plays silence all along, as the game's does in a match. Unlike CPU percentages, the counts hardly
# move with other work on the machine, so a change to play can be judged from one run. Prints
# both, their ratio, and the functions that cost the game most in play.
# Usage: bench/play_instructions.sh [BUILD_FOLDER]   (relative to the repository root;
#        default: build-bench, as bench/run.sh builds it)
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
read -r game_total game_ticks < <(per_call game 'TForm1::Przesun(QObject*)') || exit 1

under_callgrind floor "$floor" moving
window=""
wait_until -t 120 window_on_screen '^Bare window$' || { echo "no bare window"; exit 1; }
sleep 2
count_while_running floor || exit 1
read -r floor_total floor_ticks < <(per_call floor 'QWidget::move(QPoint const&)') || exit 1

under_callgrind furnished "$furnished" moving
window=""
wait_until -t 120 window_on_screen '^Furnished window$' || { echo "no furnished window"; exit 1; }
sleep 4 # its sound device opens after the first painting, slowly under callgrind
count_while_running furnished || exit 1
read -r furnished_total furnished_ticks < <(per_call furnished 'QWidget::move(QPoint const&)') || exit 1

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
