# Sound servers of a test's own, each in a private runtime folder with a null sink named
# kelvane_null whose monitor the test records. Sourced by tests/system/sound/run.sh and
# bench/sound_latency.sh.
#   start_sound_server pulseaudio|pipewire FOLDER   starts it; sets XDG_RUNTIME_DIR, HOME and
#                                                   the session bus for the programs run next
#   stop_sound_server                              ends it (SIGKILL: as a crash does)
#   freeze_sound_server / thaw_sound_server        SIGSTOP / SIGCONT its audio graph
#   sound_server_log                               the end of its log, to tell why it failed
#   sound_work NAME KEEP                           the caller's folders (below)
# Returns non-zero when the server does not answer within 30 s (a busy machine is slow to start
# PipeWire's three processes).

sound_server_kind=""
sound_server_folder=""
sound_server_pids=()
sound_bus_pid=""

sound_server_log() {
  tail -n 15 "$sound_server_folder"/*.log 2>/dev/null
}

# Until the server answers over the PulseAudio protocol and its null sink is the default.
_wait_for_sound_server() {
  local i
  for ((i = 0; i < 600; i++)); do
    if pactl info 2>/dev/null | grep -q '^Default Sink: kelvane_null$'; then
      return 0
    fi
    sleep 0.05
  done
  return 1
}

_start_pulseaudio() {
  # No rewinds: the monitor then holds what was played, in the order and at the time it was.
  cat >"$sound_server_folder/pulse.pa" <<'PA'
load-module module-native-protocol-unix
load-module module-null-sink sink_name=kelvane_null rate=44100 norewinds=1
set-default-sink kelvane_null
PA
  pulseaudio -n -F "$sound_server_folder/pulse.pa" --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --log-target=stderr >>"$sound_server_folder/pulseaudio.log" 2>&1 &
  sound_server_pids=($!)
}

_start_pipewire() {
  mkdir -p "$HOME/.config/pipewire/pipewire.conf.d"
  cat >"$HOME/.config/pipewire/pipewire.conf.d/kelvane-null-sink.conf" <<'PW'
context.objects = [
  { factory = adapter
    args = {
      factory.name   = support.null-audio-sink
      node.name      = kelvane_null
      media.class    = Audio/Sink
      audio.position = [ FL FR ]
      object.linger  = true
      monitor.channel-volumes = true
    }
  }
]
PW
  # WirePlumber links the streams to the sink, and needs a session bus.
  if [ -z "$sound_bus_pid" ]; then
    dbus-daemon --session --fork --address="unix:path=$XDG_RUNTIME_DIR/bus" \
      --print-pid=3 3>"$sound_server_folder/bus.pid" >/dev/null || return 1
    sound_bus_pid=$(cat "$sound_server_folder/bus.pid")
  fi
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  pipewire >>"$sound_server_folder/pipewire.log" 2>&1 &
  sound_server_pids=($!)
  local i
  for ((i = 0; i < 100; i++)); do
    [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
    sleep 0.05
  done
  wireplumber >>"$sound_server_folder/wireplumber.log" 2>&1 &
  sound_server_pids+=($!)
  pipewire-pulse >>"$sound_server_folder/pipewire-pulse.log" 2>&1 &
  sound_server_pids+=($!)
}

start_sound_server() {
  sound_server_kind=$1
  sound_server_folder=$2
  mkdir -p "$sound_server_folder/run" "$sound_server_folder/home"
  chmod 700 "$sound_server_folder/run"
  export XDG_RUNTIME_DIR=$sound_server_folder/run
  export HOME=$sound_server_folder/home
  export XDG_CONFIG_HOME=$HOME/.config
  unset PULSE_SERVER PULSE_SINK PIPEWIRE_REMOTE PIPEWIRE_RUNTIME_DIR
  case $sound_server_kind in
    pulseaudio) _start_pulseaudio ;;
    pipewire) _start_pipewire ;;
    *) return 2 ;;
  esac
  _wait_for_sound_server
}

# Starts the same server again in the same folder, as after a crash.
restart_sound_server() {
  start_sound_server "$sound_server_kind" "$sound_server_folder"
}

stop_sound_server() {
  local pid
  for pid in "${sound_server_pids[@]}"; do
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  sound_server_pids=()
  rm -f "$XDG_RUNTIME_DIR/pipewire-0" "$XDG_RUNTIME_DIR/pipewire-0.lock"
}

# The process that runs the audio graph: PulseAudio itself, or PipeWire's daemon.
freeze_sound_server() {
  kill -STOP "${sound_server_pids[0]}"
}

thaw_sound_server() {
  kill -CONT "${sound_server_pids[0]}"
}

stop_sound_bus() {
  [ -n "$sound_bus_pid" ] && kill "$sound_bus_pid" 2>/dev/null
  sound_bus_pid=""
}

# sound_work NAME KEEP [STOP]: sets work, a new folder /tmp/kelvane-NAME.XXXXXX for what is
# recorded and played, and skin, the Standard skin whose sounds are played; when the caller
# exits, the command STOP is run (what the caller started itself), the server and its bus are
# stopped, and the folder removed, or kept and named where KEEP is not empty.
sound_work() {
  work=$(mktemp -d "/tmp/kelvane-$1.XXXXXX")
  _sound_work_keep=$2
  _sound_work_stop=${3:-}
  skin=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)/Skins/Standard
  trap _end_sound_work EXIT
}

_end_sound_work() {
  [ -z "$_sound_work_stop" ] || "$_sound_work_stop"
  stop_sound_server
  stop_sound_bus
  if [ -n "$_sound_work_keep" ]; then echo "kept: $work"; else rm -rf "$work"; fi
}
