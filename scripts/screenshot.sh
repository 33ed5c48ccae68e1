#!/usr/bin/env bash
# Takes docs/screenshot.png from the real game: started under Xvfb with openbox in the folder
# that holds Skins/, the splash dismissed, a match running for a moment.
# Usage: scripts/screenshot.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -x "$build/Kelvane" ] || scripts/build.sh "$build"

work=$(mktemp -d -t kelvane-screenshot.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$work/display")
# Openbox runs its start-up command once it manages windows; a window mapped before that may
# never be managed.
openbox --sm-disable --startup "touch $work/wm-ready" > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "$work/wm-ready" ] && break; sleep 0.1; done

SDL_AUDIODRIVER=dummy "$build/Kelvane" > /dev/null 2>&1 &
pids+=($!)
main=$(xdotool search --sync --onlyvisible --name '^Kelvane$' | head -n 1)
splash=$(xdotool search --sync --onlyvisible --name '^Form2$' | head -n 1)
sleep 0.5
# The splash's "OK" sits at its lower right.
xdotool mousemove --window "$splash" 400 100 click 1
# "Start", then both players move a little while the ball crosses the field.
xdotool mousemove --window "$main" 733 52 click 1
# The ball leaves the field after about a second: the picture is taken half-way.
xdotool keydown --window "$main" z
sleep 0.3
xdotool keyup --window "$main" z keydown --window "$main" p
sleep 0.2
xdotool keyup --window "$main" p
import -window "$main" -frame docs/screenshot.png
echo "wrote docs/screenshot.png"
