#!/usr/bin/env bash
# The Debian package, end to end: builds it from the given build folder; checks it as a
# distribution would (lintian, AppStream, the launcher, the icons, the manual page); installs it
# on this machine with apt-get; starts the installed game the way its launcher does, in a real
# X server, where it must show the default skin and no error box; then removes it again, and
# nothing of it may be left in /usr.
# Usage: tests/system/package/run.sh <build folder>
#
# The installation is system-wide: a lock keeps two runs of this test apart, the game runs only
# for as long as the checks take, and the package is removed however the test ends. A kelvane
# package that was installed before the test is left alone, and the installation is not tried.
# The checks are functions that `check` calls by name, which shellcheck cannot follow.
# shellcheck disable=SC2317
set -uo pipefail

if (($# != 1)); then
  echo "usage: $0 <build folder>" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
repository=$(cd "$here/../../.." && pwd)
build=$(cd "$1" && pwd) || exit 2

# shellcheck source=tests/system/lib/x_session.sh
source "$repository/tests/system/lib/x_session.sh"
# shellcheck source=tests/system/lib/screen.sh
source "$repository/tests/system/lib/screen.sh"
# shellcheck source=tests/system/lib/cases.sh
source "$repository/tests/system/lib/cases.sh"
needs_programs cmake cpack lintian appstreamcli desktop-file-validate dpkg-deb apt-get man flock file

id=org.example.Kelvane
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

work=$(mktemp -d -t kelvane-package.XXXXXX)
# apt reads the package as its own unprivileged user.
chmod 755 "$work"
game=""
installed_by_us=false

remove_package() {
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get remove -y -qq \
    -o DPkg::Lock::Timeout=300 kelvane >"$work/remove.log" 2>&1
}
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  stop_x_session
  if $installed_by_us; then
    remove_package || echo "could not remove the kelvane package: $(tail -n 3 "$work/remove.log")"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM # so that the clean-up runs

# check NAME COMMAND...: the command's output is the reason when it fails.
check() {
  local name=$1 output
  shift
  if output=$("$@" 2>&1); then pass "$name"; else fail "$name" "$output"; fi
}
finish() {
  cases_summary
  exit
}

desktop_key() { sed -n "s/^$2=//p" "$1" | head -n 1; }

# --- The package ---------------------------------------------------------------------------
cmake --build "$build" >/dev/null || {
  fail "package built" "the build folder does not build"
  finish
}
if ! (cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1); then
  fail "package built" "cpack failed: $(tail -n 3 "$work/cpack.log")"
  finish
fi
package=$(find "$work/package" -maxdepth 1 -name 'kelvane_*.deb' | head -n 1)
if [ -z "$package" ]; then
  fail "package built" "no kelvane_*.deb in $work/package"
  finish
fi
chmod 755 "$work/package"
pass "package built: $(basename "$package")"

depends_on_libraries_and_font() {
  local depends needed missing=()
  depends=$(dpkg-deb -f "$package" Depends)
  for needed in libqt6widgets6 libsdl2-2.0-0 fonts-liberation; do
    grep -Eq "(^|, )$needed( |,|$)" <<<"$depends" || missing+=("$needed")
  done
  ((${#missing[@]} == 0)) || { echo "missing ${missing[*]} in: $depends"; return 1; }
}
check "package depends on Qt 6 Widgets, SDL2 and the font" depends_on_libraries_and_font

# Lintian as a Debian archive runs it, and its pedantic tags too; no tag of ours is overridden.
lintian_is_clean() {
  local status=0
  lintian --pedantic --fail-on error,warning,pedantic "$package" >"$work/lintian.log" 2>&1 ||
    status=$?
  grep -v 'running with root privileges' "$work/lintian.log"
  ((status == 0)) && ! grep -q '^[EWP]: ' "$work/lintian.log"
}
check "lintian --pedantic reports no error, warning or pedantic tag" lintian_is_clean
no_overrides() { ! dpkg-deb -c "$package" | grep -F usr/share/lintian/overrides; }
check "no lintian overrides" no_overrides

# One release, one version and one date, wherever they are written.
release_agrees_everywhere() {
  local changelog=$repository/packaging/changelog version changelog_date metainfo_release
  local manual_header
  version=$(dpkg-deb -f "$package" Version)
  changelog_date=$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%Y-%m-%d)
  [ "$(dpkg-parsechangelog -l "$changelog" -S Version)" = "$version" ] ||
    { echo "the changelog's last entry is not $version"; return 1; }
  metainfo_release=$(grep -o '<release [^>]*>' "$repository/packaging/$id.metainfo.xml" | head -n 1)
  [ "$metainfo_release" = "<release version=\"$version\" date=\"$changelog_date\">" ] ||
    { echo "the AppStream release is $metainfo_release, the changelog's $version of $changelog_date"; return 1; }
  manual_header=$(grep '^\.TH ' "$repository/packaging/Kelvane.6")
  [ "$manual_header" = ".TH KELVANE 6 \"$changelog_date\" \"Kelvane $version\" \"Games\"" ] ||
    { echo "the manual page's header is $manual_header"; return 1; }
}
check "package, changelog, AppStream release and manual page agree on version and date" \
  release_agrees_everywhere

root=$work/root
dpkg-deb -x "$package" "$root" || {
  fail "package unpacked" "dpkg-deb -x failed"
  finish
}

# --- What the package holds ----------------------------------------------------------------
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
check "appstreamcli validates the metadata, pedantic and strict" \
  appstreamcli validate --no-net --pedantic --strict "$metainfo"
check "appstreamcli validates the installed tree" \
  appstreamcli validate-tree --no-net --pedantic --strict "$root"

# What a software centre is given: the distribution's catalogue, composed from the package's
# files, must list the game with its icons at the sizes software centres show.
listed_in_catalogue() {
  appstreamcli compose --no-net --origin=kelvane --result-root="$work/catalogue" \
    --data-dir="$work/catalogue/data" --icons-dir="$work/catalogue/icons" "$root" || return 1
  local catalogue size
  catalogue=$(zcat "$work/catalogue/data/kelvane.xml.gz")
  grep -q "<id>$id</id>" <<<"$catalogue" || { echo "no $id in the catalogue"; return 1; }
  for size in 64 128; do
    grep -q "<icon type=\"cached\" width=\"$size\" height=\"$size\">" <<<"$catalogue" ||
      { echo "no $size px icon in the catalogue"; return 1; }
  done
}
check "a software centre's catalogue lists the game with 64 and 128 px icons" listed_in_catalogue

launcher=$root/usr/share/applications/$id.desktop
if [ ! -f "$launcher" ]; then
  fail "launcher installed" "no usr/share/applications/$id.desktop"
  finish
fi
launcher_is_valid() { desktop-file-validate "$launcher" && [ -z "$(desktop-file-validate "$launcher")" ]; }
check "desktop-file-validate accepts the launcher" launcher_is_valid

# Field codes such as %f would be filled in by the desktop; the game takes no arguments.
executable=$(desktop_key "$launcher" Exec | sed 's/ *%[fFuUick]//g')
game_folder=$(desktop_key "$launcher" Path)
launcher_in_game_layout() {
  if ! [ "$executable" = /usr/games/Kelvane ] || ! [ "$game_folder" = /usr/share/games/kelvane ] ||
    ! [ -x "$root$executable" ] || ! [ -d "$root$game_folder/Skins/Standard" ]; then
    echo "Exec=$executable Path=$game_folder"
    return 1
  fi
}
check "launcher starts /usr/games/Kelvane in /usr/share/games/kelvane, which holds Skins/Standard" \
  launcher_in_game_layout

# The command on the PATH is a script that enters the data folder; the program is kept out of
# the PATH, as Debian keeps a game's.
program_kept_private() {
  local program=usr/lib/games/kelvane/Kelvane
  file -b "$root/$program" | grep -q '^ELF' || { echo "no program at $program"; return 1; }
  file -b "$root/usr/games/Kelvane" | grep -q 'shell script' || { echo "usr/games/Kelvane is no script"; return 1; }
  grep -q "^cd '/usr/share/games/kelvane'" "$root/usr/games/Kelvane" &&
    grep -q "^exec '/$program'" "$root/usr/games/Kelvane" ||
    { cat "$root/usr/games/Kelvane"; return 1; }
}
check "usr/games/Kelvane starts usr/lib/games/kelvane/Kelvane in the data folder" program_kept_private

icons_at_every_size() {
  local name size icon
  name=$(desktop_key "$launcher" Icon)
  for size in 16 32 48 64 128 256; do
    icon=usr/share/icons/hicolor/${size}x$size/apps/$name.png
    [ "$(identify -format '%wx%h' "$root/$icon" 2>/dev/null)" = "${size}x$size" ] ||
      { echo "no ${size}x$size icon at $icon"; return 1; }
  done
}
check "launcher's icon in the hicolor theme at 16, 32, 48, 64, 128 and 256 px" icons_at_every_size

every_skin_file_installed() {
  local bundled installed
  bundled=$(cd "$repository" && find Skins -type f | sort)
  installed=$(cd "$root$game_folder" 2>/dev/null && find Skins -type f | sort)
  if [ -z "$bundled" ] || [ "$bundled" != "$installed" ]; then
    diff <(echo "$bundled") <(echo "$installed") | grep '^[<>]' | head -n 5
    return 1
  fi
}
check "every bundled skin file installed" every_skin_file_installed

manual_page_reads_cleanly() {
  local page=$root/usr/share/man/man6/Kelvane.6.gz warnings
  [ -f "$page" ] || { echo "no usr/share/man/man6/Kelvane.6.gz"; return 1; }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$warnings"; return 1; }
  # The sections a player and a packager look for.
  local section
  for section in NAME SYNOPSIS DESCRIPTION KEYS SKINS FILES "EXIT STATUS"; do
    zgrep -q "^\.SH \"\?$section\"\?$" "$page" || { echo "no $section section"; return 1; }
  done
}
check "manual page in section 6, formatted without warnings" manual_page_reads_cleanly

copyright_is_machine_readable() {
  local copyright=$root/usr/share/doc/kelvane/copyright
  local format='^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$'
  if ! head -n 1 "$copyright" | grep -q "$format" || ! grep -q '^License: Expat$' "$copyright"; then
    echo "not the Debian copyright format"
    return 1
  fi
}
check "copyright file in the Debian copyright format" copyright_is_machine_readable

# Another prefix keeps the same layout under it, and the launcher follows.
installs_under_another_prefix() {
  local prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { tail -n 3 "$work/install.log"; return 1; }
  if ! [ -x "$prefix/games/Kelvane" ] || ! [ -x "$prefix/lib/games/kelvane/Kelvane" ] ||
    ! [ -d "$prefix/share/games/kelvane/Skins/Standard" ] ||
    ! grep -q "^exec '$prefix/lib/games/kelvane/Kelvane'" "$prefix/games/Kelvane"; then
    echo "not in $prefix/games, $prefix/lib/games/kelvane and $prefix/share/games/kelvane"
    return 1
  fi
  local launcher=$prefix/share/applications/$id.desktop exec path
  exec=$(desktop_key "$launcher" Exec)
  path=$(desktop_key "$launcher" Path)
  if [ "$exec" != "$prefix/games/Kelvane" ] || [ "$path" != "$prefix/share/games/kelvane" ]; then
    echo "launcher: Exec=$exec Path=$path"
    return 1
  fi
}
check "cmake --install with another prefix puts the game in <prefix>/games" installs_under_another_prefix

# --- Installed on this machine -------------------------------------------------------------
package_files=$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ {print substr($6, 2)}')

# Any user may take the lock, whoever made its file first.
lock=/var/lock/kelvane-package-test.lock
[ -e "$lock" ] || (umask 000 && : >>"$lock")
exec 9<"$lock" || { fail "lock taken" "cannot open $lock"; finish; }
if ! flock -w 900 9; then
  fail "lock taken" "another run of this test held the lock for 15 minutes"
  finish
fi
if dpkg-query -W -f='${Status}' kelvane 2>/dev/null | grep -q 'install ok installed'; then
  fail "package installed with apt-get" "a kelvane package is already installed; it is left alone"
  finish
fi

installed_by_us=true
if ! (cd "$work/package" && DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq \
  --no-install-recommends -o DPkg::Lock::Timeout=300 ./"$(basename "$package")" \
  >"$work/install.log" 2>&1); then
  fail "package installed with apt-get" "$(tail -n 5 "$work/install.log")"
  finish
fi
pass "package installed with apt-get"

installed_launcher=/usr/share/applications/$id.desktop
start_x_session || { fail "X server started" "see above"; finish; }
# The launcher's command, typed in a terminal in another folder than the game's: the command
# itself enters the game's folder (the menu entry's Path= says the same).
launch_command=$(desktop_key "$installed_launcher" Exec | sed 's/ *%[fFuUick]//g')
launch_folder=$(desktop_key "$installed_launcher" Path)
# shellcheck disable=SC2086 # the launcher's command line is split into words, as a desktop does
(cd / && exec env -u QT_QPA_PLATFORM SDL_AUDIODRIVER=dummy $launch_command \
  >"$work/game.log" 2>&1) &
game=$!

# The script hands its process over to the program (exec), so the game keeps the script's pid.
main_window_of_game() {
  main=$(xdotool search --all --onlyvisible --pid "$game" --name '^Kelvane$' 2>/dev/null | head -n 1)
  [ -n "$main" ]
}
if ! wait_until -t 30 main_window_of_game; then
  fail "installed game shows its main window" "none after 30 s; $(tail -n 3 "$work/game.log")"
  finish
fi
pass "installed game shows its main window"

# The desktop ties the window to its launcher by the window's class, since the launcher's name
# is the desktop id rather than the program's.
window_class_matches_launcher() {
  local class wanted
  class=$(xprop -id "$main" WM_CLASS | sed 's/.*", "\(.*\)"$/\1/')
  wanted=$(desktop_key "$installed_launcher" StartupWMClass)
  if [ -z "$class" ] || [ "$class" != "$wanted" ]; then
    echo "window class \"$class\", launcher's StartupWMClass \"$wanted\""
    return 1
  fi
}
check "the launcher's StartupWMClass is the main window's class" window_class_matches_launcher

# The fraction of the field that shows the default skin's background, in per cent; the splash
# window, the paddles and the ball cover the rest.
field_match() {
  shoot "$work/screen.png" && crop_in "$main" "$work/screen.png" 24 32 640 480 "$work/field.png" ||
    return 1
  local differing
  differing=$(compare -metric AE -fuzz 4% "$work/field.png" \
    "$launch_folder/Skins/Standard/tlo.bmp" null: 2>&1 | cut -d ' ' -f 1)
  [[ $differing =~ ^[0-9]+$ ]] || return 1
  echo $((100 - differing * 100 / (640 * 480)))
}
skin_shown() { (($(field_match || echo 0) >= 75)); }

# The skin is loaded when the main window first appears; an error box would come at once.
wait_until -t 10 skin_shown
sleep 1
match=$(field_match || echo 0)
if ((match >= 75)); then
  pass "the field shows the default skin ($match% of it matches Skins/Standard/tlo.bmp)"
else
  cp "$work/field.png" "$build/package-field.png" 2>/dev/null
  fail "the field shows the default skin" \
    "only $match% matches Skins/Standard/tlo.bmp (field saved as $build/package-field.png)"
fi

# Visible windows of the game that are dialogs: error boxes.
no_error_box() {
  local window boxes=""
  for window in $(xdotool search --onlyvisible --pid "$game" 2>/dev/null); do
    xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG &&
      boxes+="$window \"$(xdotool getwindowname "$window")\" "
  done
  [ -z "$boxes" ] || { echo "dialog windows: $boxes"; return 1; }
}
check "no error box" no_error_box
game_still_running() { kill -0 "$game" 2>/dev/null || { tail -n 3 "$work/game.log"; return 1; }; }
check "the game is still running" game_still_running

kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
game=""
stop_x_session

# --- Removed again -------------------------------------------------------------------------
if remove_package; then
  installed_by_us=false
  pass "package removed with apt-get"
else
  fail "package removed with apt-get" "$(tail -n 5 "$work/remove.log")"
  finish
fi
flock -u 9

nothing_left_in_usr() {
  local file left=()
  for file in $package_files; do
    [ -e "$file" ] && left+=("$file")
  done
  # /usr/local is the default prefix of `cmake --install`, not the package's.
  while IFS= read -r file; do left+=("$file"); done < <(find /usr -path /usr/local -prune -o \
    -iname '*kelvane*' -print 2>/dev/null)
  ((${#left[@]} == 0)) || { printf '%s\n' "${left[@]}" | sort -u | head -n 10; return 1; }
}
check "nothing of the package is left in /usr" nothing_left_in_usr

finish
