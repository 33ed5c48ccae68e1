#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and widget tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the end-to-end suites, which run the
# game as players get it in real X servers, Wayland compositors, sound servers and a clean
# Debian root.
# Two trees: build/ holds the game as players get it, the programs the end-to-end suites drive
# and the package; build-asan/ the game and its tests under the sanitizers, optimised as the
# game is (the tests' own code lightly), as the real-time sound tests need on a loaded machine.
# The tests run side by side (KELVANE_TEST_JOBS at once, default twice the cores: most of them
# wait for timers and windows); the ones that time sounds in real time run alone (RUN_SERIAL).
# The generators and the benchmarks' programs are built by scripts/check.sh and bench/run.sh.
# Each step says how long it took; a suite that cannot run on this machine says so and is
# listed as skipped (exit code 77), never as passed.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
scripts/install-deps.sh || exit 1

jobs=${KELVANE_TEST_JOBS:-$((2 * $(nproc)))}
failures=()
skipped=()
step() {
  local name=$1 status=0
  shift
  local started=$SECONDS
  echo "=== $name"
  "$@" || status=$?
  case $status in
    0) ;;
    77) skipped+=("$name") ;;
    *) failures+=("$name") ;;
  esac
  echo "=== $name: $((SECONDS - started)) s (load $(cut -d' ' -f1 /proc/loadavg))"
}

step "build" scripts/build.sh build -DBUILD_TESTING=ON -DKELVANE_UNIT_TESTS=OFF \
  -DKELVANE_BUILD_TOOLS=OFF -DKELVANE_BUILD_BENCH=OFF
step "build with sanitizers" scripts/build.sh build-asan -DKELVANE_SANITIZE=ON -DBUILD_TESTING=ON \
  -DKELVANE_BUILD_TOOLS=OFF -DKELVANE_BUILD_BENCH=OFF
step "tests with sanitizers" ctest --test-dir build-asan --output-on-failure --timeout 600 \
  --parallel "$jobs"
step "hardening" ctest --test-dir build --output-on-failure --timeout 300
for suite in tests/system/*/run.sh tests/fuzz/run.sh; do
  step "$suite" "$suite" build
done

((${#skipped[@]})) && echo "SKIPPED: ${skipped[*]}"
if ((${#failures[@]})); then
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "All test steps passed${skipped:+ but the skipped ones}."
