#!/usr/bin/env bash
# Benchmark of the game's parts under stress, without a display: the folder list entering a
# folder of 10,000 to 100,000 subfolders, how late a 64 Hz tick comes around hits that play odd
# sound files (1 Hz, 200 MB, a FIFO, the largest file still played), the peak memory after
# those hits, and the CPU used once the sounds are over.
# Usage: bench/stress.sh [BUILD_FOLDER]   (relative to the repository root; default:
# build-bench), or bench/run.sh stress
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/measure.sh
source "$here/measure.sh"
build=$(build_folder "${1:-build-bench}")

build_bench "$build" no-window
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The folders of the folder-list figure are made in memory where there is room: on a disk,
# making and removing 140,000 of them takes minutes.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
echo "Stress benchmark, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
"$build/bench_folder_list" 10000 30000 100000
echo "aim: 100000 subfolders in < 1 s, growing in step with the number of entries"
echo
"$build/bench_sound_stress"
echo "aim: no tick more than 5 ms late because of a sound, memory < 128 MB, idle CPU <= 0.1 %"
