#!/usr/bin/env bash
# Configures and builds into the given folder (default: build). Extra arguments go to cmake,
# after the ones here, which they may override.
# The configure step's report is shown only when it fails: it names what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
# Optimised, with line tables for debugging (-g1): a debugger's and the sanitizers' backtraces
# name files and lines, for four fifths of the compile time of the full information, which the
# package strips anyway.
if ! report=$(cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "$@" 2>&1); then
  printf '%s\n' "$report" >&2
  exit 1
fi
cmake --build "$dir"
