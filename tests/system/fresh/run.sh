#!/usr/bin/env bash
# A player's first minute on a fresh Debian 12 machine, and the test set on the same machine.
# In a clean Debian 12 root (mmdebstrap, minbase, from this machine's own apt sources):
#  - the player's command, scripts/play.sh, run on a clean copy of the sources with only the
#    player's packages installed: it must build the game and start it, and the game's main
#    window must come up on a real X server (this machine's Xvfb, seen through its socket) and
#    stay up until stopped;
#  - then, with the whole test set installed, the whole tree configured with every option on,
#    and every program that the end-to-end suites name (needs_programs) found.
# A package missing from a set fails it with the package's name, where this machine knows which
# package brings the missing file.
#
# The roots are cached (KELVANE_FRESH_CACHE, default ~/.cache/kelvane/fresh-roots): a bare one,
# and one per package set with that set installed by scripts/install-deps.sh, under a key made
# of the set's list, so that any change to a list makes its root anew; each is made again when
# older than a week. Each run works on a throw-away layer over the cached root, and builds from
# a clean copy of the sources. Where it cannot run (not root, no mmdebstrap, no overlay mounts)
# it says so and exits 77: skipped, never passed.
# Usage: tests/system/fresh/run.sh [BUILD_FOLDER]   (not used: the suite builds its own)
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/../../.." && pwd)
# shellcheck source=tests/system/lib/programs.sh
source "$repository/tests/system/lib/programs.sh"
# shellcheck source=tests/system/lib/cases.sh
source "$repository/tests/system/lib/cases.sh"

