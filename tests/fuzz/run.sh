#!/usr/bin/env bash
# Fuzzes the skin bitmap reader with libFuzzer for a short while (KELVANE_FUZZ_SECONDS,
# default 60). Built here with clang, AddressSanitizer and UndefinedBehaviorSanitizer; the
# first argument (the main build folder) is not needed. Exits non-zero on a crash, a hang,
# a leak or a text the reader must not give.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/kelvane-fuzz-run-XXXXXX)
trap 'rm -rf "$work"' EXIT
seconds=${KELVANE_FUZZ_SECONDS:-60}

flags=(-std=c++20 -g -O1 -fPIC -I"$root" $(pkg-config --cflags Qt6Gui))
libs=($(pkg-config --libs Qt6Gui))
clang++ "${flags[@]}" -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  "$root/tests/fuzz/fuzz_bitmap_file.cpp" "$root/skins/bitmap_file.cpp" "$root/skins/plain_bitmap.cpp" \
  "${libs[@]}" -o "$work/fuzz_bitmap_file"
clang++ "${flags[@]}" "$root/tests/fuzz/make_seeds.cpp" "${libs[@]}" -o "$work/make_seeds"

mkdir -p "$work/corpus" "$work/seeds"
QT_QPA_PLATFORM=offscreen "$work/make_seeds" "$work/seeds"
printf 'BM' > "$work/seeds/signature-only"
echo "Fuzzing the bitmap reader for ${seconds}s"
"$work/fuzz_bitmap_file" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
  -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/" \
  "$work/corpus" "$work/seeds" 2> "$work/log" || {
  tail -n 40 "$work/log"
  mkdir -p "$root/build-fuzz-artifacts"
  cp "$work"/crash-* "$work"/timeout-* "$work"/leak-* "$work"/oom-* \
    "$root/build-fuzz-artifacts/" 2> /dev/null || true
  echo "FAILED: the failing input is kept in build-fuzz-artifacts/"
  exit 1
}
grep -E '^stat::(number_of_executed_units|peak_rss_mb)' "$work/log" || true
echo "Fuzzing passed."
