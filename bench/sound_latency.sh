#!/usr/bin/env bash
# How soon a hit is heard, on real sound servers: PulseAudio and PipeWire (pipewire-pulse), each
# started here in a private folder with a null sink whose monitor is recorded
# (tests/system/sound). The game's sound code plays the hits as a match does
# (kelvane_sound_hits: the device held, a hit every 250 ms); beside it, in alternating rounds of
# the same run, a minimal SDL2 program (bench_minimal_sdl_hits) at 1024 frames and at the
# game's buffer for that server, so that other work on the machine weighs on all alike.
# Figures per row: the time from asking for a hit to its first sound on the monitor, median and
# 95th percentile, in ms; hits never heard, sounds heard that no hit asked for, hits heard
# with their start cut; the first hit after 3.3 s of quiet; the time from the end sound's last
# sound to the return of its call (before the "Game over !" box: must not be negative); and the
# CPU the game's sound uses in 3 s of silence with the device held, and once let go.
# Usage: bench/sound_latency.sh [BUILD_FOLDER [EARLIER_BUILD_FOLDER]]   (default: build; each
# configured already). An earlier build's kelvane_sound_hits, from another version of the game,
# is measured in the same rounds and shown beside.
# BENCH_ROUNDS (default 2) sets the rounds; BENCH_SERVERS (default "pulseaudio pipewire").
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-build}
[[ $build == /* ]] || build=$root/$build
earlier=${2:-}
[ -z "$earlier" ] || [[ $earlier == /* ]] || earlier=$root/$earlier
rounds=${BENCH_ROUNDS:-2}
servers=${BENCH_SERVERS:-pulseaudio pipewire}
hits=40
interval=250

cmake --build "$build" --target kelvane_sound_hits kelvane_monitor_onsets bench_minimal_sdl_hits \
  >/dev/null || exit 1
if [ -n "$earlier" ]; then
  cmake --build "$earlier" --target kelvane_sound_hits >/dev/null || exit 1
fi
# shellcheck source=tests/system/sound/sound_servers.sh
source "$root/tests/system/sound/sound_servers.sh"

sound_work sound-bench "${BENCH_KEEP:-}"

# recorded NAME SECONDS COMMAND...: runs the command in the skin folder while the monitor is
# recorded; both outputs go to $work/NAME.
recorded() {
  local name=$1 seconds=$2 recorder
  shift 2
  "$build/kelvane_monitor_onsets" kelvane_null.monitor "$seconds" >"$work/$name.heard" &
  recorder=$!
  sleep 0.3
  (cd "$skin" && "$@") >"$work/$name.asked" 2>/dev/null
  wait "$recorder"
}

# paired NAME: the hits of that run paired with what was heard
paired() {
  awk -v full="${full:-0}" -f "$here/sound_latency.awk" "$work/$1.asked" "$work/$1.heard"
}

# figures ROW_LABEL LINES...: median, p95, missed, extra and cut over the paired lines of all
# rounds
figures() {
  local label=$1
  shift
  printf '%s\n' "$@" | awk -v label="$label" '
    { n = split($2, l, ","); for (i = 1; i <= n; i++) if (l[i] != "-") v[++count] = l[i] + 0
      missed += $4; extra += $6; cut += $8; if ($10 != "-") box = box (box == "" ? "" : " ") $10 }
    END {
      for (i = 1; i <= count; i++) for (j = i + 1; j <= count; j++) if (v[j] < v[i]) { t = v[i]; v[i] = v[j]; v[j] = t }
      if (count == 0) { printf "  %-44s nothing heard\n", label; exit }
      p95 = int(count * 0.95 + 0.999); if (p95 > count) p95 = count
      printf "  %-44s %6.1f / %6.1f ms   heard %d, missed %d, extra %d, cut %d%s\n", label,
        v[int((count + 1) / 2)], v[p95], count, missed, extra, cut, (box == "" ? "" : ", box after end sound: " box " ms")
    }'
}

for server in $servers; do
  if ! start_sound_server "$server" "$work/$server"; then
    echo "$server: the server did not start"; sound_server_log; stop_sound_server; continue
  fi
  if [ "$server" = pipewire ]; then short=256; driver=pipewire; else short=512; driver=pulseaudio; fi
  minimal_1024=() minimal_short=() game=() quiet=() cpu=() old_game=() old_quiet=() old_cpu=()
  full=0
  seconds=$(( (hits * interval) / 1000 + 2 ))
  for ((round = 1; round <= rounds; round++)); do
    recorded "m1024-$round" "$seconds" env SDL_AUDIODRIVER=$driver "$build/bench_minimal_sdl_hits" 1024 left.wav "$interval" "$hits"
    if [ "$full" = 0 ]; then
      full=$(awk '$1 == "onset" { print $5 }' "$work/m1024-$round.heard" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] + 0 }')
    fi
    minimal_1024+=("$(paired "m1024-$round")")
    recorded "mshort-$round" "$seconds" env SDL_AUDIODRIVER=$driver "$build/bench_minimal_sdl_hits" "$short" left.wav "$interval" "$hits"
    minimal_short+=("$(paired "mshort-$round")")
    recorded "game-$round" "$((seconds + 3))" "$build/kelvane_sound_hits" --end "$interval" "$hits"
    game+=("$(paired "game-$round")")
    recorded "quiet-$round" 16 "$build/kelvane_sound_hits" 3300 4
    quiet+=("$(paired "quiet-$round")")
    cpu+=("$(cd "$skin" && "$build/kelvane_sound_hits" --silent 3000 1000 1 | awk '/cpu_ms/ { printf "%s %s ", $1, $2 }')")
    if [ -n "$earlier" ]; then
      recorded "old-game-$round" "$((seconds + 3))" "$earlier/kelvane_sound_hits" --end "$interval" "$hits"
      old_game+=("$(paired "old-game-$round")")
      recorded "old-quiet-$round" 16 "$earlier/kelvane_sound_hits" 3300 4
      old_quiet+=("$(paired "old-quiet-$round")")
      old_cpu+=("$(cd "$skin" && "$earlier/kelvane_sound_hits" --silent 3000 1000 1 | awk '/cpu_ms/ { printf "%s %s ", $1, $2 }')")
    fi
  done
  echo "$server ($(pactl info | sed -n 's/^Server Name: //p')), $rounds rounds, median / p95:"
  figures "minimal SDL2 program, 1024 frames" "${minimal_1024[@]}"
  figures "minimal SDL2 program, $short frames ($driver)" "${minimal_short[@]}"
  figures "game: hit -> heard, device open" "${game[@]}"
  figures "game: first hit after 3.3 s of quiet" "${quiet[@]}"
  echo "  game CPU in 3 s of silence: ${cpu[*]}"
  if [ -n "$earlier" ]; then
    figures "earlier game: hit -> heard, device open" "${old_game[@]}"
    figures "earlier game: first hit after 3.3 s of quiet" "${old_quiet[@]}"
    echo "  earlier game CPU in 3 s of silence: ${old_cpu[*]}"
  fi
  stop_sound_server
done
