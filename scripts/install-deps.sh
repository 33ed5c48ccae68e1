#!/usr/bin/env bash
# Installs every Debian 12 package the game needs to build, run and be tested, if any is missing;
# with --play (scripts/play.sh) only the ones it needs to be built and to run.
# Usage: scripts/install-deps.sh [--play]
set -euo pipefail

packages=(
  # building
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # tests feed windows the display server's events through Qt's platform interface
  qt6-base-private-dev
  libsdl2-dev
  libxcb1-dev
  # the sound test with a PulseAudio server that never answers: SDL loads this client library
  libpulse0
  # the sound suite and benchmark on real sound servers of their own (PulseAudio, and PipeWire
  # with its PulseAudio service and session manager), driven and recorded with pactl
  pulseaudio pulseaudio-utils pipewire pipewire-bin pipewire-pulse wireplumber libpulse-dev
  # the game's font, so it looks the same on every machine
  fonts-liberation
  # sanitizer and fuzzing runtimes
  clang libclang-rt-14-dev
  # sound files of every kind for the wave reading's tests and fuzzing seeds, and what sox
  # reads from them to compare with; hardening-check, to look at the built program's hardening
  sox devscripts
  # end-to-end tests: a real X server, window managers (mutter and metacity want a session
  # bus), real input, screenshots, another program's window (xlogo)
  xvfb openbox mutter metacity icewm dbus-daemon xdotool wmctrl imagemagick x11-utils x11-apps
  # more of Debian's window managers, which differ in how they restore, stack and maximise:
  # Xfce's, fluxbox and KDE's (with the frames it draws by default)
  xfwm4 fluxbox kwin-x11 kwin-style-breeze
  # the Wayland end-to-end tests: two compositors with Xwayland, Qt's Wayland platform (which
  # the game also uses when a player asks for native Wayland), a private /tmp/.X11-unix
  weston xwayland qt6-wayland util-linux
  # the X server's keyboard map, read by the game to tell layouts with Latin letters from others
  libxkbcommon-x11-dev
  # the accessibility suite reads the game as a screen reader does (the accessibility bus and
  # its Python bindings); the layout suite switches keyboard layouts (setxkbmap, xkb-data) and
  # presses keys by key code (libXtst through Python)
  at-spi2-core python3-pyatspi x11-xkb-utils xkb-data libxtst6 python3
  orca # the Orca suite plays the game with Debian's screen reader (its speech only logged)
  # packaging, and checking the package as a distribution would
  dpkg-dev desktop-file-utils file lintian appstream appstream-compose man-db
  # a compiler cache, which the builds use when it is installed
  ccache
)

# A player's set: the game's build tools and libraries (fontconfig's headers come with the
# tests' qt6-base-private-dev above) and its font.
play_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev libsdl2-dev libxcb1-dev libfontconfig-dev
  fonts-liberation
)
if [ "${1:-}" = --play ]; then
  packages=("${play_packages[@]}")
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
