#!/usr/bin/env bash
# End-to-end tests in a Wayland session: the real game started as a Wayland desktop starts it
# (WAYLAND_DISPLAY set, no QT_QPA_PLATFORM), so that it runs through Xwayland; and once more
# natively (QT_QPA_PLATFORM=wayland), as a player may choose. Compositors:
#   mutter: GNOME's, Debian's default desktop; headless, judged from window properties and the
#           windows' own pictures.
#   weston: its window manager ignores requests to bring a window to the front; it runs nested
#           in an Xvfb, so the whole screen can be photographed and it takes XTEST input.
# Usage: tests/system/wayland/run.sh [BUILD_FOLDER]   (relative to the repository root; default: build)
#        KELVANE_COMPOSITORS="mutter weston" (the default) chooses the compositors to run under.
# Prints one line per case and "N passed, M failed"; exits non-zero on any failure.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/system/lib/suite.sh
source "$here/../lib/suite.sh" "${1:-build}"
# shellcheck source=tests/system/wayland/wayland_session.sh
source "$here/wayland_session.sh"
# shellcheck source=tests/system/wayland/find_picture.sh
source "$here/find_picture.sh"
needs_programs weston mutter Xwayland unshare

run_with_private_x11_folder "$0" "$@"

export XDG_SESSION_TYPE=wayland

work=$(mktemp -d)
failures=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-wayland-failures.XXXXXX")
game_pid=""
compositor=""

cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  stop_wayland_session
  rm -rf "$work"
  rmdir "$failures" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT TERM # so that the clean-up runs

# The whole screen, where the compositor can be photographed (weston inside its Xvfb).
shoot_screen() { [ -n "$outer_display" ] && DISPLAY=$outer_display shoot "$1"; }

# keep_start_screen NAME: with KELVANE_WAYLAND_SHOTS set to a folder, the start screen is kept
# there to be looked at: the whole screen where it can be photographed, else the main window's
# and the splash's own pictures.
keep_start_screen() {
  local folder=${KELVANE_WAYLAND_SHOTS:-}
  [ -n "$folder" ] || return 0
  mkdir -p "$folder"
  if [ -n "$outer_display" ]; then
    shoot_screen "$folder/$compositor-$1.png"
  else
    shoot_window "$main" "$folder/$compositor-$1-main.png"
    shoot_window "$splash" "$folder/$compositor-$1-splash.png"
  fi
}

# check NAME COMMAND...: runs one case; a failed case keeps its pictures and the game's output.
check() {
  local name="$compositor: $1"
  shift
  shots=$work/case-$((passed + failed + 1))
  mkdir -p "$shots"
  run_case "$name" "$@" || keep_failed_case "$name" shoot_screen
}

start_game() { # start_game [PLATFORM]: the game in the folder that holds Skins/
  (cd "$root" && QT_QPA_PLATFORM=${1:-} exec "$game" >>"$work/game.log" 2>&1) &
  game_pid=$!
}




# A window's own picture, whatever stands in front of it.
shoot_window() { import -window "$1" "$2" 2>/dev/null; } # shoot_window WINDOW FILE

# The splash picture's place on the screen: a strip of it where it is most varied.
splash_on_screen() { # splash_on_screen SCREENSHOT
  picture_origin "$1" "$root/resources/splash.bmp" 200 60
}

# --- Through Xwayland --------------------------------------------------------------------

main_window_in_place() {
  [ -n "$main" ] || return 1
  local position
  position=$(outer_position "$main")
  echo "      main window's outer corner at $position, client at $(client_origin "$main")"
  if [ "$compositor" = weston ]; then
    # Weston tells no program the size of its frames: 6 pixels of border and a title bar of
    # 21 above the border (27 in all), the frame's corner at 30,28.
    [ "$(client_origin "$main")" = "36 55" ]
  else
    [ "$position" = "30 28" ]
  fi
}

splash_in_front() {
  [ -n "$splash" ] || return 1
  if [ -n "$outer_display" ]; then
    # The splash's own picture is on the screen where the splash stands.
    local place
    wait_until -t 5 eval 'shoot_screen "$shots/screen.png" && place=$(splash_on_screen "$shots/screen.png")' ||
      return 1
    [ "$place" = "$(client_origin "$splash")" ]
  else
    wait_until -t 5 stands_above "$splash" "$main"
  fi
}

# Centred over the field, where its description puts it, however it was brought in front.
splash_centred_over_field() {
  [ -n "$splash" ] || return 1
  echo "      splash's client at $(client_origin "$splash")"
  [ "$(client_origin "$splash")" = "321 346" ]
}

splash_ok_hides_it() { # its OK button: 344,88, 89 x 25
  [ -n "$splash" ] && click_in "$splash" 388 100 && wait_until -t 5 window_hidden "$splash"
}

