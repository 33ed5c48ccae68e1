# shellcheck shell=bash
# The head the end-to-end suites share, sourced by a suite's run.sh with its build folder
# argument (relative to the repository root; default: build). Sets root (the repository), build
# and game (the program under test; the suite ends when there is none), and reads the helpers
# for X sessions, the screen and the game's process. The game draws on the X server whatever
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
