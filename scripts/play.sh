#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in the folder that holds Skins/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh build
exec ./build/Kelvane
