# shellcheck shell=bash
# A private X server (Xvfb) with a window manager, on a free display that the server picks
# itself. Sourced by the end-to-end tests and the benchmark; start_x_session sets DISPLAY.
#
# The window manager is named by start_x_session's argument, else by KELVANE_WINDOW_MANAGER,
# else openbox. Known: openbox, mutter (GNOME's), metacity (no compositing), icewm, xfwm4 (Xfce's,
# no compositing), fluxbox and kwin_x11 (KDE's).

# shellcheck source=tests/system/lib/programs.sh
source "$(dirname "${BASH_SOURCE[0]}")/programs.sh"
needs_programs Xvfb openbox dbus-daemon

x_server_pid=""
window_manager_pid=""
x_session_folder=""
session_bus_pid=""

window_managers_known=(openbox mutter metacity icewm xfwm4 fluxbox kwin_x11)

# start_x_session [WINDOW_MANAGER]: tries twice; says on stderr what failed.
start_x_session() {
  local window_manager=${1:-${KELVANE_WINDOW_MANAGER:-openbox}}
  try_x_session "$window_manager" && return 0
  stop_x_session
  try_x_session "$window_manager"
}

try_x_session() { # try_x_session WINDOW_MANAGER
  start_x_server && start_window_manager "$1"
}

start_x_server() { # sets DISPLAY
  x_session_folder=$(mktemp -d) || return 1
  local fifo=$x_session_folder/display display_number=""
  mkfifo "$fifo" || return 1
  # -displayfd: the server takes the first free display and writes its number to fd 3.
  # -noreset: without it the server resets when its first client leaves, and a window manager
  # connecting at that moment is turned away.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" \
    2>"$x_session_folder/xvfb.log" &
  x_server_pid=$!
  read -r -t 20 display_number <"$fifo"
  if [ -z "$display_number" ]; then
    echo "the X server did not start: $(tail -n 3 "$x_session_folder/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$display_number"
}

# start_window_manager NAME: starts it on $DISPLAY and waits until it manages windows; a
# window mapped before that might never be managed.
start_window_manager() {
  local name=$1 log=$x_session_folder/window-manager.log
  local ready=$x_session_folder/window-manager-ready
  case $name in
  openbox)
    # Openbox runs its start-up command once it manages windows.
    openbox --sm-disable --startup "touch $ready" >"$log" 2>&1 &
    ;;
  mutter)
    start_session_bus || return 1
    mutter --x11 --replace --sm-disable >"$log" 2>&1 &
    ;;
  metacity)
    start_session_bus || return 1
    metacity --replace --no-composite --sm-disable >"$log" 2>&1 &
    ;;
  icewm)
    icewm --replace >"$log" 2>&1 &
    ;;
  xfwm4)
    start_session_bus || return 1
    xfwm4 --replace --compositor=off --sm-client-disable >"$log" 2>&1 &
    ;;
  fluxbox)
    # A configuration of its own: no wallpaper to set (its setter complains in a window of its
    # own), no menu or style files looked for in a home folder.
    printf '%s\n' 'session.screen0.rootCommand:' 'session.screen0.toolbar.visible: false' \
      'session.styleFile: /usr/share/fluxbox/styles/Emerge' >"$x_session_folder/fluxbox-init"
    fluxbox -rc "$x_session_folder/fluxbox-init" >"$log" 2>&1 &
    ;;
  kwin_x11)
    start_session_bus || return 1
    kwin_x11 --replace >"$log" 2>&1 &
    ;;
  *)
    echo "unknown window manager '$name'; known: ${window_managers_known[*]}" >&2
    return 1
    ;;
  esac
  window_manager_pid=$!
  local tries=0
  until window_manager_ready "$name" "$ready"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$window_manager_pid" 2>/dev/null; then
      echo "$name did not come up on $DISPLAY: $(tail -n 3 "$log")" >&2
      return 1
    fi
    sleep 0.1
  done
}

# GNOME's window managers want a session bus: a private one, ended with the session. Nothing
# should start the accessibility bus on it.
start_session_bus() {
  local lines
  lines=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$lines")
  session_bus_pid=$(sed -n 2p <<<"$lines")
  export DBUS_SESSION_BUS_ADDRESS NO_AT_BRIDGE=1
}

# window_manager_ready NAME READY_FILE
window_manager_ready() {
  if [ "$1" = openbox ]; then
    [ -e "$2" ]
    return
  fi
  # The others announce themselves on the root window once they have taken the screen.
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}

stop_x_session() {
  local pid
  for pid in $window_manager_pid $x_server_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  # Forked off: not a child of this shell.
  if [ -n "$session_bus_pid" ]; then
    kill "$session_bus_pid" 2>/dev/null
    unset DBUS_SESSION_BUS_ADDRESS
  fi
  session_bus_pid=""
  window_manager_pid=""
  x_server_pid=""
  [ -n "$x_session_folder" ] && rm -rf "$x_session_folder"
  x_session_folder=""
  return 0
}
