#!/usr/bin/env bash
# The paddle keys on other keyboard layouts: the real game in a real X server (Xvfb, openbox),
# the layout set with setxkbmap, and each key pressed by its physical place (its X key code),
# as a player on that keyboard presses it. A letter key counts by its letter where the layout
# writes Latin letters, and by its place on the US layout where it writes another script.
# Usage: tests/system/layouts/run.sh [BUILD_FOLDER]   (default: build)
# Prints one line per case and "N passed, M failed"; exits non-zero on any failure.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/system/lib/suite.sh
source "$here/../lib/suite.sh" "${1:-build}"
needs_programs /usr/bin/python3 setxkbmap

work=$(mktemp -d)
held=""

cleanup() {
  [ -n "$held" ] && physical_key up "$held"
  if game_running; then
    kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  fi
  stop_x_session
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

physical_key() { /usr/bin/python3 "$here/physical_key.py" "$@"; } # down|up KEYCODE

start_game() {
  (cd "$root" && exec "$game" >>"$work/game.log" 2>&1) &
  game_pid=$!
}

# The paddles' tops, from a screenshot: the left paddle is red, the right one blue, each looked
# for in a one pixel wide column through its middle.
blue_row() { # blue_row FILE: the first blue row of a one pixel wide picture
  local row=0 r g b
  while read -r r g b; do
    [ "$b" -gt 150 ] && [ "$r" -lt 100 ] && { echo "$row"; return 0; }
    row=$((row + 1))
  done < <(pixels_of "$1")
  return 1
}
paddle_tops() { # paddle_tops SCREENSHOT: "left right"
  local left right
  crop_in "$main" "$1" 48 24 1 500 "$1.left.png" && crop_in "$main" "$1" 640 24 1 500 "$1.right.png" &&
    left=$(first_row_of red "$1.left.png") && right=$(blue_row "$1.right.png") &&
    echo "$((24 + left)) $((24 + right))"
}

click_start() { click_in "$main" 733 52; }
click_stop() { click_in "$main" 732 84; }

# moved BEFORE AFTER: which paddle moved and which way, by more than 30 pixels:
# "left down", "left up", "right down", "right up", "none", or "both"
moved() {
  local left_before right_before left_after right_after what=()
  read -r left_before right_before <<<"$1"
  read -r left_after right_after <<<"$2"
  if [ "$left_after" -gt $((left_before + 30)) ]; then what+=("left down"); fi
  if [ "$left_after" -lt $((left_before - 30)) ]; then what+=("left up"); fi
  if [ "$right_after" -gt $((right_before + 30)) ]; then what+=("right down"); fi
  if [ "$right_after" -lt $((right_before - 30)) ]; then what+=("right up"); fi
  case ${#what[@]} in
  0) echo none ;;
  1) echo "${what[0]}" ;;
  *) echo both ;;
  esac
}

use_layout() { # use_layout LAYOUT [VARIANT]
  setxkbmap -layout "$1" ${2:+-variant "$2"} || return 1
  sleep 0.3 # the game reads the new keyboard map
}

# A match that ended before "Stop" (the ball can leave the field within a second, sooner on
# a loaded machine): its "Game over !" box is closed. The paddles stay where the match left
# them either way.
close_game_over() {
  local box
  first_window_found '^Kelvane$' "$main" || return 0
  box=$found
  activate "$box" && xdotool key Return && wait_until -t 5 window_hidden "$box"
}

# play_with_key KEYCODE: the key held from before "Start" for a fifth of a second of play,
# then "Stop"; sets tops to where the paddles then stand.
play_with_key() {
  physical_key down "$1" && held=$1
  click_start
  sleep 0.2
  click_stop
  physical_key up "$1" && held=""
  close_game_over && activate "$main" || return 1
  shoot_quickly "$work/shot.xwd" && tops=$(paddle_tops "$work/shot.xwd")
}

# One case of the table: the layout, a key held, and what moved.
case_moves() { # case_moves LAYOUT VARIANT KEYCODE EXPECTED
  local before tops result
  use_layout "$1" "$2" && activate "$main" || return 1
  shoot_quickly "$work/shot.xwd" && before=$(paddle_tops "$work/shot.xwd") || return 1
  play_with_key "$3" || return 1
  result=$(moved "$before" "$tops")
  echo "      key code $3 on $1${2:+ $2}: paddles $before -> $tops: $result"
  [ "$result" = "$4" ]
}

# A layout switched while a key is held: its release still lets the paddle go. Were Z still
# held, Q would only hold the left paddle where it is (Z steps down, Q up, in every tick).
switch_while_held() {
  local start tops during result
  use_layout us && activate "$main" || return 1
  shoot_quickly "$work/shot.xwd" && start=$(paddle_tops "$work/shot.xwd") || return 1
  physical_key down 52 && held=52 # Z on the US layout
  click_start
  sleep 0.2
  use_layout ru
  physical_key up 52 && held=""
  click_stop
  close_game_over && activate "$main" || return 1
  shoot_quickly "$work/shot.xwd" && during=$(paddle_tops "$work/shot.xwd") || return 1
  play_with_key 24 || return 1 # Q's place on the Russian layout
  result="$(moved "$start" "$during"), then $(moved "$during" "$tops")"
  echo "      paddles $start, Z let go on the Russian layout $during, then Q held $tops: $result"
  [ "$result" = "left down, then left up" ]
}


# The cases: layout, variant, the key code pressed (the US letter in that place), and what
# moves. Each layout's rows move the left paddle down and up and the right one up and down,
# so that the paddles end near where they began.
cases=(
  # Latin layouts: the letter the key writes.
  "us - 52 Z left-down" "us - 24 Q left-up" "us - 33 P right-up" "us - 46 L right-down"
  "fr - 25 W left-down" "fr - 38 A left-up" "fr - 33 P right-up" "fr - 46 L right-down"
  "fr - 52 Z none" "fr - 24 Q none"
  "de - 29 Y left-down" "de - 24 Q left-up" "de - 33 P right-up" "de - 46 L right-down"
  "de - 52 Z none"
  "us dvorak 61 / left-down" "us dvorak 53 X left-up" "us dvorak 27 R right-up"
  "us dvorak 33 P right-down" "us dvorak 24 Q none"
  # Other scripts: the US letter in the key's place.
  "ru - 52 Z left-down" "ru - 24 Q left-up" "ru - 33 P right-up" "ru - 46 L right-down"
  "gr - 52 Z left-down" "gr - 24 Q left-up"
  "il - 33 P right-up" "il - 46 L right-down"
)

if ! start_x_session openbox; then
  echo "FAIL  no X session"
  echo "0 passed, 1 failed"
  exit 1
fi
start_game
main_window_or_stop
# The splash's OK, out of the way of the field.
splash=$(wait_for_window '^Form2$' 5) && click_in "$splash" 388 100

echo "      layout, key code (the US letter in that place): what moves"
for row in "${cases[@]}"; do
  read -r layout variant keycode letter expected <<<"$row"
  [ "$variant" = - ] && variant=""
  expected=${expected//-/ }
  check "${layout}${variant:+ $variant}: the key in the US $letter place ($keycode) moves: $expected" \
    case_moves "$layout" "$variant" "$keycode" "$expected"
done
check "a layout switched while Z is held: its release lets the paddle go" switch_while_held

cases_summary
