#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the end-to-end suites, which run the
# game as players get it in real X servers, Wayland compositors, sound servers, beside a real
# screen reader and in a clean Debian root; the unit and widget tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, built at the lowest priority while the suites run; the fuzzers.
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
  return "$status"
}

# background NAME COMMAND...: starts a step beside the ones that follow, at the lowest CPU
# priority; finish_background shows what it printed and counts it as step() does.
background() {
  background_name=$1
  shift
  background_log=$(mktemp)
  background_started=$SECONDS
  nice -n 19 "$@" >"$background_log" 2>&1 &
  background_pid=$!
  trap 'kill "$background_pid" 2>/dev/null' EXIT
}
finish_background() { step "$background_name" wait_for_background; }
wait_for_background() {
  local status=0
  wait "$background_pid" || status=$?
  cat "$background_log"
  rm -f "$background_log"
  echo "(ran for $((SECONDS - background_started)) s beside the suites)"
  return "$status"
}

step "build" scripts/build.sh build -DBUILD_TESTING=ON -DKELVANE_UNIT_TESTS=OFF \
  -DKELVANE_BUILD_TOOLS=OFF -DKELVANE_BUILD_BENCH=OFF
# The end-to-end suites wait on windows, servers and readers most of the time: the sanitized
# build fills the CPU they leave, and gives it back whenever they need it. The sanitized tests
# (real-time sound among them) and the sound suite run once it is done, with the machine to
# themselves.
background "build with sanitizers" scripts/build.sh build-asan -DKELVANE_SANITIZE=ON \
  -DKELVANE_FAST_LINK=ON -DBUILD_TESTING=ON -DKELVANE_BUILD_TOOLS=OFF -DKELVANE_BUILD_BENCH=OFF
step "hardening" ctest --test-dir build --output-on-failure --timeout 300
# The sound suite times what is heard to the millisecond, on servers that run without real-time
# scheduling where the machine grants none: it runs once the build is done, with the machine to
# itself but for the load its own busy case makes.
alone=tests/system/sound/run.sh
for suite in tests/system/*/run.sh; do
  [ "$suite" = "$alone" ] || step "$suite" "$suite" build
done
finish_background
sanitized_build=$?
step "$alone" "$alone" build
if ((sanitized_build == 0)); then
  step "tests with sanitizers" ctest --test-dir build-asan --output-on-failure --timeout 600 \
    --parallel "$jobs"
fi
step "tests/fuzz/run.sh" tests/fuzz/run.sh build

((${#skipped[@]})) && echo "SKIPPED: ${skipped[*]}"
if ((${#failures[@]})); then
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "All test steps passed${skipped:+ but the skipped ones}."
