# shellcheck shell=bash
# Looking at the screen and acting on it: windows, screenshots, pixels, clicks and keys.
# Places inside a window are given in its client coordinates, as in the window descriptions.

# shellcheck source=tests/system/lib/programs.sh
source "$(dirname "${BASH_SOURCE[0]}")/programs.sh"
needs_programs xdotool wmctrl xprop xwininfo xdpyinfo import convert compare identify xwd

# wait_until [-t SECONDS] COMMAND...: polls the command until it succeeds (default 10 s).
wait_until() {
  local seconds=10
  if [ "$1" = "-t" ]; then
    seconds=$2
    shift 2
  fi
  local tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -le $((seconds * 10)) ] || return 1
    sleep 0.1
  done
  return 0
}

# --- Windows ------------------------------------------------------------------------------

visible_windows() { # visible_windows NAME_REGEX: ids of the mapped windows with that title
  xdotool search --onlyvisible --name "$1" 2>/dev/null
}

# first_window_found NAME_REGEX [KNOWN_ID]: sets found to such a window other than KNOWN_ID
first_window_found() {
  found=$(visible_windows "$1" | grep -vx "${2:-none}" | head -n 1) && [ -n "$found" ]
}

# window_on_screen TITLE_REGEX: a window with that title and the game's main window's client
# size, 875 x 592, is mapped (the bare window of the benchmarks has the same size); sets window
window_on_screen() {
  local id
  for id in $(visible_windows "$1"); do
    [ "$(client_size "$id")" = "875 592" ] && { window=$id; return 0; }
  done
  return 1
}

# wait_for_window NAME_REGEX [SECONDS] [KNOWN_ID]: prints the id of such a window other than
# KNOWN_ID once one is on the screen.
wait_for_window() {
  local found=""
  wait_until -t "${2:-20}" first_window_found "$1" "${3:-}" || return 1
  echo "$found"
}

map_state() { xwininfo -id "$1" 2>/dev/null | awk '/Map State:/ {print $3}'; }
window_visible() { [ "$(map_state "$1")" = "IsViewable" ]; }
window_hidden() { ! window_visible "$1"; } # unmapped or destroyed

client_origin() { # client_origin WINDOW: "x y" of the client area on the screen
  xwininfo -id "$1" 2>/dev/null |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}'
}

frame_extents() { # frame_extents WINDOW: "left right top bottom" of the window manager's frame
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ','
}

client_size() { # client_size WINDOW: "width height"
  xwininfo -id "$1" 2>/dev/null | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}'
}

outer_position() { # outer_position WINDOW: "x y" of the frame's top-left corner
  local x y left top
  read -r x y < <(client_origin "$1")
  read -r left _ top _ < <(frame_extents "$1")
  echo "$((x - ${left:-0})) $((y - ${top:-0}))"
}

# centred_on_screen WINDOW: the middle of its frame is within 2 pixels of the screen's middle.
centred_on_screen() {
  local x y width height left right top bottom screen_width screen_height
  read -r x y < <(outer_position "$1")
  read -r width height < <(client_size "$1")
  read -r left right top bottom < <(frame_extents "$1")
  read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
  local dx=$((2 * x + width + ${left:-0} + ${right:-0} - screen_width))
  local dy=$((2 * y + height + ${top:-0} + ${bottom:-0} - screen_height))
  ((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4))
}

# stands_above UPPER LOWER: UPPER's frame stands above LOWER's in the X server's stacking (the
# window manager's own list may lag: fluxbox leaves it as it was when a window is raised).
stands_above() {
  local upper lower position=0 upper_at=-1 lower_at=-1 id
  upper=$(frame_of "$1") && lower=$(frame_of "$2") || return 1
  for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}' | tac); do
    [ "$((id))" -eq "$upper" ] && upper_at=$position
    [ "$((id))" -eq "$lower" ] && lower_at=$position
    position=$((position + 1))
  done
  [ "$lower_at" -ge 0 ] && [ "$upper_at" -gt "$lower_at" ]
}

# frame_of WINDOW: the child of the root window that holds it (the window manager's frame), in
# decimal
frame_of() {
  local window=$(($1)) root parent
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  while parent=$(xwininfo -children -id "$window" 2>/dev/null | awk '/Parent window id:/ {print $4}') &&
    [ -n "$parent" ]; do
    [ "$((parent))" -eq "$((root))" ] && { echo "$window"; return 0; }
    window=$((parent))
  done
  return 1
}

# same_window ID ID: the same window, whether written in hex or in decimal
same_window() { [ -n "$1" ] && [ -n "$2" ] && [ "$(($1))" -eq "$(($2))" ]; }

# The first window of the property: xfwm4 writes a second one after it.
active_window() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -n 's/.*window id # \([0-9a-fx]*\).*/\1/p'; }

is_active() { same_window "$(active_window)" "$1"; }

# stacked_in_order ID...: the windows stand in the window manager's stacking list in this
# order, bottom to top (others may stand between them).
stacked_in_order() {
  while [ $# -ge 2 ]; do
    stands_above "$2" "$1" || return 1
    shift
  done
}

# demands_attention WINDOW: flagged by the window manager, as a window brought forward without
# the focus is by some
demands_attention() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_DEMANDS_ATTENTION; }

