# shellcheck shell=bash
# The head the end-to-end suites share, sourced by a suite's run.sh with its build folder
# argument (relative to the repository root; default: build). Sets root (the repository), build
# and game (the program under test; the suite ends when there is none), and reads the helpers
# for X sessions, the screen and the game's process, and the counting of cases (cases.sh). The game draws on the X server whatever
# platform the calling shell has chosen, and plays its sounds into SDL's dummy driver, which
# takes them as a card would: test machines may have no sound card.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
build=${1:-build}
[[ $build == /* ]] || build=$root/$build
game=$build/Kelvane
[ -x "$game" ] || {
  echo "no game at $game"
  exit 1
}

# shellcheck source=tests/system/lib/x_session.sh
source "$root/tests/system/lib/x_session.sh"
# shellcheck source=tests/system/lib/screen.sh
source "$root/tests/system/lib/screen.sh"
# shellcheck source=tests/system/lib/game_process.sh
source "$root/tests/system/lib/game_process.sh"

unset QT_QPA_PLATFORM
export SDL_AUDIODRIVER=dummy

# shellcheck source=tests/system/lib/cases.sh
source "$root/tests/system/lib/cases.sh"

# main_window_or_stop: waits up to 30 s for the game's main window (sets main); without one the
# suite stops there, failed, with the game's output.
main_window_or_stop() {
  wait_until -t 30 main_window_found && return 0
  fail "the game did not start"
  cat "$work/game.log" 2>/dev/null
  cases_summary
  exit 1
}

# keep_failed_case NAME SHOOT: after a failed case, keeps the screen as it was (SHOOT FILE
# photographs it) and the game's output with the case's own pictures ($shots), in $failures.
keep_failed_case() {
  "$2" "$shots/screen-at-failure.png"
  cp "$work/game.log" "$shots/" 2>/dev/null
  mv "$shots" "$failures/$(printf '%02d' $((passed + failed)))-${1//[^A-Za-z0-9]/_}"
}
