#!/usr/bin/env bash
# End-to-end tests: the real game in a real X server (Xvfb with openbox), driven with real
# mouse and key events (xdotool) and judged from window properties and screenshots.
# Usage: tests/e2e/run.sh [BUILD_FOLDER]   (relative to the repository root; default: build)
# Prints one line per case and "N passed, M failed"; exits non-zero on any failure. The
# screenshots of failed cases are kept in a folder that is printed at the end.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build}
[[ $build == /* ]] || build=$root/$build
game=$build/Kelvane
[ -x "$game" ] || { echo "no game at $game"; exit 1; }

# shellcheck source=tests/e2e/x_session.sh
source "$here/x_session.sh"
# shellcheck source=tests/e2e/screen.sh
source "$here/screen.sh"

# The game must draw on the X server, whatever platform the calling shell has chosen.
unset QT_QPA_PLATFORM
# Test machines may have no sound card: SDL's dummy driver takes the sounds as a card would.
export SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
failures=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-e2e-failures.XXXXXX")
passed=0
failed=0
game_pid=""

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  stop_x_session
  rm -rf "$work"
  rmdir "$failures" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT TERM # so that the clean-up runs

# check NAME COMMAND...: runs one case. A case keeps its screenshots in $shots; those of a
# failed case are saved, with the screen as it was at the failure.
check() {
  local name=$1
  shift
  shots=$work/case-$((passed + failed + 1))
  mkdir -p "$shots"
  if "$@"; then
    echo "PASS  $name"
    passed=$((passed + 1))
  else
    echo "FAIL  $name"
    failed=$((failed + 1))
    shoot "$shots/screen-at-failure.png"
    cp "$work/game.log" "$shots/" 2>/dev/null
    mv "$shots" "$failures/$(printf '%02d' $((passed + failed)))-${name//[^A-Za-z0-9]/_}"
  fi
}

start_game() { # start_game FOLDER: the game, with FOLDER as its working folder
  (cd "$1" && exec "$game" >>"$work/game.log" 2>&1) &
  game_pid=$!
}

game_running() { [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; }

game_ended_with_zero() { # waits up to 10 s for the game to end; its exit code must be 0
  wait_until eval '! game_running' || return 1
  wait "$game_pid"
  local code=$?
  game_pid=""
  [ "$code" -eq 0 ]
}

# The main window is the "Kelvane" window with the main window's client size; the boxes carry
# the same title.
main_window_found() {
  local id
  for id in $(visible_windows '^Kelvane$'); do
    [ "$(client_size "$id")" = "875 592" ] && { main=$id; return 0; }
  done
  return 1
}

start_x_session || { echo "cannot start the X server"; exit 1; }
echo "X server on $DISPLAY, game $game"

# --- A start in the folder that holds Skins/ ------------------------------------------------
start_game "$root"
main=""
wait_until -t 20 main_window_found
splash=$(wait_for_window '^Form2$' 5)

main_window_in_place() {
  [ -n "$main" ] && [ "$(client_size "$main")" = "875 592" ] && [ "$(outer_position "$main")" = "30 28" ]
}
check "the main window stands at 30,28 with a client of 875 x 592" main_window_in_place

splash_in_front() {
  [ -n "$splash" ] && wait_until -t 5 stands_above "$splash" "$main"
}
check "the splash window stands in front of the main window" splash_in_front

splash_ok_hides_it() { # its OK button: 344,88, 89 x 25
  [ -n "$splash" ] && click_in "$splash" 388 100 && wait_until -t 5 window_hidden "$splash"
}
check "the splash's OK hides it" splash_ok_hides_it

# The field shows the background picture at its own size from 24,32: three points of the
# screen match the picture's pixels there, and differ from the window's plain face colour.
skin_shown() {
  local picture=$shots/tlo.png screen=$shots/screen.png face point x y
  convert "$root/Skins/Standard/tlo.bmp" "$picture" && shoot "$screen" || return 1
  face=$(pixel_in "$main" "$screen" 870 580)
  for point in "176 268" "450 100" "100 420"; do
    read -r x y <<<"$point"
    local drawn wanted
    drawn=$(pixel_in "$main" "$screen" $((24 + x)) $((32 + y)))
    wanted=$(convert "$picture" -format \
      "%[fx:round(255*p{$x,$y}.r)] %[fx:round(255*p{$x,$y}.g)] %[fx:round(255*p{$x,$y}.b)]" info:)
    [ "$drawn" = "$wanted" ] && [ "$drawn" != "$face" ] || return 1
  done
}
check "the default skin is drawn in the field" skin_shown

level_label_yellow() { # Label1 at 776,160, grown to the right with its caption
  shoot "$shots/screen.png" && crop_in "$main" "$shots/screen.png" 776 158 60 18 "$shots/label.png" &&
    any_pixel_of yellow "$shots/label.png"
}
difficulty_turns_yellow() {
  ! level_label_yellow && click_in "$main" 732 164 && wait_until -t 5 level_label_yellow
}
check "Difficulty turns the level label yellow" difficulty_turns_yellow
# Back to "Easy" (Medium, Hard, Easy): the slowest ball leaves the most time for the keys.
click_in "$main" 732 164
click_in "$main" 732 164

# The left paddle's top edge: the first red row of the column through its middle (x 48).
left_paddle_top() { # left_paddle_top SCREENSHOT_FILE
  local row
  shoot "$1" && crop_in "$main" "$1" 48 24 1 500 "$1.column.png" &&
    row=$(first_row_of red "$1.column.png") && echo $((24 + row))
}

clock() { # clock FILE: the clock's minutes and seconds labels, 736,200 to 800,220
  shoot "$1.screen.png" && crop_in "$main" "$1.screen.png" 736 200 64 20 "$1"
}

top_after_z=""
# The pictures before the match, taken while nothing moves.
clock "$work/clock-before-start.png"
top_at_start=$(left_paddle_top "$work/paddle-at-start.png")
click_in "$main" 733 52 # Start

z_moves_paddle_down() {
  cp "$work"/paddle-at-start.png* "$shots/" 2>/dev/null
  [ -n "$top_at_start" ] || return 1
  hold_key_in "$main" z 0.3
  top_after_z=$(left_paddle_top "$shots/paddle-after-z.png") || return 1
  echo "      left paddle top: $top_at_start, after Z $top_after_z"
  [ "$top_after_z" -gt $((top_at_start + 30)) ]
}
check "a held Z moves the left paddle down" z_moves_paddle_down

q_moves_paddle_up() {
  local top_after_q
  [ -n "$top_after_z" ] || return 1
  hold_key_in "$main" q 0.3
  top_after_q=$(left_paddle_top "$shots/paddle-after-q.png") || return 1
  echo "      left paddle top: after Q $top_after_q"
  [ "$top_after_q" -lt $((top_after_z - 30)) ]
}
check "a held Q moves the left paddle up" q_moves_paddle_up

clock_changed() {
  clock "$shots/clock-during.png" && ! same_picture "$shots/clock-before-start.png" "$shots/clock-during.png"
}
clock_counts() {
  cp "$work/clock-before-start.png" "$shots/" && wait_until -t 3 clock_changed
}
check "the clock counts during a match" clock_counts

# Nobody catches the ball for long, so the match soon ends by itself.
game_over=""
# A message box has no icon, an error box has the red stop icon.
box_has_stop_icon() { # box_has_stop_icon BOX
  local size
  size=$(client_size "$1")
  shoot "$shots/screen.png" && crop_in "$1" "$shots/screen.png" 0 0 "${size% *}" "${size#* }" "$shots/box.png" &&
    any_pixel_of red "$shots/box.png"
}

match_ends_with_box() {
  game_over=$(wait_for_window '^Kelvane$' 30 "$main") || return 1
  ! box_has_stop_icon "$game_over" || return 1
  # Beneath the box, the ball is back home: its middle, 344,256, is white.
  [ "$(pixel_in "$main" "$shots/screen.png" 344 256)" = "255 255 255" ]
}
check "the match ends by itself with a message box titled Kelvane, the ball at home" match_ends_with_box

box_return_closes_it() {
  [ -n "$game_over" ] && press_key_in "$game_over" Return && wait_until -t 5 window_hidden "$game_over"
}
game_over_centred() { [ -n "$game_over" ] && centred_on_screen "$game_over"; }
check "the Game over box is centred on the screen" game_over_centred

check "Return closes the Game over box" box_return_closes_it

help=""
help_opens_in_place() {
  click_in "$main" 820 124 && help=$(wait_for_window '^Kelvane Help$' 5) || return 1
  local position
  position=$(outer_position "$help")
  echo "      help window at $position"
  [ "$position" = "178 207" ]
}
check "Help opens the help window at 178,207" help_opens_in_place

help_close_box_hides_it() {
  [ -n "$help" ] && request_close "$help" && wait_until -t 5 window_hidden "$help" &&
    game_running && window_visible "$main"
}
check "the help window's close box only hides it; the game goes on" help_close_box_hides_it

exit_ends_with_zero() {
  click_in "$main" 732 124 && game_ended_with_zero
}
check "Exit ends the program with exit code 0" exit_ends_with_zero

# --- A long end sound, and what the player does meanwhile -----------------------------------
# A skin whose end.wav lasts 4 s. Q held as the ball leaves the field and let go during the
# sound must not stay held; the window manager's close request during the sound is kept and
# carried out once "Game over !" is dismissed.
silent_wave() { # silent_wave FILE SECONDS: 16-bit 44100 Hz mono silence
  local bytes=$(($2 * 88200))
  le() { local i; for ((i = 0; i < $2; i++)); do printf '\\x%02x' $((($1 >> (8 * i)) & 255)); done; }
  { printf 'RIFF%bWAVEfmt %b' "$(le $((36 + bytes)) 4)" "$(le 16 4)"
    printf '%b' "$(le 1 2)$(le 1 2)$(le 44100 4)$(le 88200 4)$(le 2 2)$(le 16 2)"
    printf 'data%b' "$(le "$bytes" 4)"
    head -c "$bytes" /dev/zero; } >"$1"
}
long_skin=$work/long/Skins/Standard
mkdir -p "$long_skin" && cp "$root"/Skins/Standard/{tlo.bmp,pale1.bmp,pale2.bmp,left.wav,right.wav} "$long_skin/"
silent_wave "$long_skin/end.wav" 4
start_game "$work/long"
main=""
wait_until -t 20 main_window_found && splash=$(wait_for_window '^Form2$' 5) && click_in "$splash" 388 100

ball_home() { shoot "$shots/home.png" && [ "$(pixel_in "$main" "$shots/home.png" 344 256)" = "255 255 255" ]; }
end_sound_playing() { sleep 1 && wait_until -t 60 ball_home; } # after Start: the ball back home

key_let_go_during_end_sound_is_up() {
  local top after
  click_in "$main" 733 52 && activate "$main" && xdotool keydown q || return 1
  end_sound_playing
  xdotool keyup q
  game_over=$(wait_for_window '^Kelvane$' 10 "$main") && press_key_in "$game_over" Return &&
    wait_until -t 5 window_hidden "$game_over" || return 1
  # The next match: Z alone moves the paddle down; were Q still held, it would stay put.
  top=$(left_paddle_top "$shots/before-z.png") && click_in "$main" 733 52 && hold_key_in "$main" z 0.5 &&
    after=$(left_paddle_top "$shots/after-z.png") || return 1
  echo "      left paddle top: $top, after Z in the next match $after"
  [ "$after" -gt $((top + 30)) ]
}
check "a key let go during the end sound is up in the next match" key_let_go_during_end_sound_is_up

close_during_end_sound_kept() {
  end_sound_playing && request_close "$main" || return 1
  game_over=$(wait_for_window '^Kelvane$' 10 "$main") && sleep 0.5 && game_running &&
    press_key_in "$game_over" Return && game_ended_with_zero
}
check "a close request during the end sound ends the game after Game over, with 0" close_during_end_sound_kept

# --- A start in a folder without Skins/ -------------------------------------------------------
mkdir "$work/empty"
main=""
start_game "$work/empty"

error_box=""
error_box_found() { # a window titled "Kelvane" that is not the main window
  local id
  for id in $(visible_windows '^Kelvane$'); do
    [ "$(client_size "$id")" != "875 592" ] && { error_box=$id; return 0; }
  done
  return 1
}
error_box_shown() { wait_until -t 20 error_box_found && wait_until -t 5 box_has_stop_icon "$error_box"; }
check "without Skins/ an error box titled Kelvane, with the stop icon, appears" error_box_shown

main_beneath_error_box() { [ -n "$error_box" ] && wait_until -t 5 main_window_found && window_visible "$main"; }
check "the main window is on the screen beneath the error box" main_beneath_error_box

goes_on_after_error_box() {
  [ -n "$error_box" ] && press_key_in "$error_box" Return && wait_until -t 5 window_hidden "$error_box" &&
    wait_until -t 5 main_window_found && sleep 0.5 && game_running && window_visible "$main"
}
check "the program goes on with its main window once the error box is closed" goes_on_after_error_box

close_box_ends_with_zero() {
  [ -n "$main" ] && request_close "$main" && game_ended_with_zero
}
check "the main window's close box ends the program with exit code 0" close_box_ends_with_zero

echo "$passed passed, $failed failed"
if [ "$failed" -gt 0 ]; then
  echo "Screenshots of the failed cases: $failures"
  exit 1
fi