# The left paddle's top edge: the first red row of the column through its middle (x 48).
left_paddle_top() { # left_paddle_top FILE
  local row
  shoot_window "$main" "$1" && convert "$1" -crop 1x500+48+24 +repage "$1.column.png" &&
    row=$(first_row_of red "$1.column.png") && echo $((24 + row))
}

held_z_moves_paddle() {
  local before after
  before=$(left_paddle_top "$shots/before.png") || return 1
  click_in "$main" 733 52 || return 1 # Start
  hold_key_in "$main" z 0.3
  after=$(left_paddle_top "$shots/after.png") || return 1
  echo "      left paddle top: $before, after Z $after"
  [ "$after" -gt $((before + 30)) ]
}

game_over=""
match_ends_with_box() {
  game_over=$(wait_for_window '^Kelvane$' 30 "$main") || return 1
  [ -n "${KELVANE_WAYLAND_SHOTS:-}" ] && shoot_screen "$KELVANE_WAYLAND_SHOTS/$compositor-xwayland-box.png"
  echo "      box at $(outer_position "$game_over"), client $(client_size "$game_over")"
}

# Weston tells no program the size of its frames (6 pixels of border, 27 above the client) and
# hangs a window's frame from the place the program asked for, so there the box is centred by its
# own size from the frame's corner. Weston keeps to that place only when the box's X window was
# made where it is mapped: moved or sized in between, weston places it itself.
weston_frame_corner_centred() {
  local x y width height screen_width screen_height
  read -r x y < <(client_origin "$1")
  read -r width height < <(client_size "$1")
  read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
  local dx=$((2 * (x - 6) + width - screen_width)) dy=$((2 * (y - 27) + height - screen_height))
  echo "      box client at $x,$y, ${width}x$height; off centre by $((dx / 2)),$((dy / 2))"
  ((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4))
}

game_over_centred() {
  [ -n "$game_over" ] || return 1
  if [ "$compositor" = weston ]; then
    weston_frame_corner_centred "$game_over"
  else
    centred_on_screen "$game_over"
  fi
}

box_return_closes_it() {
  [ -n "$game_over" ] && press_key_in "$game_over" Return && wait_until -t 5 window_hidden "$game_over"
}

exit_ends_with_zero() { click_in "$main" 732 124 && game_ended_with_zero; }

window_exists() { [ -n "$1" ] && xwininfo -id "$1" >/dev/null 2>&1; }

# The game's windows as they stand now. Weston's window manager puts a window mapped again where
# its old frame stood, so there the game brings a window to the front by making its X window
# anew: an id found before (the splash's at start, on a busy machine) may be gone.
find_windows_again() {
  window_exists "$main" || wait_until -t 10 main_window_found
  window_exists "$splash" || splash=$(wait_for_window '^Form2$' 10)
}

# xwayland_check NAME COMMAND...: a case on the windows as they stand now.
xwayland_check() {
  find_windows_again
  check "through Xwayland: $1" "${@:2}"
}

run_through_xwayland() {
  start_game
  main=""
  splash=""
  wait_until -t 30 main_window_found
  splash=$(wait_for_window '^Form2$' 10)
  xwayland_check "the main window's frame stands at 30,28" main_window_in_place
  xwayland_check "the splash stands in front of the main window" splash_in_front
  xwayland_check "the splash stands centred over the field" splash_centred_over_field
  keep_start_screen xwayland
  xwayland_check "the splash's OK hides it" splash_ok_hides_it
  xwayland_check "a held Z moves the left paddle down in a match" held_z_moves_paddle
  xwayland_check "the match ends with a box titled Kelvane" match_ends_with_box
  xwayland_check "the Game over box is centred on the screen" game_over_centred
  xwayland_check "Return closes the box" box_return_closes_it
  xwayland_check "Exit ends the program with exit code 0" exit_ends_with_zero
}

# --- Natively: the compositor places the windows; they are found on the screen -------------
# The X server sees none of these windows: input goes to the Xvfb around weston, at the places
# found on its screen.

field=""
native_click() { # native_click X Y: a click at a place of the main window's client area
  local x y
  read -r x y <<<"$field"
  native_click_at $((x - 24 + $1)) $((y - 32 + $2))
}

# native_click_at X Y: a click at a place of the screen. Weston follows the pointer only on a
# motion after a jump, so it jumps next to the place and moves the last pixel. (A move with
# --sync would wait for a motion, which never comes when the pointer is already there.)
native_click_at() {
  DISPLAY=$outer_display xdotool mousemove $(($1 - 1)) $(($2 - 1)) sleep 0.1 \
    mousemove_relative 1 1 sleep 0.1 click 1
}

splash_place=""
native_splash_in_front() {
  wait_until -t 10 eval 'shoot_screen "$shots/screen.png" && splash_place=$(splash_on_screen "$shots/screen.png")'
}

native_splash_ok_hides_it() {
  local x y
  read -r x y <<<"$splash_place"
  [ -n "$y" ] || return 1
  native_click_at $((x + 388)) $((y + 100))
  wait_until -t 5 eval 'shoot_screen "$shots/screen.png" && ! splash_on_screen "$shots/screen.png" >/dev/null'
}

