#!/usr/bin/env bash
# The game as a player meets it with a screen reader and the keyboard alone: the real game in a
# real X server (Xvfb, openbox), read through the accessibility bus (AT-SPI) as Orca reads it,
# and driven by key presses alone (Tab, Return) through one whole match.
# Usage: tests/system/accessibility/run.sh [BUILD_FOLDER]   (default: build)
# Prints the accessible tree of each window, one line per case and "N passed, M failed"; exits
# non-zero on any failure.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/system/lib/suite.sh
source "$here/../lib/suite.sh" "${1:-build}"
needs_programs /usr/bin/python3 /usr/libexec/at-spi-bus-launcher

unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON NO_AT_BRIDGE

work=$(mktemp -d)

# Debian's Python, which has the AT-SPI bindings (python3-pyatspi), whatever python3 is first
# on the PATH.
read_game() { /usr/bin/python3 "$here/atspi_reader.py" "$@"; }

cleanup() {
  if game_running; then
    kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  fi
  stop_x_session # ends the session bus too, and with it the accessibility bus it started
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

check() { # check NAME COMMAND...: a failed case shows the end of the game's output
  run_case "$@" || sed 's/^/      game: /' "$work/game.log" 2>/dev/null | tail -n 5
}

# A private session bus on which a screen reader has said it runs, as Orca does when it
# starts: the bus launcher (at-spi2-core) brings up the accessibility bus, and Qt's bridge joins
# it. The game itself is told nothing.
start_accessibility_bus() {
  local lines
  lines=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$lines")
  session_bus_pid=$(sed -n 2p <<<"$lines") # stop_x_session ends it
  export DBUS_SESSION_BUS_ADDRESS
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
    string:ScreenReaderEnabled variant:boolean:true >/dev/null
}

start_game() {
  (cd "$root" && exec "$game" >>"$work/game.log" 2>&1) &
  game_pid=$!
}

# --- Reading ------------------------------------------------------------------------------

print_tree() { # print_tree TITLE: every window on the screen, as assistive tools see it
  echo "      -- $1"
  read_game tree | sed 's/^/      /'
}

shows() { read_game showing "$@" >/dev/null; } # shows ROLE NAME
description_is() { [ "$(read_game element "$1" "$2")" = "$3" ]; } # ROLE NAME DESCRIPTION
focus_is() { [ "$(read_game focused)" = "$1" ]; }                  # "ROLE 'NAME'"
clock_reads() { [ "$(read_game named label 'Time:')" = "$1" ]; }

# key KEY: one key press, as the keyboard sends it, to the window that has the focus
key() { xdotool key "$1"; }

# A key, then the focus where it should be; says where it is instead.
key_moves_focus_to() {
  key "$1" && wait_until -t 5 focus_is "$2" && return 0
  echo "      after $1 the focus is on $(read_game focused), not on $2"
  return 1
}

# --- Cases --------------------------------------------------------------------------------

windows_at_start() {
  shows frame Kelvane && shows dialog Kelvane && print_tree "at start"
}

return_hides_the_splash() {
  wait_until -t 5 focus_is "push button 'OK'" && key Return &&
    wait_until -t 5 eval '[ -z "$(visible_windows "^Form2$")" ]'
}

main_window_read() {
  clock_reads "Time: 00 : 00" &&
    description_is "push button" Difficulty Easy &&
    description_is image Field "Left paddle, right paddle, ball; no match running"
}

help_by_keyboard() {
  key_moves_focus_to Tab "push button 'Stop'" &&
    key_moves_focus_to Tab "push button 'Exit'" &&
    key_moves_focus_to Tab "push button 'Difficulty'" &&
    key_moves_focus_to Tab "push button 'Help'" &&
    key Return && shows dialog "Kelvane Help" &&
    read_game named label "Control keys: Left racket: Q up, Z down. Right racket: P up, L down." \
      >/dev/null &&
    print_tree "Help open" &&
    wait_until -t 5 focus_is "push button 'OK'" && key Return &&
    wait_until -t 5 eval '[ -z "$(visible_windows "^Kelvane Help$")" ]' &&
    wait_until -t 5 focus_is "push button 'Help'"
}

settings_by_keyboard() {
  key_moves_focus_to Tab "push button 'Settings'" &&
    key Return && shows frame Settings && shows list "Select Skin" &&
    print_tree "Settings open" &&
    read_game items list "Select Skin" | sed 's/^/      item: /' &&
    [ "$(read_game items list "Select Skin" | grep -c ' - current folder$')" = 1 ] &&
    wait_until -t 5 focus_is "check box 'Sound enabled'" ||
    { echo "      the focus is on $(read_game focused)"; return 1; }
  key_moves_focus_to Tab "check box 'Reverse stereo'" &&
    key_moves_focus_to Tab "list 'Select Skin'" &&
    key_moves_focus_to Tab "push button 'OK'" &&
    key Return && wait_until -t 5 eval '[ -z "$(visible_windows "^Settings$")" ]' &&
    wait_until -t 5 focus_is "push button 'Settings'"
}

match_by_keyboard() {
  key_moves_focus_to Tab "push button 'Start'" && key Return &&
    wait_until -t 5 description_is image Field "Left paddle, right paddle, ball; match running" &&
    [ "$(read_game alert)" = "Game over !" ] && shows alert Kelvane &&
    key Return && wait_until -t 5 eval '! shows_quickly alert Kelvane' &&
    description_is image Field "Left paddle, right paddle, ball; no match running" &&
    wait_until -t 5 focus_is "push button 'Start'"
}
shows_quickly() { [ "$(read_game tree | grep -c "^$1 '$2'")" -gt 0 ]; }

exit_by_keyboard() {
  key_moves_focus_to Tab "push button 'Stop'" &&
    key_moves_focus_to Tab "push button 'Exit'" &&
    key Return && game_ended_with_zero
}

# --- The run ------------------------------------------------------------------------------

if ! start_x_session openbox || ! start_accessibility_bus; then
  echo "FAIL  no X session with an accessibility bus"
  echo "0 passed, 1 failed"
  exit 1
fi
start_game
main_window_or_stop

check "the main window is a frame named Kelvane, the splash a dialog" windows_at_start
check "the splash's OK has the focus, and Return hides the splash" return_hides_the_splash
check "the clock reads as one value, Difficulty tells its level, the field says no match runs" \
  main_window_read
check "Tab reaches Help, Return opens it, its left column reads as sentences from 'Control keys:', Return on OK hides it" \
  help_by_keyboard
check "Return opens Settings; Tab goes down the screen; the folder list is named by its caption" \
  settings_by_keyboard
check "Return on Start plays a match to its end; the alert reads 'Game over !'; Return closes it" \
  match_by_keyboard
check "Tab and Return on Exit end the game with exit code 0" exit_by_keyboard

cases_summary
