#!/usr/bin/env bash
# The quick test loop, to run after each change: builds the game, its unit and widget tests, the
# picture and sound generators and the benchmarks' programs into build-check/ (Debug, with
# AddressSanitizer and UndefinedBehaviorSanitizer, file by file so that a missing include shows,
# through the compiler cache) and runs the tests side by side, leaving out the ones labelled
# realtime, which wait for sounds in real time: scripts/test.sh runs those, and everything else
# but the generators and benchmarks, which only this loop and bench/run.sh build. Arguments go
# to ctest, e.g. scripts/check.sh -R forms_
# KELVANE_TEST_JOBS sets how many tests run at once (default: twice the cores, as most of them
# spend their time waiting for timers and windows).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-check

# Configured once; later builds configure again by themselves when a CMakeLists.txt changes.
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKELVANE_SANITIZE=ON \
    -DKELVANE_UNITY_BUILD=OFF -DKELVANE_FAST_LINK=ON -DKELVANE_BUILD_TOOLS=ON \
    -DKELVANE_BUILD_BENCH=ON >/dev/null
fi
cmake --build "$dir"
ctest --test-dir "$dir" --label-exclude realtime --parallel "${KELVANE_TEST_JOBS:-$((2 * $(nproc)))}" \
  --timeout 600 --output-on-failure "$@"
