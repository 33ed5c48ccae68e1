#!/usr/bin/env bash
# Installs what the game needs that is missing, builds only the game (no tests, tools or
# benchmarks) and starts it in the folder that holds Skins/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --play
scripts/build.sh build -DBUILD_TESTING=OFF -DKELVANE_BUILD_TOOLS=OFF -DKELVANE_BUILD_BENCH=OFF
exec ./build/Kelvane
