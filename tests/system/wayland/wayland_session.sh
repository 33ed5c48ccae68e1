# shellcheck shell=bash
# A private Wayland compositor with Xwayland, for the Wayland end-to-end tests. Sourced after
# tests/system/lib/x_session.sh.
#   start_wayland_session mutter: GNOME's compositor, headless, on a 1280 x 1024 virtual monitor.
#   start_wayland_session weston: weston on its X11 backend in an Xvfb, so that the whole
#     screen can be photographed and XTEST input reaches it. Its output, 1280 x 1000, leaves a
#     strip of the Xvfb free below it: weston follows the pointer only once it has entered.
# Afterwards WAYLAND_DISPLAY names the compositor, DISPLAY and XAUTHORITY its Xwayland server,
# and outer_display the Xvfb around weston (empty for mutter).

compositor_pid=""
bus_pid=""
outer_display=""
wayland_session_folder=""

# run_with_private_x11_folder SCRIPT ARGS...: mutter refuses to start Xwayland when
# /tmp/.X11-unix is not writable by everyone (some machines create it 1755). Then the script is
# run again in a private mount namespace with a fresh /tmp/.X11-unix of its own; returns only
# when nothing needs doing or that is impossible.
run_with_private_x11_folder() {
  local folder=/tmp/.X11-unix
  [ -n "${KELVANE_PRIVATE_X11_FOLDER:-}" ] && return 0
  if [ ! -d "$folder" ] || [ "$(($(stat -c '0%a' "$folder") & 022))" -eq $((022)) ]; then
    return 0
  fi
  if ! unshare -m --propagation private true 2>/dev/null; then
    echo "note: $folder is not writable by everyone and no private one can be made" >&2
    return 0
  fi
  KELVANE_PRIVATE_X11_FOLDER=1 exec unshare -m --propagation private \
    sh -c 'mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix && exec "$0" "$@"' "$@"
}

# start_wayland_session mutter|weston: says on stderr what failed.
start_wayland_session() {
  wayland_session_folder=$(mktemp -d) || return 1
  export XDG_RUNTIME_DIR=$wayland_session_folder/runtime
  mkdir -m 700 "$XDG_RUNTIME_DIR" || return 1
  export WAYLAND_DISPLAY=kelvane-wayland
  unset XAUTHORITY
  case $1 in
  mutter) start_mutter ;;
  weston) start_weston ;;
  *) echo "unknown compositor: $1" >&2 && return 1 ;;
  esac || return 1
  # The compositor's X11 window manager is ready once it has marked the root window.
  if ! wait_until -t 60 eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'; then
    echo "no window manager on the Xwayland server $DISPLAY: $(tail -n 3 "$compositor_log")" >&2
    return 1
  fi
}

compositor_log=""

# Prints the Xwayland display once the compositor's log names it.
xwayland_display_in_log() { # xwayland_display_in_log SED_PATTERN
  local display=""
  wait_until -t 60 eval "display=\$(sed -n '$1' \"$compositor_log\" | head -n 1); [ -n \"\$display\" ]" ||
    return 1
  echo "$display"
}

start_mutter() {
  compositor_log=$wayland_session_folder/mutter.log
  # Mutter wants a session bus; it gets a private one.
  dbus-daemon --session --nofork --address="unix:path=$wayland_session_folder/bus" \
    >"$wayland_session_folder/bus.log" 2>&1 &
  bus_pid=$!
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$wayland_session_folder/bus
  wait_until -t 10 test -S "$wayland_session_folder/bus" || {
    echo "the session bus did not start: $(tail -n 3 "$wayland_session_folder/bus.log")" >&2
    return 1
  }
  mutter --wayland --headless --virtual-monitor 1280x1024 --wayland-display "$WAYLAND_DISPLAY" \
    >"$compositor_log" 2>&1 &
  compositor_pid=$!
  local display
  display=$(xwayland_display_in_log 's/.*Using public X11 display \(:[0-9]*\).*/\1/p') || {
    echo "mutter did not start Xwayland: $(tail -n 3 "$compositor_log")" >&2
    return 1
  }
  export DISPLAY=$display
  local authority
  authority=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -n 1)
  [ -n "$authority" ] && export XAUTHORITY=$authority
  return 0
}

start_weston() {
  compositor_log=$wayland_session_folder/weston.log
  start_x_server || return 1 # no window manager: weston's window stands at 0,0
  outer_display=$DISPLAY
  # No panel: nothing on the screen but the game, and no launcher a stray click could start.
  printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nlocking=false\n' \
    >"$wayland_session_folder/weston.ini"
  weston --backend=x11-backend.so --width=1280 --height=1000 --xwayland \
    --config="$wayland_session_folder/weston.ini" --socket="$WAYLAND_DISPLAY" \
    >"$compositor_log" 2>&1 &
  compositor_pid=$!
  local display
  display=$(xwayland_display_in_log 's/.*xserver listening on display \(:[0-9]*\).*/\1/p') || {
    echo "weston did not offer Xwayland: $(tail -n 3 "$compositor_log")" >&2
    return 1
  }
  export DISPLAY=$display
  # The pointer enters weston's window from the free strip below it.
  DISPLAY=$outer_display xdotool mousemove 640 1012 sleep 0.2 mousemove 640 500 sleep 0.2
  return 0
}

stop_wayland_session() {
  local pid
  for pid in $compositor_pid $bus_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  compositor_pid=""
  bus_pid=""
  if [ -n "$outer_display" ]; then
    stop_x_session
    outer_display=""
  fi
  [ -n "$wayland_session_folder" ] && rm -rf "$wayland_session_folder"
  wayland_session_folder=""
  return 0
}
