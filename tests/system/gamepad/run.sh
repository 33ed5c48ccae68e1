#!/usr/bin/env bash
# End-to-end test of a game controller: a pad made through the kernel's uinput device moves the
# left paddle of the real game in a real X server (Xvfb with openbox), judged from screenshots.
# The pad carries a test identity that SDL knows only from SDL_GAMECONTROLLERCONFIG, so the
# mapping from the environment is tried too. Machines without /dev/uinput (most containers)
# skip it, say why and exit with 77, which scripts/test.sh lists as skipped.
# Usage: tests/system/gamepad/run.sh [BUILD_FOLDER]   (relative to the repository root; default: build)
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/system/lib/suite.sh
source "$here/../lib/suite.sh" "${1:-build}"
pad_maker=$build/kelvane_uinput_pad

skip() {
  echo "SKIPPED: $1"
  exit 77
}
[ -e /dev/uinput ] || skip "no /dev/uinput on this machine: the kernel's uinput device makes the test pad"
[ -w /dev/uinput ] || skip "/dev/uinput is not writable for $(id -un)"
[ -x "$pad_maker" ] || { echo "no pad maker at $pad_maker"; exit 1; }

# The pad's mapping, as a player would give it: d-pad on the hat, left stick on axes 0 and 1.
export SDL_GAMECONTROLLERCONFIG="03000000091200000100000000000000,Kelvane test pad,a:b0,b:b1,dpup:h0.1,dpdown:h0.4,leftx:a0,lefty:a1,platform:Linux"
# Without a udev daemon, udev knows no joysticks; SDL then watches /dev/input itself.
[ -S /run/udev/control ] || export SDL_JOYSTICK_DISABLE_UDEV=1

work=$(mktemp -d)
game_pid=""
pad_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
  [ -n "$pad_pid" ] && { exec {pad_in}>&- 2>/dev/null; wait "$pad_pid" 2>/dev/null; }
  stop_x_session
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM # so that the clean-up runs

# The pad: commands go to its stdin through a pipe, its event node comes back on stdout.
mkfifo "$work/pad-in"
"$pad_maker" <"$work/pad-in" >"$work/pad-out" 2>"$work/pad-err" &
pad_pid=$!
exec {pad_in}>"$work/pad-in"
pad() { echo "$*" >&"$pad_in"; }
wait_until -t 5 test -s "$work/pad-out" || { cat "$work/pad-err"; echo "the pad was not made"; exit 1; }
node=$(head -1 "$work/pad-out")
wait_until -t 5 test -c "$node" || skip "the pad's event node $node does not appear here (no devtmpfs or udev)"
[ -r "$node" ] || skip "the pad's event node $node is not readable for $(id -un)"

start_x_session || { echo "cannot start the X server"; exit 1; }


# The left paddle's top edge: the first red row of the column through its middle (x 48).
left_paddle_top() {
  local row
  shoot "$work/screen.png" && crop_in "$main" "$work/screen.png" 48 24 1 500 "$work/column.png" &&
    row=$(first_row_of red "$work/column.png") && echo $((24 + row))
}

# hold_pad COMMAND SECONDS: a match running with the game in front (nobody catches the ball,
# so an earlier match may have ended: its box is closed), the pad held so long, then let go.
hold_pad() {
  local box
  for box in $(visible_windows '^Kelvane$' | grep -vx "$main"); do
    press_key_in "$box" Return && wait_until -t 5 window_hidden "$box"
  done
  click_in "$main" 733 52 # Start
  activate "$main" || return 1
  pad "$1"
  sleep "$2"
  pad "${1%% *} 0"
}

(cd "$root" && exec "$game" >"$work/game.log" 2>&1) &
game_pid=$!
main=""
wait_until -t 20 main_window_found || { echo "the main window did not come up"; exit 1; }
splash=$(wait_for_window '^Form2$' 5) && click_in "$splash" 388 100 # its OK
top_at_start=$(left_paddle_top)

dpad_down_moves_the_left_paddle() {
  hold_pad "hat 1" 0.3
  top_after_down=$(left_paddle_top) || return 1
  echo "      left paddle top: $top_at_start, after the d-pad down $top_after_down"
  [ "$top_after_down" -gt $((top_at_start + 30)) ]
}
check "the pad's d-pad down moves the left paddle down" dpad_down_moves_the_left_paddle

stick_up_moves_the_left_paddle() {
  local top_after_up
  hold_pad "stick -32768" 0.3
  top_after_up=$(left_paddle_top) || return 1
  echo "      left paddle top: after the stick up $top_after_up"
  [ "$top_after_up" -lt $((top_after_down - 30)) ]
}
check "the pad's stick up moves the left paddle up" stick_up_moves_the_left_paddle

quiet_terminal() { [ ! -s "$work/game.log" ] || { cat "$work/game.log"; false; }; }
check "the game says nothing on the terminal" quiet_terminal

cases_summary
