#!/usr/bin/env bash
# The game as a blind player meets it: the real screen reader (Orca, Debian's package) on the
# accessibility bus (AT-SPI) beside the real game in a real X server (Xvfb, openbox), driven by
# key presses alone. Orca speaks into no synthesiser: what it would say is read from its debug
# log, after each step of a keyboard-only match, the Difficulty press, the error box over
# Settings and the Help window.
# Usage: tests/system/orca/run.sh [BUILD_FOLDER]   (default: build)
# Prints what Orca said at each step, one line per case and "N passed, M failed"; exits non-zero
# on any failure. Where Orca is missing or cannot start, says so on a "SKIP" line, counts nothing
# as passed and exits with 77, which scripts/test.sh lists as skipped.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/system/lib/suite.sh
source "$here/../lib/suite.sh" "${1:-build}"
# shellcheck source=tests/system/lib/screen_reader.sh
source "$here/../lib/screen_reader.sh"
needs_programs script

unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON NO_AT_BRIDGE

skip() {
  echo "SKIP  Orca: $1"
  echo "0 passed, 0 failed, 1 skipped"
  exit 77
}
command -v orca >/dev/null 2>&1 || skip "not installed (Debian package orca)"

work=$(mktemp -d)
said=$work/orca.log

cleanup() {
  if game_running; then
    kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  fi
  stop_orca
  stop_x_session # ends the session bus too, and with it the accessibility bus
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

check() { # check NAME COMMAND...: a failed case shows what Orca said and the game's output
  run_case "$@" && return
  echo "      Orca said: $(spoken_since "$mark" | tail -n 8 | tr '\n' '|')"
  sed 's/^/      game: /' "$work/game.log" 2>/dev/null | tail -n 5
}

start_game() {
  (cd "$root" && exec "$game" >>"$work/game.log" 2>&1) &
  game_pid=$!
}

# --- What Orca says -------------------------------------------------------------------------

mark=0
# The lines Orca has spoken since line N of its log, one utterance a line.
spoken_since() {
  tail -n +$(($1 + 1)) "$said" | tr -d '\r' |
    sed -n "s/.*SPEECH OUTPUT: '\([^{]*\)' *{.*/\1/p"
}
# spoken_matches REGEX: what Orca has said since the last step, its lines joined by "|", matches.
spoken_matches() { spoken_since "$mark" | tr '\n' '|' | grep -qE "$1"; }
# says REGEX: Orca says a line matching it within 10 s of the last step.
says() { wait_until -t 10 spoken_matches "$1"; }
# says_in_order REGEX...: Orca says lines matching them, in this order, since the last step.
says_in_order() {
  local pattern
  pattern=$(printf '%s.*' "$@")
  wait_until -t 10 spoken_matches "$pattern"
}

# step KEY...: the next step of the player, keys pressed one after the other to the window with
# the focus; what Orca says from here on counts for the step.
step() {
  mark=$(wc -l <"$said")
  local key
  for key in "$@"; do
    xdotool key "$key"
    sleep 0.4 # as a player presses them, each one heard
  done
}

# --- Cases --------------------------------------------------------------------------------

splash_read() {
  says_in_order "Kelvane dialog Splash screen. Q Z against P L" "OK push button"
}

into_the_main_window() { step Return && says_in_order "Kelvane frame" "Start push button"; }

difficulty_tells_its_level() {
  step Tab Tab Tab && says_in_order "Difficulty push button" "\\|Easy"
}

difficulty_press_says_the_new_level() {
  step Return && says "Medium" && step space && says "Hard" && step Return && says "Easy"
}

help_read_in_order() {
  step Tab Return &&
    says "Kelvane Help dialog Control keys: Left racket: Q up, Z down. Right racket: P up, L down. .*Create subfolder.* If you develop cool looking" &&
    says "OK push button" && step Return && says "Help push button"
}

folder_list_says_its_folder() {
  step Tab Return && says_in_order "Settings frame" "Sound enabled check box" &&
    step Tab Tab && says_in_order "Select Skin" "Standard" "current folder"
}

error_box_read_and_left() {
  step Home Return && says_in_order "(^|\\|)/\\|" "current folder" &&
    step Tab && says "OK push button" &&
    step Return && says_in_order "alert Kelvane" "Folder doesn't contain a skin" &&
    step Return && says "Settings push button"
}

match_by_keyboard() {
  # Tab goes round from "Settings", the last button, to "Start".
  step Tab && says "Start push button" && step Return &&
    wait_until -t 30 spoken_matches "Game over !" &&
    step Return && says "Start push button"
}

exit_by_keyboard() {
  step Tab Tab && says "Exit push button" && step Return && game_ended_with_zero
}

# Qt's accessibility bridge prints on the terminal when an element the reader asks about is not
# where its parent says (as the folder list's were), and when the reader has not answered a key
# within 100 ms (on a busy machine): neither may reach the player's terminal. How late the
# reader answers is measured by the key-to-paddle benchmark.
nothing_printed_on_the_terminal() {
  ! grep -E "QAccessible|QSpi|Fix my children" "$work/game.log"
}

# --- The run ------------------------------------------------------------------------------

if ! start_x_session openbox || ! start_session_bus_for_reader; then
  echo "FAIL  no X session with a session bus"
  echo "0 passed, 1 failed"
  exit 1
fi
if ! start_orca "$work/orca" "$said"; then
  skip "did not start within 30 s: $(tail -n 3 "$work/orca/orca.out" "$said" 2>/dev/null | tr -d '\r' | tr '\n' ' ')"
fi
echo "Orca $(orca --version 2>/dev/null) on $DISPLAY, game $game"
start_game
main_window_or_stop

check "Orca reads the splash with the words on its picture, then its OK" splash_read
check "Return hides the splash; Orca reads the main window and Start" into_the_main_window
check "Tab to Difficulty: Orca reads the button and its level" difficulty_tells_its_level
check "Return and Space on Difficulty: Orca says each new level" difficulty_press_says_the_new_level
check "Help: Orca reads it from 'Control keys:', the left column before the right" help_read_in_order
check "Settings: Orca reads the folder list with its selected folder" folder_list_says_its_folder
check "OK on '/': Orca reads the error box, and after it the control with the focus" \
  error_box_read_and_left
check "Return on Start: a match to its end, 'Game over !' read, then Start" match_by_keyboard
check "Exit by the keyboard ends the game with exit code 0" exit_by_keyboard
check "the game printed nothing about accessibility on its terminal" nothing_printed_on_the_terminal

cases_summary