field_on_screen() { # the main window's field: the background picture at its own size
  shoot_screen "$shots/screen.png" || return 1
  local strip
  for strip in "300 100" "300 420" "560 250"; do # one of them is clear of the splash
    # shellcheck disable=SC2086 # the strip is two numbers
    field=$(picture_origin "$shots/screen.png" "$root/Skins/Standard/tlo.bmp" $strip) && return 0
  done
  return 1
}
native_field_found() { wait_until -t 10 field_on_screen && echo "      field at $field"; }

native_paddle_top() { # native_paddle_top FILE
  local x y row
  read -r x y <<<"$field"
  shoot_screen "$1" && convert "$1" -crop "1x500+$((x + 24))+$((y - 8))" +repage "$1.column.png" &&
    row=$(first_row_of red "$1.column.png") && echo "$row"
}

# Qt's own title bar draws a maximise button on the fixed-size main window: clicking it must
# leave the game running, its window at its size and place. The bar is 30 pixels high above the
# client area, the button's middle 40 pixels left of the frame's right edge, 3 pixels right of
# the client area's.
native_maximise_button_changes_nothing() {
  local before=$field x y
  read -r x y <<<"$field"
  native_click_at $((x - 24 + 875 + 3 - 40)) $((y - 32 - 15))
  sleep 2
  game_running || return 1
  field_on_screen || return 1
  echo "      field at $before, after the click at $field"
  [ "$field" = "$before" ]
}

native_held_z_moves_paddle() {
  local before after
  before=$(native_paddle_top "$shots/before.png") || return 1
  native_click 733 52 # Start
  DISPLAY=$outer_display xdotool keydown z
  sleep 0.3
  DISPLAY=$outer_display xdotool keyup z
  after=$(native_paddle_top "$shots/after.png") || return 1
  echo "      left paddle top: $before, after Z $after"
  [ "$after" -gt $((before + 30)) ]
}

native_match_ends_and_return_closes_box() {
  sleep 12 # nobody catches the ball, so the match soon ends
  shoot_screen "$shots/box.png"
  [ -n "${KELVANE_WAYLAND_SHOTS:-}" ] && cp "$shots/box.png" "$KELVANE_WAYLAND_SHOTS/$compositor-native-box.png"
  DISPLAY=$outer_display xdotool key Return
  sleep 1
  # Once the box is gone the main window takes clicks again: Difficulty turns "Easy" into
  # "Medium", which changes the label beside it.
  shoot_screen "$shots/before.png"
  native_click 732 164
  sleep 1
  shoot_screen "$shots/after.png"
  local x y
  read -r x y <<<"$field"
  ! same_picture <(convert "$shots/before.png" -crop "60x18+$((x + 752))+$((y + 126))" png:-) \
    <(convert "$shots/after.png" -crop "60x18+$((x + 752))+$((y + 126))" png:-)
}

native_exit_ends_with_zero() { native_click 732 124 && game_ended_with_zero; }

# Without an X server the game falls back to native Wayland by itself.
falls_back_to_native() {
  (cd "$root" && unset DISPLAY && exec "$game" >>"$work/game.log" 2>&1) &
  local pid=$!
  wait_until -t 20 eval 'shoot_screen "$shots/screen.png" && splash_on_screen "$shots/screen.png" >/dev/null'
  local seen=$?
  kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  wait_until -t 10 eval 'shoot_screen "$shots/after.png" && ! splash_on_screen "$shots/after.png" >/dev/null'
  return $seen
}

run_natively() {
  check "natively: without an X server the game comes up on Wayland by itself" falls_back_to_native

  start_game wayland
  check "natively: the splash is seen in front of the main window" native_splash_in_front
  keep_start_screen native
  check "natively: the main window's field is drawn" native_field_found
  check "natively: the splash's OK hides it" native_splash_ok_hides_it
  check "natively: the title bar's maximise button changes nothing" \
    native_maximise_button_changes_nothing
  check "natively: a held Z moves the left paddle down in a match" native_held_z_moves_paddle
  check "natively: the match ends; Return closes the box and the buttons work again" \
    native_match_ends_and_return_closes_box
  check "natively: Exit ends the program with exit code 0" native_exit_ends_with_zero
}

for compositor in ${KELVANE_COMPOSITORS:-mutter weston}; do
  if ! start_wayland_session "$compositor"; then
    echo "FAIL  $compositor: the compositor did not start"
    failed=$((failed + 1))
    stop_wayland_session
    continue
  fi
  echo "$compositor on $WAYLAND_DISPLAY, Xwayland on $DISPLAY, game $game"
  run_through_xwayland
  [ -n "$outer_display" ] && run_natively
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  game_pid=""
  stop_wayland_session
done

if ! cases_summary; then
  echo "Screenshots of the failed cases: $failures"
  exit 1
fi