skip() {
  echo "SKIPPED: fresh machine: $1"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "a Debian root can only be made and entered as root"
for program in mmdebstrap unshare chroot git tar; do
  command -v "$program" >/dev/null || skip "no $program on this machine"
done
grep -qw overlay /proc/filesystems || modprobe overlay 2>/dev/null ||
  skip "this kernel has no overlay file system"
needs_programs Xvfb xdotool sha256sum flock

cache=${KELVANE_FRESH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kelvane/fresh-roots}
refresh_after_days=7
mkdir -p "$cache" || skip "cannot write the cache $cache"
# One run at a time makes or reads the cached roots: a second one waits.
exec {cache_lock}>"$cache/.lock" && flock "$cache_lock"
work=$(mktemp -d /tmp/kelvane-fresh.XXXXXX)
x_server=""
cleanup() {
  [ -n "$x_server" ] && kill "$x_server" 2>/dev/null && wait "$x_server" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM


# --- What a failure was missing -------------------------------------------------------------

# package_of PATH_END: the package that brings a file whose path ends so, on this machine.
package_of() {
  dpkg -S "*$1" 2>/dev/null | awk -F': ' '{print $1; exit}'
}

# missing_packages LOG: names the packages behind what a build or a program looked for and
# did not find, as far as this machine tells.
missing_packages() {
  local log=$1 name package
  {
    sed -n "s/.*No package '\([^']*\)' found.*/\/\1.pc/p" "$log"
    sed -n 's/.*Could not find a package configuration file provided by "\([^"]*\)".*/\/\1Config.cmake/p' "$log"
    sed -n 's/.*fatal error: \([^:]*\): No such file or directory.*/\/\1/p' "$log"
  } | sort -u | while read -r name; do
    package=$(package_of "$name")
    echo "${name#/} (package ${package:-unknown here})"
  done
}

# --- The cached roots -----------------------------------------------------------------------

# fresh ROOT: made in the last week.
fresh() {
  [ -f "$1/.kelvane-made" ] && [ -z "$(find "$1/.kelvane-made" -mtime +$refresh_after_days)" ]
}

# in_root ROOT COMMAND...: runs COMMAND in ROOT with /proc, /sys, /dev, a /tmp of its own and
# this machine's X sockets and name servers, in a mount namespace of its own, so that nothing
# stays mounted however it ends.
in_root() {
  local root=$1
  shift
  cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
  unshare --mount --propagation private -- /bin/sh -c '
    root=$1
    shift
    mount -t proc proc "$root/proc" && mount --rbind /sys "$root/sys" &&
      mount --rbind /dev "$root/dev" && mount -t tmpfs tmpfs "$root/tmp" || exit 125
    if [ -d /tmp/.X11-unix ]; then
      mkdir "$root/tmp/.X11-unix" && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" || exit 125
    fi
    exec chroot "$root" "$@"' in_root "$root" "$@"
}

# A bare Debian 12 root, from this machine's own apt sources and its settings for them.
bare_root() {
  local root=$cache/bare
  fresh "$root" && return 0
  rm -rf "$root" "$root.new"
  local sources options=()
  sources=$(ls /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | head -n 1)
  for file in /etc/apt/apt.conf.d/*; do
    grep -q '^Acquire' "$file" 2>/dev/null && options+=("--aptopt=$file")
  done
  echo "making a bare Debian 12 root (mmdebstrap, minbase) in $root"
  if ! mmdebstrap --quiet --variant=minbase "${options[@]}" bookworm "$root.new" ${sources:+"$sources"} \
    >"$work/bare.log" 2>&1; then
    tail -n 20 "$work/bare.log"
    return 1
  fi
  touch "$root.new/.kelvane-made"
  mv "$root.new" "$root"
}

# set_root play|test: the bare root with that set installed by scripts/install-deps.sh from a
# clean copy of the sources; prints its folder.
set_root() {
  local set=$1 options=() key root
  [ "$set" = play ] && options=(--play)
  key=$("$repository/scripts/install-deps.sh" "${options[@]}" --list | sha256sum | cut -c1-16)
  root=$cache/$set-$key
  if ! fresh "$root"; then
    rm -rf "$root" "$root.new"
    echo "installing the $set set into a copy of the bare root ($root)" >&2
    cp -a "$cache/bare" "$root.new" || return 1
    copy_sources "$root.new/root/kelvane-install"
    if ! in_root "$root.new" /root/kelvane-install/scripts/install-deps.sh "${options[@]}" \
      >"$work/$set-install.log" 2>&1; then
      tail -n 20 "$work/$set-install.log" >&2
      rm -rf "$root.new"
      return 1
    fi
    rm -rf "$root.new/root/kelvane-install" "$root.new/var/cache/apt/archives/"*.deb
    touch "$root.new/.kelvane-made"
    # Roots of an older list are not used again.
    local older
    for older in "$cache/$set-"*; do
      [ "$older" = "$root.new" ] || rm -rf "$older"
    done
    mv "$root.new" "$root"
  fi
  echo "$root"
}

# copy_sources FOLDER: the sources as a clean clone holds them, with the changes not yet
# committed: no build folders, nothing ignored.
copy_sources() {
  mkdir -p "$1"
  git -C "$repository" ls-files -z --cached --others --exclude-standard |
    (cd "$repository" && tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null) |
    tar -xf - -C "$1"
}

# layer_over ROOT NAME: a throw-away copy of ROOT (an overlay: written files go to $work);
# prints its folder.
layer_over() {
  local layer=$work/$2
  mkdir -p "$layer/changes" "$layer/scratch" "$layer/root"
  mount -t overlay overlay -o "lowerdir=$1,upperdir=$layer/changes,workdir=$layer/scratch" \
    "$layer/root" || return 1
  echo "$layer/root"
}
drop_layer() { umount "$1" 2>/dev/null; }

# --- The player's first minute --------------------------------------------------------------

start_x_server() {
  local fifo=$work/display number=""
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" 2>"$work/xvfb.log" &
  x_server=$!
  read -r -t 20 number <"$fifo"
  [ -n "$number" ] || return 1
  display=":$number"
}

# The game's main window on the screen, seen from this machine's side of the same X server.
main_window_shown() { DISPLAY=$display xdotool search --onlyvisible --name '^Kelvane$' >/dev/null 2>&1; }

play_in_fresh_root() {
  local root layer started seconds
  root=$(set_root play) || {
    fail "the player's packages install in a clean root: $(missing_packages "$work/play-install.log")"
    return
  }
  pass "the player's packages install in a clean root"
  layer=$(layer_over "$root" play) || {
    fail "a throw-away layer over the player's root"
    return
  }
  copy_sources "$layer/home/player/kelvane"
  start_x_server || {
    fail "an X server for the player's game: $(tail -n 3 "$work/xvfb.log")"
    drop_layer "$layer"
    return
  }
  started=$SECONDS
  # As a player types it: the command, in the folder of the sources. Its sounds go to SDL's
  # dummy device, as a test machine may have no sound card. Its own process group, so that the
  # build or the game can be stopped with it.
  set -m
  in_root "$layer" /usr/bin/env DISPLAY="$display" SDL_AUDIODRIVER=dummy HOME=/home/player \
    /bin/sh -c 'cd /home/player/kelvane && exec scripts/play.sh' >"$work/play.log" 2>&1 &
  local player=$!
  set +m
  while kill -0 "$player" 2>/dev/null && ! main_window_shown; do
    ((SECONDS - started < 1200)) || break
    sleep 1
  done
  seconds=$((SECONDS - started))
  if main_window_shown; then
    sleep 3
    if kill -0 "$player" 2>/dev/null; then
      pass "scripts/play.sh in a clean root: built, and the main window on the screen after $seconds s"
    else
      fail "scripts/play.sh in a clean root: the game ended by itself: $(tail -n 5 "$work/play.log")"
    fi
  else
    local missing
    missing=$(missing_packages "$work/play.log")
    fail "scripts/play.sh in a clean root: no main window after $seconds s${missing:+; missing: $missing}"
    tail -n 15 "$work/play.log" | sed 's/^/      /'
  fi
  kill -- -"$player" 2>/dev/null
  wait "$player" 2>/dev/null
  drop_layer "$layer"
}

# --- The test set on the same machine -------------------------------------------------------

# The programs the end-to-end suites name at their top.
suite_programs() {
  grep -hE '^\s*needs_programs ' "$repository"/tests/system/*/*.sh "$repository"/tests/system/lib/*.sh \
    "$repository"/tests/fuzz/*.sh 2>/dev/null | sed 's/^\s*needs_programs //; s/#.*//' | tr ' ' '\n' |
    grep -v '^$' | sort -u
}

test_set_in_fresh_root() {
  local root layer program missing=()
  root=$(set_root test) || {
    fail "the test set installs in a clean root: $(missing_packages "$work/test-install.log")"
    return
  }
  pass "the test set installs in a clean root"
  layer=$(layer_over "$root" test) || {
    fail "a throw-away layer over the test set's root"
    return
  }
  copy_sources "$layer/root/kelvane"
  if in_root "$layer" /bin/sh -c 'cd /root/kelvane && cmake -S . -B /tmp/everything -G Ninja \
      -DBUILD_TESTING=ON -DKELVANE_BUILD_TOOLS=ON -DKELVANE_BUILD_BENCH=ON -DKELVANE_SANITIZE=ON' \
    >"$work/configure.log" 2>&1; then
    pass "the whole tree configures with every option on"
  else
    fail "the whole tree configures with every option on; missing: $(missing_packages "$work/configure.log")"
    grep -A3 'Error' "$work/configure.log" | head -n 12 | sed 's/^/      /'
  fi
  while read -r program; do
    in_root "$layer" /bin/sh -c "command -v '$program'" >/dev/null 2>&1 && continue
    missing+=("$program (package $(package_of "/$(basename "$program")" || true))")
  done < <(suite_programs)
  if ((${#missing[@]} == 0)); then
    pass "every program the end-to-end suites call: $(suite_programs | wc -l) found"
  else
    fail "programs the end-to-end suites call, not in the test set: ${missing[*]}"
  fi
  drop_layer "$layer"
}

bare_root || {
  fail "a bare Debian 12 root made with mmdebstrap"
  cases_summary
  exit 1
}
play_in_fresh_root
test_set_in_fresh_root
cases_summary
