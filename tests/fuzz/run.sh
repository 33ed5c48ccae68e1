#!/usr/bin/env bash
# Fuzzes the skin bitmap reader and the wave reading with libFuzzer, side by side, each for a
# short while (KELVANE_FUZZ_SECONDS each, default 45). Built here with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer; the first argument (the main build folder) is not needed. Exits
# non-zero on a crash, a hang, a leak, an allocation above its bound (below), or a result the
# reader must not give.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/system/lib/programs.sh
source "$root/tests/system/lib/programs.sh"
needs_programs clang++ sox pkg-config
work=$(mktemp -d /tmp/kelvane-fuzz-run-XXXXXX)
trap 'rm -rf "$work"' EXIT
seconds=${KELVANE_FUZZ_SECONDS:-45}

flags=(-std=c++20 -g -O1 -fPIC -I"$root" $(pkg-config --cflags Qt6Gui))
libs=($(pkg-config --libs Qt6Gui))
sanitize=(-fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
# The three programs are built side by side.
clang++ "${flags[@]}" "${sanitize[@]}" \
  "$root/tests/fuzz/fuzz_bitmap_file.cpp" "$root"/bitmaps/{bitmap_file,bitmap_header,channel_scaling,run_length_pixels,shown_bitmap}.cpp \
  "${libs[@]}" -o "$work/fuzz_bitmap_file" &
bitmap_build=$!
clang++ "${flags[@]}" "$root/tests/fuzz/make_seeds.cpp" "${libs[@]}" -o "$work/make_seeds" &
seeds_build=$!
# The wave reading calls SDL through the game's stand-ins, which load it by its full path.
sdl_library=$(pkg-config --variable=libdir sdl2)/libSDL2-2.0.so.0
clang++ -std=c++20 -g -O1 -I"$root" $(pkg-config --cflags sdl2) "${sanitize[@]}" \
  -DKELVANE_SDL_LIBRARY="\"$sdl_library\"" \
  "$root/tests/fuzz/fuzz_wave_decoding.cpp" "$root/toolkit/audio/wave_decoding.cpp" \
  "$root/toolkit/sdl/sdl_library.cpp" -ldl -o "$work/fuzz_wave_decoding" &
wave_build=$!
wait "$bitmap_build"
wait "$seeds_build"
wait "$wave_build"

# Starting inputs: small bitmaps of the kinds a skin may hold, and short sounds of the kinds
# the game plays, made by sox.
mkdir -p "$work/bitmap-corpus" "$work/bitmap-seeds" "$work/wave-corpus" "$work/wave-seeds"
QT_QPA_PLATFORM=offscreen "$work/make_seeds" "$work/bitmap-seeds"
printf 'BM' > "$work/bitmap-seeds/signature-only"
wave_kinds=("-b 8 -c 1" "-b 16 -c 2" "-b 24 -c 6" "-b 32 -c 3" "-e floating-point -b 32 -c 2"
  "-e mu-law -c 1" "-e a-law -c 2" "-e ima-adpcm -c 1" "-e ms-adpcm -c 2")
for i in "${!wave_kinds[@]}"; do
  # shellcheck disable=SC2086
  sox -n -r 8000 ${wave_kinds[$i]} "$work/wave-seeds/kind-$i.wav" synth 0.02 sine 440
done

# fuzz <name> <corpus> <seeds> <largest allocation in MB>: runs one fuzzer for its time,
# keeping a failing input.
fuzz() {
  local name=$1 corpus=$2 seeds=$3 malloc_limit=$4
  echo "Fuzzing $name for ${seconds}s"
  "$work/$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -malloc_limit_mb="$malloc_limit" \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/$name-" \
    "$corpus" "$seeds" 2> "$work/$name.log" || {
    tail -n 40 "$work/$name.log"
    mkdir -p "$root/build-fuzz-artifacts"
    cp "$work/$name"-crash-* "$work/$name"-timeout-* "$work/$name"-leak-* "$work/$name"-oom-* \
      "$root/build-fuzz-artifacts/" 2> /dev/null || true
    echo "FAILED: the failing input is kept in build-fuzz-artifacts/"
    return 1
  }
  grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$work/$name.log" || true
}

# Both fuzzers run for their whole time side by side, each on a core of its own; what each
# printed is shown once both are done. A bitmap is decoded only as far as its control shows it,
# 640 x 480 at most; a sound is converted in pieces, and reads no more than its file holds.
fuzz fuzz_bitmap_file "$work/bitmap-corpus" "$work/bitmap-seeds" 64 >"$work/bitmap.out" 2>&1 &
bitmap_fuzz=$!
fuzz fuzz_wave_decoding "$work/wave-corpus" "$work/wave-seeds" 64 >"$work/wave.out" 2>&1 &
wave_fuzz=$!
status=0
wait "$bitmap_fuzz" || status=1
wait "$wave_fuzz" || status=1
cat "$work/bitmap.out" "$work/wave.out"
[ "$status" -eq 0 ] || exit 1
echo "Fuzzing passed."
