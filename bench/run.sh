#!/usr/bin/env bash
# The benchmarks' one entry. Every measure builds into the same folder (default build-bench/,
# RelWithDebInfo, no tests or tools): the game as players get it, the same game with the tick
# trace and the controllers' measure (build-bench/bench/Kelvane), and the measuring programs.
# Usage: bench/run.sh WHAT [BUILD_FOLDER]
#   start, play    the game beside a bare Qt window under Xvfb: the time, CPU and memory from
#                  start to the window on the screen, the CPU idle and in play, the rate and
#                  regularity of the ticks (game.sh; start-up and play are measured in the same
#                  alternating rounds, so either name runs both; BENCH_ROUNDS, default 3)
#   instructions   the instructions of start-up and of one match tick under callgrind, beside
#                  the bare window (start_instructions.sh, then play_instructions.sh)
#   controllers    the CPU in play and idle without and with a game controller (controllers.sh)
#   stress         the folder list and the sound under stress, without a display (stress.sh)
#   sound          how soon a hit is heard on real PulseAudio and PipeWire servers, beside a
#                  minimal SDL2 program (sound_latency.sh; its build folder is the test build,
#                  default build/, as it uses the sound suite's programs)
#   keys           how soon a paddle key moves the paddle, without and with Orca (key_delay.sh)
#   all            each of them in turn
# The last figures, beside their floors and aims, are kept in bench/baseline.md.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

usage() {
  sed -n '5,19s/^# \{0,1\}//p' "$0"
  exit 2
}

[ $# -ge 1 ] || usage
what=$1
shift

case $what in
  start | play | game) exec "$here/game.sh" "$@" ;;
  instructions) "$here/start_instructions.sh" "$@" && exec "$here/play_instructions.sh" "$@" ;;
  controllers) exec "$here/controllers.sh" "$@" ;;
  stress) exec "$here/stress.sh" "$@" ;;
  sound) exec "$here/sound_latency.sh" "$@" ;;
  keys) exec "$here/key_delay.sh" "$@" ;;
  all)
    failed=()
    for measure in game instructions controllers stress; do
      echo "=== bench/run.sh $measure"
      "$0" "$measure" "$@" || failed+=("$measure")
    done
    ((${#failed[@]} == 0)) || { echo "FAILED: ${failed[*]}"; exit 1; }
    ;;
  *) usage ;;
esac
