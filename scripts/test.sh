#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the test suite, the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the end-to-end tests in a real X server.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh || exit 1

failures=()
step() {
  local name=$1
  shift
  echo "=== $name"
  if ! "$@"; then
    failures+=("$name")
  fi
}

step "build" scripts/build.sh build
step "tests" ctest --test-dir build --output-on-failure --timeout 300
step "build with sanitizers" scripts/build.sh build-asan -DKELVANE_SANITIZE=ON
step "tests with sanitizers" ctest --test-dir build-asan --output-on-failure --timeout 600
for suite in tests/system/*/run.sh tests/fuzz/run.sh; do
  step "$suite" "$suite" build
done

if ((${#failures[@]})); then
  echo "FAILED: ${failures[*]}"
  exit 1
fi
echo "All test steps passed."
