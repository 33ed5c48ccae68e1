#!/usr/bin/env bash
# The game's sound on real sound servers: PulseAudio, and PipeWire with pipewire-pulse, each
# started here in a private runtime folder with a null sink whose monitor is recorded. The
# game's sound code plays hits as during a match (kelvane_sound_hits); each sound heard on the
# monitor is paired with the hit that asked for it. Cases: hits heard soon after they are asked
# for; the first hit after a quiet spell heard as soon and whole; hits heard whole with every
# core kept busy, the game mixing real-time where the machine allows it; the server killed and
# started again, mid-rally and while quiet, with sound back within a second; the server frozen
# (SIGSTOP) and resumed, without the hits of the freeze coming out in a burst; two hits together
# never at full scale; no stream from a game started without a match; the end sound heard on a
# machine kept busy by programs at the usual priority; no server at all, with one line on the
# terminal, then one started; and the game itself, in an X session of its own, playing a whole
# match while the server is away and heard in the next one. A server that cannot start at all
# on this machine is skipped, and says why.
# Usage: tests/system/sound/run.sh [BUILD_FOLDER]   (relative to the repository root; default: build)
#        KELVANE_SOUND_CASES="restarts outage_over_a_match" tests/system/sound/run.sh   (those cases alone)
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-build}
[[ $build == /* ]] || build=$root/$build
player=$build/kelvane_sound_hits
recorder=$build/kelvane_monitor_onsets
for program in "$player" "$recorder"; do
  [ -x "$program" ] || { echo "no $(basename "$program") in $build"; exit 1; }
done

# shellcheck source=tests/system/sound/sound_servers.sh
source "$here/sound_servers.sh"
# shellcheck source=tests/system/lib/programs.sh
source "$here/../lib/programs.sh"
# shellcheck source=tests/system/lib/cases.sh
source "$here/../lib/cases.sh"
# shellcheck source=tests/system/lib/x_session.sh
source "$here/../lib/x_session.sh"
# shellcheck source=tests/system/lib/screen.sh
source "$here/../lib/screen.sh"
# shellcheck source=tests/system/lib/game_process.sh
source "$here/../lib/game_process.sh"
needs_programs pulseaudio pipewire pipewire-pulse wireplumber pactl dbus-daemon sox chrt ps pgrep
# The outage case's game and X session go before the servers.
stop_outage_session() {
  stop_outage_game
  stop_x_session
}
sound_work sound-suite "${KELVANE_KEEP_SOUND_WORK:-}" stop_outage_session

# The servers pick SDL's driver, as on a player's desktop; the quiet spell is shortened so
# that the cases need not wait it out.
unset SDL_AUDIODRIVER
export KELVANE_SOUND_QUIET_MS=300

now_ns() {
  "$player" --clock | awk '{ print $2 }'
}

# record NAME SECONDS [PRIORITY]: the monitor recorded into $work/NAME.heard, in the background;
# at that real-time priority where one is given
record() {
  local raised=()
  [ -z "${3:-}" ] || raised=(chrt -r "$3")
  "${raised[@]}" "$recorder" kelvane_null.monitor "$2" >"$work/$1.heard" 2>>"$work/$1.errors" &
  recording=$!
  local i
  for ((i = 0; i < 100; i++)); do
    [ -s "$work/$1.heard" ] && return 0
    sleep 0.02
  done
}

# play NAME ARGUMENTS...: the hits, in the foreground; their lines into $work/NAME.asked
play() {
  local name=$1
  shift
  (cd "$skin" && exec "$player" "$@") >"$work/$name.asked" 2>>"$work/$name.errors"
}

# heard NAME [FROM_NS]: for each hit asked (from FROM_NS on) "ASKED_NS LATENCY_MS LENGTH_MS",
# the latency "-" when no sound started within 200 ms of it (and before the next hit);
# the monitor's recordings are NAME.heard and any NAME-*.heard
heard() {
  local name=$1 from=${2:-0}
  cat "$work/$name".heard "$work/$name"-*.heard 2>/dev/null | awk '$1 == "onset"' | sort -k2,2n >"$work/$name.onsets"
  awk -v from="$from" '
    FNR == NR { onset[++n] = $2; len[n] = $5 / 1000; next }
    $1 == "hit" { hits[++h] = $2 }
    END {
      o = 1
      for (i = 1; i <= h; i++) {
        while (o <= n && onset[o] < hits[i] - 2e6) o++
        if (hits[i] < from) continue
        if (o <= n && onset[o] < hits[i] + 200e6 && (i == h || onset[o] < hits[i + 1]))
          printf "%s %.1f %.1f\n", hits[i], (onset[o] - hits[i]) / 1e6, len[o]
        else
          printf "%s - -\n", hits[i]
      }
    }' "$work/$name.onsets" "$work/$name.asked"
}

# The length of a hit heard whole, from the first case's sounds (the middle one).
whole_ms() {
  heard steady | awk '$3 != "-" { print $3 }' | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] + 0 }'
}

# Cases ---------------------------------------------------------------------------------------

case_steady() {
  echo " hits every 150 ms, device held"
  record steady 6
  play steady 150 20
  wait "$recording"
  heard steady >"$work/steady.pairs"
  # A hit that a busy machine keeps from starting within 100 ms is dropped by design.
  check "the hits heard (at most a few dropped on a busy machine)" \
    awk '$2 == "-" { lost++ } END { exit lost > 4 }' "$work/steady.pairs"
  # Beyond 100 ms a hit is dropped, not played late.
  check "half heard within 30 ms, none later than 130 ms: $(awk '{ printf "%s ", $2 }' "$work/steady.pairs")" \
    awk '$2 != "-" { v[++n] = $2; if ($2 > 130) late++ } END {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      exit n == 0 || late || v[int((n + 1) / 2)] > 30 }' "$work/steady.pairs"
  whole=$(whole_ms)
}

case_after_quiet() {
  echo " a hit after each quiet spell, device held as in a match, then let go"
  record quiet 10
  play quiet 900 4
  # Let go: the device is closed after the (shortened) quiet spell and opened again on the hit.
  play letgo --free 900 2
  wait "$recording"
  cp "$work/quiet.heard" "$work/letgo.heard"
  heard quiet >"$work/quiet.pairs"
  heard letgo >"$work/letgo.pairs"
  check "held: each heard within 60 ms, whole ($whole ms): $(awk '{ printf "%s/%s ", $2, $3 }' "$work/quiet.pairs")" \
    awk -v whole="$whole" '$2 == "-" || $2 > 60 || $3 < whole - 2 { bad++ } END { exit bad > 0 }' "$work/quiet.pairs"
  # Outside a match the game plays nothing; a device opened on the sound itself may lose the
  # sound's first milliseconds while PipeWire wakes its sink.
  check "let go: each heard: $(awk '{ printf "%s/%s ", $2, $3 }' "$work/letgo.pairs")" \
    awk '$2 == "-" { bad++ } END { exit bad > 0 }' "$work/letgo.pairs"
}

# restart_case NAME HOLD INTERVAL COUNT KILL_AFTER DOWN_FOR: hits; the server killed KILL_AFTER
# seconds into them and started again DOWN_FOR seconds later. Held, the sound must be back
# within a second of the server's return; let go, on the first hit after it.
restart_case() {
  local name=$1 hold=$2 interval=$3 count=$4 kill_after=$5 down_for=$6 back
  local seconds=$(( (interval * count) / 1000 + 2 ))
  record "$name" "$seconds"
  local first=$recording
  play "$name" $hold "$interval" "$count" &
  local playing=$!
  sleep "$kill_after"
  stop_sound_server
  wait "$first"
  sleep "$down_for"
  if ! restart_sound_server; then
    check "$name: the server starts again" false
    wait "$playing"
    return
  fi
  record "$name-2" "$seconds"
  back=$(awk '$1 == "ready" { print $2 }' "$work/$name-2.heard")
  wait "$playing"
  local status=$?
  wait "$recording"
  heard "$name" "$back" >"$work/$name.pairs"
  check "$name: the game goes on and ends cleanly" test "$status" = 0 -a "$(grep -c '^load ' "$work/$name.asked")" = 1
  if [ -n "$hold" ]; then
    check "$name: sound back on the first hit after the server's return: $(awk '{ printf "%s ", $2 }' "$work/$name.pairs")" \
      awk 'NR == 1 { heard = $2 != "-" } END { exit !heard }' "$work/$name.pairs"
  else
    check "$name: sound back within 1 s of the server's return: $(awk '{ printf "%s ", $2 }' "$work/$name.pairs")" \
      awk -v back="$back" '$2 != "-" { soon = $1 - back <= 1e9; exit } END { exit !soon }' "$work/$name.pairs"
  fi
  # One may be missed: on a busy machine a freshly started PipeWire was once seen to play
  # every hit about 180 ms late for a while, past the 200 ms in which a sound is paired.
  check "$name: the hits from 1 s after the return heard" \
    awk -v back="$back" '$1 > back + 1e9 && $2 == "-" { bad++ } END { exit bad > 1 }' "$work/$name.pairs"
}

case_restarts() {
  echo " the server killed mid-rally and started again, device held"
  restart_case rally "" 200 30 1.5 1
  echo " the server killed while quiet and started again, device let go"
  restart_case idle --free 1500 4 1.0 0.5
}

case_frozen() {
  echo " the server frozen for 2 s mid-rally, then resumed"
  record frozen 8
  play frozen 400 16 &
  local playing=$! stopped resumed
  sleep 1.5
  stopped=$(now_ns)
  freeze_sound_server
  sleep 2
  thaw_sound_server
  resumed=$(now_ns)
  wait "$playing"
  local status=$?
  wait "$recording"
  heard frozen >"$work/frozen.pairs"
  local stale
  # Hits asked while the server was stopped, but for the last tenth of a second, are stale.
  stale=$(awk -v from="$stopped" -v to="$resumed" '$1 == "hit" && $2 > from && $2 < to - 100e6' "$work/frozen.asked" | wc -l)
  check "frozen: the game goes on and ends cleanly" test "$status" = 0
  # Every sound heard once the server goes on belongs to a hit asked just before it.
  check "frozen: no stale hit heard after the resume ($stale asked during the freeze)" \
    awk -v resumed="$resumed" '
      FNR == NR { if ($1 == "hit") hits[++n] = $2; next }
      $1 == "onset" && $2 >= resumed - 50e6 {
        fresh = 0
        for (i = 1; i <= n; i++) if (hits[i] <= $2 + 2e6 && hits[i] >= $2 - 150e6) fresh = 1
        if (!fresh) bad++
      }
      END { exit bad > 0 }' "$work/frozen.asked" "$work/frozen.heard"
  # Played together, the stale hits would add up into one crack at full scale; one hit alone
  # stays well below it.
  check "frozen: nothing at full scale: $(awk '$1 == "onset" { printf "%s/%s ", $3, $4 }' "$work/frozen.heard")" \
    awk '$1 == "onset" && $4 > 0 { bad++ } END { exit bad > 0 }' "$work/frozen.heard"
  check "frozen: the hits from half a second after the resume heard" \
    awk -v resumed="$resumed" '$1 > resumed + 500e6 && $2 == "-" { bad++ } END { exit bad > 0 }' "$work/frozen.pairs"
}

# busy_machine TIMES COMMAND...: runs the command while programs at the usual priority keep every
# core busy TIMES over (twice, as a build beside the game does).
busy_machine() {
  local times=$1 loops=() i status
  shift
  for ((i = 0; i < times * $(nproc); i++)); do
    sh -c 'while :; do :; done' &
    loops+=($!)
  done
  "$@"
  status=$?
  kill "${loops[@]}"
  wait "${loops[@]}" 2>/dev/null
  return "$status"
}

# Matches left to run out without a hit: the end sound is the first sound the device plays, and
# its file is converted while the game waits for it. A skin's own end sound, 8-bit mono at
# 11025 Hz, takes the most converting.
end_sounds() {
  local skin=$work/odd round
  mkdir -p "$skin"
  sox -n -r 11025 -c 1 -b 8 "$skin/end.wav" synth 2 sine 440 vol 0.5
  for round in 1 2 3 4; do
    record "end-$round" 4.5
    play "end-$round" --end 250 0
    wait "$recording"
  done
}

case_end_sound_on_a_busy_machine() {
  echo " the end sound of four matches without a hit, the machine busy"
  busy_machine 2 end_sounds
  local round prompt=0 line=""
  for round in 1 2 3 4; do
    # In time: the sound starts within 0.3 s of the call (the game waits at most 1 s for it).
    if awk 'FNR == NR { if ($1 == "end") from = $2; next }
        $1 == "onset" && $2 >= from && $2 <= from + 300e6 { found = 1 } END { exit !found }' \
      "$work/end-$round.asked" "$work/end-$round.heard"; then
      prompt=$((prompt + 1))
    fi
    line="$line $(awk 'FNR == NR { if ($1 == "end") from = $2; next }
      $1 == "onset" { printf "%.0f+%.0f/", ($2 - from) / 1e6, $5 / 1000 }' "$work/end-$round.asked" "$work/end-$round.heard")"
  done
  check "busy: every end sound in time ($prompt of 4; ms from the call + ms heard:$line)" test "$prompt" = 4
}

# The threads of the game that run real-time, "CLASS NAME" each.
realtime_threads() {
  ps -L -o cls=,comm= -p "$1" | awk '$1 == "RR" || $1 == "FF"'
}

# Hits with every core kept busy four times over by programs at the usual priority: the game
# mixes on a thread that runs real-time where the machine lets a program raise its own (as
# root, or with a real-time limit), and then no hit comes out in pieces. On a machine that lets
# no program do so, nothing can keep such a load from holding the sound up: the case is skipped.
case_hits_on_a_busy_machine() {
  echo " hits every 150 ms, every core kept busy four times over"
  if ! chrt -r 20 true 2>/dev/null; then
    echo "SKIPPED  busy hits: this machine lets no program run real-time (chrt -r 20 fails)"
    return
  fi
  busy_machine 4 hits_with_the_recorder_raised
  heard busyhits >"$work/busyhits.pairs"
  check "busy hits: the game mixes on a real-time thread: $(tr '\n' ' ' <"$work/busyhits.threads")" \
    grep -q SDLAudio "$work/busyhits.threads"
  # As in the first case, a few may be lost on a busy machine: a hit whose tick the load holds
  # up for 100 ms before the game's sound thread sees it is dropped by design, and at this load
  # a hit is now and then heard with a gap inside, which runs it into the next. None is cut
  # short. Mixed at the usual priority, most of them are lost.
  check "busy hits: heard, none cut short ($whole ms whole): $(awk '{ printf "%s/%s ", $2, $3 }' "$work/busyhits.pairs")" \
    awk -v whole="$whole" '$2 == "-" { lost++ } $2 != "-" && ($2 > 130 || $3 < whole - 2) { bad++ }
      END { exit lost > 4 || bad > 0 }' "$work/busyhits.pairs"
}

# The recorder runs real-time here, so that the load does not keep it from timing what it hears.
hits_with_the_recorder_raised() {
  record busyhits 6 30
  play busyhits 150 20 &
  local playing=$!
  sleep 1
  realtime_threads "$(pgrep -n -x kelvane_sound_h)" >"$work/busyhits.threads"
  wait "$playing"
  wait "$recording"
}

# A ball caught in a paddle's zone asks for a hit on every tick: two hits always overlap.
case_two_voices() {
  echo " a hit on every tick of 16 ms for a second"
  record caught 3
  play caught 16 60 &
  local playing=$!
  sleep 1.2
  pactl list sink-inputs >"$work/caught.streams"
  wait "$playing"
  wait "$recording"
  check "caught: the game and its stream listed as Kelvane: $(grep -E 'application.name|media.name' "$work/caught.streams" | tr -d '\t' | tr '\n' ' ')" \
    eval 'grep -q "application.name = \"Kelvane\"" "$work/caught.streams" && grep -q "media.name = \"Kelvane\"" "$work/caught.streams"'
  check "caught: with the launcher's icon: $(grep -E 'application.icon_name' "$work/caught.streams" | tr -d '\t')" \
    grep -q 'application.icon_name = "org.example.Kelvane"' "$work/caught.streams"
  check "caught: nothing at full scale: $(awk '$1 == "onset" { printf "%s/%s ", $3, $4 }' "$work/caught.heard")" \
    awk '$1 == "onset" { heard++; if ($4 > 0 || $3 >= 32700) bad++ } END { exit !heard || bad > 0 }' "$work/caught.heard"
}

# The game started as a player starts it, without a match: it holds no stream on the server.
case_launch() {
  echo " the game started and left without a match"
  local game=$build/Kelvane streams=0 i
  if [ ! -x "$game" ]; then
    check "launch: the game is built" false
    return
  fi
  (cd "$root" && QT_QPA_PLATFORM=offscreen exec "$game") >"$work/launch.out" 2>&1 &
  local pid=$!
  for ((i = 0; i < 25; i++)); do
    sleep 0.2
    streams=$((streams + $(pactl list short sink-inputs 2>/dev/null | wc -l)))
  done
  kill "$pid"
  wait "$pid" 2>/dev/null
  check "launch: no stream on the server in 5 s" test "$streams" = 0
}

# Hits while no sound server runs at all, one started a moment later: the terminal gets one line
# and no more, and the sound comes back with the server.
case_no_server() {
  echo " hits held with no server at all, then one started"
  stop_sound_server
  rm -rf "$XDG_RUNTIME_DIR/pulse"
  play none 250 16 &
  local playing=$!
  sleep 2
  if ! restart_sound_server; then
    check "none: the server starts again" false
    wait "$playing"
    return
  fi
  record none-2 3
  local back
  back=$(awk '$1 == "ready" { print $2 }' "$work/none-2.heard")
  wait "$playing"
  wait "$recording"
  heard none "$back" >"$work/none.pairs"
  check "none: at most one line on the terminal: $(head -c 300 "$work/none.errors" | tr '\n' '|')" \
    test "$(wc -l <"$work/none.errors")" -le 1
  check "none: sound back within 1 s of the server's return: $(awk '{ printf "%s ", $2 }' "$work/none.pairs")" \
    awk -v back="$back" '$2 != "-" { soon = $1 - back <= 1e9; exit } END { exit !soon }' "$work/none.pairs"
}

# The game itself, as a player meets an outage: a match heard; the server killed once the game
# has let the device go; a whole match while it is away (silent, and over as soon as the ball
# is out); the server started again at the same socket; the next match must be heard. The
# game runs in an X session of its own (started once, for both servers) with a skin of its own
# sounds, and is driven by clicks and keys.
outage_skin() {
  local skin=$work/outage/Skins/Standard
  [ -e "$skin/end.wav" ] && return 0
  mkdir -p "$skin"
  cp "$root"/Skins/Standard/{tlo.bmp,pale1.bmp,pale2.bmp} "$skin/"
  sox -n -r 44100 -c 2 -b 16 "$skin/left.wav" synth 0.1 sine 600 vol 0.5
  sox -n -r 44100 -c 2 -b 16 "$skin/right.wav" synth 0.1 sine 700 vol 0.5
  sox -n -r 44100 -c 2 -b 16 "$skin/end.wav" synth 0.4 sine 440 vol 0.5
}

# Started as a player starts it with SDL's PulseAudio driver named; with no session bus it
# talks to no screen reader. Sets game_pid and main; the splash is sent away.
start_outage_game() {
  (cd "$work/outage" && exec env -u DBUS_SESSION_BUS_ADDRESS SDL_AUDIODRIVER=pulseaudio \
    "$build/Kelvane") >"$work/outage-$server.log" 2>&1 &
  game_pid=$!
  main=""
  wait_until -t 30 main_window_found || return 1
  local splash
  splash=$(wait_for_window '^Form2$' 5) && click_in "$splash" 388 100
  return 0
}

stop_outage_game() {
  if game_running; then
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null
  fi
  game_pid=""
}

# outage_match NAME [recorded]: Start pressed, then the Game over box waited for (it comes once
# the end sound has been played out) and closed with Return. Recorded, the monitor is recorded
# from just before Start until the box; $work/NAME.started holds the time of the press, and
# $work/NAME.over that of the box, if it came.
outage_match() {
  local name=$1 box
  [ "${2:-}" = recorded ] && record "$name" 60
  now_ns >"$work/$name.started"
  click_in "$main" 733 52 # Start
  rm -f "$work/$name.over"
  box=$(wait_for_window '^Kelvane$' 30 "$main") && now_ns >"$work/$name.over"
  if [ "${2:-}" = recorded ]; then
    # The monitor hands on what was played a little after the game has counted it played out.
    sleep 0.5
    kill -TERM "$recording"
    wait "$recording"
  fi
  [ -n "$box" ] && press_key_in "$box" Return && wait_until -t 5 window_hidden "$box"
}

# The game's stream is gone from the server: the device has been let go.
no_stream() { [ -z "$(pactl list short sink-inputs 2>/dev/null)" ]; }

# first_heard NAME: ms from the Start press to the first sound above 1000 in NAME's recording
first_heard() {
  awk 'FNR == NR { started = $1; next } $1 == "onset" && $3 > 1000 { printf "%.0f", ($2 - started) / 1e6; exit }' \
    "$work/$1.started" "$work/$1.heard"
}

case_outage_over_a_match() {
  echo " the game itself: a whole match while the server is away, then the next one"
  outage_skin
  if [ -z "$x_server_pid" ] && ! start_x_session; then
    check "outage: an X session for the game" false
    return
  fi
  if ! start_outage_game; then
    check "outage: the game starts" false
    stop_outage_game
    return
  fi
  outage_match outage-before recorded
  check "outage: the match before the outage heard (first sound $(first_heard outage-before) ms after Start)" \
    test -n "$(first_heard outage-before)"
  # Let go after the quiet spell, shortened here: the outage begins with no device open.
  wait_until -t 10 no_stream
  stop_sound_server
  outage_match outage-away
  check "outage: the match while the server is away ends with Game over ($(cat "$work/outage-away.started" "$work/outage-away.over" 2>/dev/null | awk 'NR == 1 { s = $1 } NR == 2 { printf "%.1f s after Start", ($1 - s) / 1e9 }'))" \
    test -s "$work/outage-away.over"
  if ! restart_sound_server; then
    check "outage: the server starts again" false
    stop_outage_game
    return
  fi
  now_ns >"$work/outage-back"
  outage_match outage-after recorded
  local first
  first=$(first_heard outage-after)
  # Heard: a sound above 1000 in the match and its end sound (peak/ms of each sound heard).
  check "outage: the next match heard (first sound $first ms after Start, $(awk 'FNR == NR { back = $1; next } $1 == "onset" && $3 > 1000 { printf "%.0f", ($2 - back) / 1e6; exit }' "$work/outage-back" "$work/outage-after.heard") ms after the server's return): $(awk '$1 == "onset" { printf "%s/%.0f ", $3, $5 / 1000 }' "$work/outage-after.heard")" \
    test -n "$first"
  check "outage: at most one line on the terminal: $(head -c 300 "$work/outage-$server.log" | tr '\n' '|')" \
    test "$(wc -l <"$work/outage-$server.log")" -le 1
  stop_outage_game
}

# Run ------------------------------------------------------------------------------------------

# In this order; KELVANE_SOUND_CASES names some of them to run those alone (steady first where
# another case compares with the length of its hits).
all_cases="steady after_quiet hits_on_a_busy_machine two_voices launch
  end_sound_on_a_busy_machine restarts outage_over_a_match frozen no_server"
started=0
for server in pulseaudio pipewire; do
  needed=(pactl)
  if [ "$server" = pulseaudio ]; then needed+=(pulseaudio); else needed+=(pipewire wireplumber pipewire-pulse dbus-daemon); fi
  missing=""
  for program in "${needed[@]}"; do
    command -v "$program" >/dev/null || missing="$missing $program"
  done
  if [ -n "$missing" ]; then
    echo "SKIPPED $server: not installed:$missing (scripts/install-deps.sh installs it)"
    continue
  fi
  if ! start_sound_server "$server" "$work/$server"; then
    echo "SKIPPED $server: the server cannot start on this machine:"
    sound_server_log | sed 's/^/    /'
    stop_sound_server
    continue
  fi
  started=$((started + 1))
  echo "$server ($(pactl info | sed -n 's/^Server Name: //p'))"
  rm -f "$work"/*.heard "$work"/*.asked "$work"/*.pairs "$work"/*.errors
  for name in ${KELVANE_SOUND_CASES:-$all_cases}; do
    "case_$name"
  done
  stop_sound_server
  stop_sound_bus
done

if [ "$started" = 0 ]; then
  echo "SKIPPED: no sound server could start on this machine"
  exit 0
fi
cases_summary
