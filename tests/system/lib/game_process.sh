# shellcheck shell=bash
# The game under test, as the end-to-end suites see it: whether it runs, how it ended, and its
# main window. Sourced after screen.sh; the suite's start_game sets game_pid.

game_pid=""
main=""

game_running() { [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; }

game_ended_with_zero() { # waits up to 10 s for the game to end; its exit code must be 0
  wait_until eval '! game_running' || return 1
  wait "$game_pid"
  local code=$?
  game_pid=""
  [ "$code" -eq 0 ]
}

# The main window is the "Kelvane" window with the main window's client size; the boxes carry
# the same title. Sets main.
main_window_found() { window_on_screen '^Kelvane$' && main=$window; }
