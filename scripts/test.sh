#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the test suite, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the end-to-end tests in a real X server.
# The tests run side by side (KELVANE_TEST_JOBS at once, default twice the cores: most of them
# wait for timers and windows); the ones that time sounds in real time run alone (RUN_SERIAL).
# The sanitized build holds only the game and its tests, which are all it runs: tools,
# benchmarks and the package are built once, in build/. It stays an optimised build, as the
# real-time sound tests need one on a loaded machine (scripts/check.sh's Debug tree leaves them
# out).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
scripts/install-deps.sh || exit 1

jobs=${KELVANE_TEST_JOBS:-$((2 * $(nproc)))}
failures=()
step() {
  local name=$1
  shift
  local started=$SECONDS
  echo "=== $name"
  if ! "$@"; then
    failures+=("$name")
  fi
  echo "=== $name: $((SECONDS - started)) s"
}

build_with_sanitizers() {
  scripts/build.sh build-asan -DKELVANE_SANITIZE=ON -DBUILD_TESTING=ON -DKELVANE_BUILD_TOOLS=OFF \
    -DKELVANE_BUILD_BENCH=OFF
}

step "build" scripts/build.sh build -DBUILD_TESTING=ON -DKELVANE_BUILD_TOOLS=ON -DKELVANE_BUILD_BENCH=ON
step "tests" ctest --test-dir build --output-on-failure --timeout 300 --parallel "$jobs"
step "build with sanitizers" build_with_sanitizers
step "tests with sanitizers" ctest --test-dir build-asan --output-on-failure --timeout 600 \
  --parallel "$jobs"
for suite in tests/system/*/run.sh tests/fuzz/run.sh; do
  step "$suite" "$suite" build
done

if ((${#failures[@]})); then
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "All test steps passed."
