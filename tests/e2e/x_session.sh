# shellcheck shell=bash
# A private X server (Xvfb) with a window manager (openbox), on a free display that the server
# picks itself. Sourced by the end-to-end tests and the benchmark; start_x_session sets DISPLAY.

x_server_pid=""
window_manager_pid=""

start_x_session() {
  local fifo display_number=""
  fifo=$(mktemp -u) && mkfifo "$fifo" || return 1
  # -displayfd: the server takes the first free display and writes its number to fd 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  x_server_pid=$!
  read -r -t 20 display_number <"$fifo"
  rm -f "$fifo"
  [ -n "$display_number" ] || return 1
  export DISPLAY=":$display_number"

  openbox >/dev/null 2>&1 &
  window_manager_pid=$!
  # The window manager is ready once it has claimed the screen.
  local tries=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || return 1
    sleep 0.1
  done
  return 0
}

stop_x_session() {
  local pid
  for pid in $window_manager_pid $x_server_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  window_manager_pid=""
  x_server_pid=""
  return 0
}
