#!/usr/bin/env bash
# Installs the Debian 12 packages listed in scripts/packages.txt that are missing: all of them,
# or with --play (scripts/play.sh) only the ones a player needs to build and run the game.
# --list prints the chosen set instead, one package a line, and installs nothing.
# Usage: scripts/install-deps.sh [--play] [--list]
set -euo pipefail
cd "$(dirname "$0")/.."

set_wanted=test
list_only=false
for argument in "$@"; do
  case $argument in
    --play) set_wanted=play ;;
    --list) list_only=true ;;
    *)
      echo "usage: scripts/install-deps.sh [--play] [--list]" >&2
      exit 2
      ;;
  esac
done

# The test set holds the player's set and the rest.
packages=()
while read -r package needed_by _; do
  case $package in '' | '#'*) continue ;; esac
  if [ "$set_wanted" = test ] || [ "$needed_by" = play ]; then
    packages+=("$package")
  fi
done <scripts/packages.txt

if $list_only; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
