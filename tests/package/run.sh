#!/usr/bin/env bash
# The Debian package, end to end: builds it from the given build folder, checks what it
# declares and holds, unpacks it into a temporary root and starts the installed game there the
# way its desktop launcher does, in a real X server. The game must show the default skin in
# its field, and no error box.
# Usage: tests/package/run.sh <build folder>
set -uo pipefail

if (($# != 1)); then
  echo "usage: $0 <build folder>" >&2
  exit 2
fi
repository=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd) || exit 2

work=$(mktemp -d -t kelvane-package.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
pass() {
  echo "ok     $1"
  passed=$((passed + 1))
}
fail() {
  echo "FAILED $1: $2"
  failed=$((failed + 1))
}
finish() {
  echo "$passed passed, $failed failed"
  ((failed == 0))
  exit
}

# Polls a command until it succeeds; gives up after the given number of seconds.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.2
  done
}

desktop_key() { sed -n "s/^$1=//p" "$launcher" | head -n 1; }

# --- The package ---------------------------------------------------------------------------
cmake --build "$build" >/dev/null || {
  fail "package built" "the build folder does not build"
  finish
}
if ! (cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1); then
  fail "package built" "cpack failed: $(tail -n 3 "$work/cpack.log")"
  finish
fi
package=$(find "$work/package" -maxdepth 1 -name 'kelvane_*.deb' | head -n 1)
if [ -z "$package" ]; then
  fail "package built" "no kelvane_*.deb in $work/package"
  finish
fi
pass "package built: $(basename "$package")"

depends=$(dpkg-deb -f "$package" Depends)
missing=()
for needed in libqt6widgets6 libsdl2-mixer-2.0-0 fonts-liberation; do
  grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || missing+=("$needed")
done
if ((${#missing[@]})); then
  fail "package depends on Qt 6 Widgets, SDL2_mixer and the font" "missing ${missing[*]} in: $depends"
else
  pass "package depends on Qt 6 Widgets, SDL2_mixer and the font"
fi

root=$work/root
dpkg-deb -x "$package" "$root" || {
  fail "package unpacked" "dpkg-deb -x failed"
  finish
}

# --- The launcher, the icon and the skins --------------------------------------------------
launcher=$root/usr/share/applications/kelvane.desktop
if [ ! -f "$launcher" ]; then
  fail "launcher installed" "no usr/share/applications/kelvane.desktop"
  finish
fi
if report=$(desktop-file-validate "$launcher" 2>&1) && [ -z "$report" ]; then
  pass "desktop-file-validate accepts the launcher"
else
  fail "desktop-file-validate accepts the launcher" "$report"
fi

# Field codes such as %f would be filled in by the desktop; the game takes no arguments.
executable=$(desktop_key Exec | sed 's/ *%[fFuUick]//g')
game_folder=$(desktop_key Path)
if [ -x "$root$executable" ] && [ -d "$root$game_folder/Skins/Standard" ]; then
  pass "launcher starts $executable in $game_folder, which holds Skins/Standard"
else
  fail "launcher starts the game in the folder holding Skins/Standard" \
    "Exec=$executable Path=$game_folder"
fi

icon=$root/usr/share/icons/hicolor/32x32/apps/$(desktop_key Icon).png
if [ -f "$icon" ] && [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = 32x32 ]; then
  pass "icon of 32 x 32 in the hicolor theme"
else
  fail "icon of 32 x 32 in the hicolor theme" "no such icon at ${icon#"$root"}"
fi

bundled=$(cd "$repository" && find Skins -type f | sort)
installed=$(cd "$root$game_folder" 2>/dev/null && find Skins -type f | sort)
if [ -n "$bundled" ] && [ "$bundled" = "$installed" ]; then
  pass "every bundled skin file installed ($(wc -l <<<"$bundled") files)"
else
  fail "every bundled skin file installed" \
    "$(diff <(echo "$bundled") <(echo "$installed") | grep '^[<>]' | head -n 5 | tr '\n' ' ')"
fi

# --- The installed game in a real X server -------------------------------------------------
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
if ! wait_for 20 test -s "$work/display"; then
  fail "X server started" "$(tail -n 3 "$work/xvfb.log")"
  finish
fi
export DISPLAY=:$(head -n 1 "$work/display")
# Openbox runs its start-up command once it manages windows; a window mapped before that may
# never be managed.
openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 20 test -e "$work/wm-ready" || fail "window manager started" "openbox did not come up"

env --chdir="$root$game_folder" -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy "$root$executable" \
  >"$work/game.log" 2>&1 &
game=$!
pids+=("$game")

main_window() { xdotool search --all --onlyvisible --pid "$game" --name '^Kelvane$' 2>/dev/null | head -n 1; }
# Visible windows of the game other than the main window that are dialogs: error boxes.
dialogs() {
  local window
  for window in $(xdotool search --onlyvisible --pid "$game" 2>/dev/null); do
    xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG &&
      echo "$window \"$(xdotool getwindowname "$window")\""
  done
}

# The fraction of the field that shows the default skin's background, in per cent; the
# splash window, the paddles and the ball cover the rest.
field_match() {
  local window=$1 x y
  x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
  import -window root -crop "640x480+$((x + 24))+$((y + 32))" +repage "$work/field.png" 2>/dev/null ||
    return 1
  local differing
  differing=$(compare -metric AE -fuzz 4% "$work/field.png" \
    "$root$game_folder/Skins/Standard/tlo.bmp" null: 2>&1 | cut -d ' ' -f 1)
  [[ $differing =~ ^[0-9]+$ ]] || return 1
  echo $((100 - differing * 100 / (640 * 480)))
}
skin_shown() {
  local window
  window=$(main_window)
  [ -n "$window" ] && (($(field_match "$window" || echo 0) >= 75))
}

has_main_window() { [ -n "$(main_window)" ]; }
if ! wait_for 30 has_main_window; then
  fail "installed game shows its main window" "none after 30 s; $(tail -n 3 "$work/game.log")"
  finish
fi
pass "installed game shows its main window"

# The skin is loaded when the main window first appears; an error box would come at once.
wait_for 10 skin_shown
sleep 1
window=$(main_window)
match=$(field_match "$window" || echo 0)
if ((match >= 75)); then
  pass "the field shows the default skin ($match% of it matches Skins/Standard/tlo.bmp)"
else
  cp "$work/field.png" "$build/package-field.png" 2>/dev/null
  fail "the field shows the default skin" \
    "only $match% matches Skins/Standard/tlo.bmp (field saved as $build/package-field.png)"
fi

boxes=$(dialogs)
if [ -z "$boxes" ]; then
  pass "no error box"
else
  fail "no error box" "dialog windows: $boxes"
fi

kill -0 "$game" 2>/dev/null && pass "the game is still running" ||
  fail "the game is still running" "it ended: $(tail -n 3 "$work/game.log")"

finish