# iconic WINDOW: minimised, as the window manager marks it
iconic() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Iconic'; }

# --- Input --------------------------------------------------------------------------------

click_in() { # click_in WINDOW X Y
  local x y
  read -r x y < <(client_origin "$1")
  click_at $((x + $2)) $((y + $3))
}

# click_on_title_bar WINDOW X: a click on the window's title bar, X pixels right of the
# client's left edge
click_on_title_bar() {
  local x y top
  read -r x y < <(client_origin "$1")
  read -r _ _ top _ < <(frame_extents "$1")
  [ -n "$top" ] && [ "$top" -gt 0 ] || return 1
  click_at $((x + $2)) $((y - top / 2))
}

click_at() { # click_at X Y: on the screen
  local x=$1 y=$2 now_x now_y
  # A move with --sync waits for a motion, which never comes when the pointer is already there.
  read -r now_x now_y < <(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')
  if [ "$now_x" != "$x" ] || [ "$now_y" != "$y" ]; then
    xdotool mousemove --sync "$x" "$y" || return 1
  fi
  xdotool click 1
}

activate() { xdotool windowactivate --sync "$1" >/dev/null 2>&1; }

press_key_in() { # press_key_in WINDOW KEY
  activate "$1" && xdotool key "$2"
}

# hold_key_in WINDOW KEY SECONDS: a real press, held, then a real release (XTEST events, as a
# keyboard sends them), with the window in front and focused.
hold_key_in() {
  is_active "$1" || activate "$1" || return 1
  xdotool keydown "$2"
  sleep "$3"
  xdotool keyup "$2"
}

# The window manager's close request, as the close box in the title bar sends it.
request_close() { wmctrl -i -c "$1"; }

# --- Screenshots and pixels ---------------------------------------------------------------

shoot() { import -window root "$1" 2>/dev/null; } # shoot FILE: the whole screen
# shoot_quickly FILE.xwd: the same, as the X server's own dump, for moments that count
shoot_quickly() { xwd -root -silent -out "$1"; }

# crop_in WINDOW SCREENSHOT X Y WIDTH HEIGHT FILE: a part of the window from a screenshot
crop_in() {
  local x y
  read -r x y < <(client_origin "$1")
  convert "$2" -crop "${5}x${6}+$((x + $3))+$((y + $4))" +repage "$7"
}

# title_bar_picture WINDOW SCREENSHOT FILE: the window manager's title bar above the client,
# from the frame's left edge to its right edge
title_bar_picture() {
  local x y width left right top
  read -r x y < <(client_origin "$1")
  read -r width _ < <(client_size "$1")
  read -r left right top _ < <(frame_extents "$1")
  [ -n "$top" ] && [ "$top" -gt 0 ] || return 1
  convert "$2" -crop "$((left + width + right))x${top}+$((x - left))+$((y - top))" +repage "$3"
}

# pixel_in WINDOW SCREENSHOT X Y: prints "red green blue", 0 to 255
pixel_in() {
  local x y
  read -r x y < <(client_origin "$1")
  x=$((x + $3))
  y=$((y + $4))
  convert "$2" -format \
    "%[fx:round(255*p{$x,$y}.r)] %[fx:round(255*p{$x,$y}.g)] %[fx:round(255*p{$x,$y}.b)]" info:
}

# The colour names used by the checks, loose enough for anti-aliased text.
colour_is() { # colour_is NAME "red green blue"
  local r g b
  read -r r g b <<<"$2"
  [ -n "$b" ] || return 1
  case $1 in
  red) [ "$r" -gt 150 ] && [ "$g" -lt 100 ] && [ "$b" -lt 100 ] ;;
  yellow) [ "$r" -gt 180 ] && [ "$g" -gt 180 ] && [ "$b" -lt 100 ] ;;
  dark) [ "$r" -lt 90 ] && [ "$g" -lt 90 ] && [ "$b" -lt 90 ] ;;
  grey) [ "$r" -lt 200 ] && [ "$g" -lt 200 ] && [ "$b" -lt 200 ] ;; # darker than a window's face
  *) return 1 ;;
  esac
}

# pixels_of FILE: every pixel of a picture, "red green blue" per line, row by row
pixels_of() {
  convert "$1" -depth 8 txt:- | sed -n 's/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p'
}

# first_row_of COLOUR FILE: the first row of a one pixel wide picture showing that colour
first_row_of() {
  local row=0 rgb
  while read -r rgb; do
    colour_is "$1" "$rgb" && { echo "$row"; return 0; }
    row=$((row + 1))
  done < <(pixels_of "$2")
  return 1
}

# any_pixel_of COLOUR FILE: some pixel of the picture shows that colour
any_pixel_of() {
  local rgb
  while read -r rgb; do
    colour_is "$1" "$rgb" && return 0
  done < <(pixels_of "$2")
  return 1
}

# contains_picture FILE PART: PART is found somewhere in FILE, as good as pixel for pixel
contains_picture() {
  local error
  error=$(compare -metric RMSE -subimage-search "$1" "$2" null: 2>&1 | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p' | head -n 1)
  [ -n "$error" ] && awk -v e="$error" 'BEGIN { exit !(e < 0.05) }'
}

same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = "0" ]; }
