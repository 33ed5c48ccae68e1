#!/usr/bin/env bash
# Configures and builds into the given folder (default: build). Extra arguments go to cmake.
# The configure step's report is shown only when it fails: it names what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
if ! report=$(cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" 2>&1); then
  printf '%s\n' "$report" >&2
  exit 1
fi
cmake --build "$dir"
