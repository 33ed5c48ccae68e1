# shellcheck shell=bash
# shellcheck disable=SC2034 # session_bus_pid is x_session.sh's
# The real screen reader (Orca, Debian's package) on the accessibility bus of the session bus in
# DBUS_SESSION_BUS_ADDRESS: it speaks into no synthesiser, and what it would say is written to
# its debug log ("SPEECH OUTPUT: '...'" lines). Sourced by the Orca suite and the key benchmark.

orca_pid=""

# start_orca FOLDER LOG: Orca with settings of its own in FOLDER (speech on but no synthesiser,
# so nothing is heard; no braille, no sounds), its debug log in LOG, written through a terminal
# (script), where Python writes each line as it comes rather than in blocks. Returns once Orca
# has said it is on, or fails after 30 s.
start_orca() {
  mkdir -p "$1"
  cat >"$1/user-settings.conf" <<'JSON'
{"general": {"speechServerFactory": "", "enableBraille": false, "enableSound": false},
 "profiles": {"default": {"profile": ["Default", "default"]}},
 "pronunciations": {}, "keybindings": {}}
JSON
  script -qfec "orca --user-prefs '$1' --debug-file /dev/tty" "$2" >"$1/orca.out" 2>&1 &
  orca_pid=$!
  wait_until -t 30 grep -qs "SPEECH OUTPUT: 'Screen reader on.'" "$2"
}

# The processes below PID, children first.
descendants_of() {
  local child
  for child in $(pgrep -P "$1"); do
    descendants_of "$child"
    echo "$child"
  done
}

none_alive() { ! kill -0 "$@" 2>/dev/null; }

# Ends Orca and waits until it is gone: Orca refuses to start while another Orca of the same
# user runs, and the one under script outlives it for a while.
# shellcheck disable=SC2086 # $processes: one process id a word
stop_orca() {
  [ -n "$orca_pid" ] || return 0
  local processes
  processes=$(descendants_of "$orca_pid")
  kill "$orca_pid" $processes 2>/dev/null
  wait "$orca_pid" 2>/dev/null
  if [ -n "$processes" ] && ! wait_until -t 5 none_alive $processes; then
    kill -KILL $processes 2>/dev/null
  fi
  orca_pid=""
}

# A private session bus, on which Orca brings up the accessibility bus; stop_x_session ends it.
start_session_bus_for_reader() {
  local lines
  lines=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
  DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$lines")
  session_bus_pid=$(sed -n 2p <<<"$lines") # x_session.sh's, ended by stop_x_session
  export DBUS_SESSION_BUS_ADDRESS
  unset NO_AT_BRIDGE
}
