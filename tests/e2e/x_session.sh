# shellcheck shell=bash
# A private X server (Xvfb) with a window manager (openbox), on a free display that the server
# picks itself. Sourced by the end-to-end tests and the benchmark; start_x_session sets DISPLAY.

x_server_pid=""
window_manager_pid=""
x_session_folder=""

# start_x_session: tries twice; says on stderr what failed.
start_x_session() {
  try_x_session && return 0
  stop_x_session
  try_x_session
}

try_x_session() {
  x_session_folder=$(mktemp -d) || return 1
  local fifo=$x_session_folder/display display_number=""
  mkfifo "$fifo" || return 1
  # -displayfd: the server takes the first free display and writes its number to fd 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>"$x_session_folder/xvfb.log" &
  x_server_pid=$!
  read -r -t 20 display_number <"$fifo"
  if [ -z "$display_number" ]; then
    echo "the X server did not start: $(tail -n 3 "$x_session_folder/xvfb.log")" >&2
    return 1
  fi
  export DISPLAY=":$display_number"

  # Openbox runs its start-up command once it manages windows; a window mapped before that
  # might never be managed.
  local ready=$x_session_folder/window-manager-ready
  openbox --sm-disable --startup "touch $ready" >"$x_session_folder/openbox.log" 2>&1 &
  window_manager_pid=$!
  local tries=0
  until [ -e "$ready" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ] || ! kill -0 "$window_manager_pid" 2>/dev/null; then
      echo "openbox did not come up on $DISPLAY: $(tail -n 3 "$x_session_folder/openbox.log")" >&2
      return 1
    fi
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
  [ -n "$x_session_folder" ] && rm -rf "$x_session_folder"
  x_session_folder=""
  return 0
}
