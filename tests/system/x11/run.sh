#!/usr/bin/env bash
# End-to-end tests: the real game in a real X server (Xvfb), driven with real mouse and key
# events (xdotool) and judged from window properties and screenshots. Each window manager of
# KELVANE_WINDOW_MANAGERS (default: all of x_session.sh's, openbox first) gets an X server of
# its own. The first runs every case; the others run the window cases, where window managers
# differ: the places, the front, maximise and full screen, minimise and restore, the close box.
# A window manager that is not installed is reported as skipped.
# Usage: tests/system/x11/run.sh [BUILD_FOLDER]   (relative to the repository root; default: build)
#   e.g. KELVANE_WINDOW_MANAGERS=mutter tests/system/x11/run.sh
# Prints one line per case and "N passed, M failed"; exits non-zero on any failure. The
# screenshots of failed cases are kept in a folder that is printed at the end.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/system/lib/suite.sh
source "$here/../lib/suite.sh" "${1:-build}"
needs_programs mutter metacity icewm xfwm4 fluxbox kwin_x11 xlogo dbus-launch pgrep

work=$(mktemp -d)
failures=$(mktemp -d "${TMPDIR:-/tmp}/kelvane-e2e-failures.XXXXXX")
game_pid=""
other_program_pid=""
window_manager=""

end_programs() {
  local pid
  for pid in $game_pid $other_program_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  game_pid=""
  other_program_pid=""
}

cleanup() {
  end_programs
  stop_x_session
  rm -rf "$work"
  rmdir "$failures" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 130' INT TERM # so that the clean-up runs

# check NAME COMMAND...: runs one case. A case keeps its screenshots in $shots; those of a
# failed case are saved, with the screen as it was at the failure.
check() {
  local name="[$window_manager] $1"
  shift
  shots=$work/case-$((passed + failed + 1))
  mkdir -p "$shots"
  run_case "$name" "$@" || keep_failed_case "$name" shoot
}

start_game() { # start_game FOLDER: the game, with FOLDER as its working folder
  (cd "$1" && exec "$game" >>"$work/game.log" 2>&1) &
  game_pid=$!
}




# Every case below runs under the first window manager, in this order; the window cases under
# every other one.
run_cases() {
  start_in_skin_folder
  long_end_sound
  start_without_skins
  start_without_session_bus
}
run_window_cases() {
  window_cases_only=true
  start_in_skin_folder
  window_cases_only=false
}
window_cases_only=false

# --- A start in the folder that holds Skins/ ------------------------------------------------
start_in_skin_folder() {
  start_game "$root"
  main=""
  wait_until -t 20 main_window_found
  splash=$(wait_for_window '^Form2$' 5)

  check "the main window stands at 30,28 with a client of 875 x 592" main_window_in_place
  check "the splash window stands in front of the main window" splash_in_front
  check "the main window offers no maximise" no_maximise
  check "a maximise request leaves the main window at its size and place" maximise_request_refused
  check "a click on the main window's title bar brings it in front, with the focus, to stay" \
    title_bar_click_brings_main_forward
  check "another program's window passing over the main window moves neither front nor focus" \
    passing_window_changes_nothing
  check "minimising the main window takes the splash and help windows along" minimise_takes_all_along
  check "restoring brings them back as they were stacked, the help window in front" \
    restore_brings_all_back
  check "the help window stands at 178,207 with a client of 427 x 273" help_in_place
  check "the help window's last line and OK are on the screen" help_last_line_shown
  check "the help window's close box only hides it; the game goes on" help_close_box_hides_it
  check "the splash's OK hides it" splash_ok_hides_it
  # After the stacking cases: fluxbox keeps the main window in its layer above the others once it
  # has been asked to go full-screen (seen with this program's take-back, not with xlogo's).
  check "a full-screen request leaves the main window at its size and place" fullscreen_request_refused
  if $window_cases_only; then
    check "Exit ends the program with exit code 0" exit_ends_with_zero
    return
  fi
  check "the default skin is drawn in the field" skin_shown
  check "Difficulty turns the level label yellow" difficulty_turns_yellow
  # Back to "Easy" (Medium, Hard, Easy): the slowest ball leaves the most time for the keys.
  click_in "$main" 732 164
  click_in "$main" 732 164

  top_after_z=""
  # The pictures before the match, taken while nothing moves.
  clock "$work/clock-before-start.png"
  shoot_quickly "$work/paddle-at-start.xwd"
  click_in "$main" 733 52 # Start
  # Z and then Q are held at once, before the ball can end the match (it may leave the field
  # within two seconds); the screen is looked at afterwards.
  hold_key_in "$main" z 0.3 && shoot_quickly "$work/paddle-after-z.xwd"
  hold_key_in "$main" q 0.3 && shoot_quickly "$work/paddle-after-q.xwd"
  check "a held Z moves the left paddle down" z_moves_paddle_down
  check "a held Q moves the left paddle up" q_moves_paddle_up
  check "the clock counts during a match" clock_counts

  # Nobody catches the ball for long, so the match soon ends by itself.
  game_over=""
  check "the match ends by itself with a message box titled Kelvane, the ball at home" match_ends_with_box
  check "the Game over box is centred on the screen" game_over_centred
  check "the Game over box shows its title Kelvane in full" box_title_in_full
  check "Return closes the Game over box" box_return_closes_it
  check "Exit ends the program with exit code 0" exit_ends_with_zero
}

main_window_in_place() {
  [ -n "$main" ] && [ "$(client_size "$main")" = "875 592" ] && [ "$(outer_position "$main")" = "30 28" ]
}

splash_in_front() {
  [ -n "$splash" ] && wait_until -t 5 stands_above "$splash" "$main"
}

# The window is of fixed size: maximising could not change it.
no_maximise() {
  [ -n "$main" ] && ! xprop -id "$main" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE
}

# As a pager or the window menu asks it (fluxbox carries it out whatever the size hints say).
maximise_request_refused() {
  [ -n "$main" ] && wmctrl -i -r "$main" -b add,maximized_vert,maximized_horz && sleep 1 &&
    wait_until -t 5 main_window_in_place && ! xprop -id "$main" _NET_WM_STATE | grep -q MAXIMIZED
}

# As a pager or a key binding asks it (xfwm4 and kwin carry it out whatever the size hints say).
fullscreen_request_refused() {
  [ -n "$main" ] && wmctrl -i -r "$main" -b add,fullscreen && sleep 1 &&
    wait_until -t 5 main_window_in_place && ! xprop -id "$main" _NET_WM_STATE | grep -q FULLSCREEN
}

main_in_front_with_focus() { stands_above "$main" "$splash" && is_active "$main"; }

title_bar_click_brings_main_forward() {
  # A player's click comes some time after the windows appear. Mutter was seen to ignore a
  # click on a frame made within a tenth of a second of its stacking the new windows (the game
  # had already made its one re-raise), so the click waits for the start to settle.
  sleep 1
  [ -n "$splash" ] && click_on_title_bar "$main" 430 && wait_until -t 5 main_in_front_with_focus ||
    return 1
  # and it stays there: the game brings nothing forward by itself
  local tries
  for tries in $(seq 20); do
    main_in_front_with_focus || return 1
    sleep 0.1
  done
}

# xlogo, another program, goes over the main window and away again: the main window is
# uncovered, which shows it anew, and that is no reason to bring the splash forward.
passing_window_changes_nothing() {
  xlogo -geometry 300x200+950+700 >/dev/null 2>&1 &
  other_program_pid=$!
  passing_window_moves "$other_program_pid"
  local result=$?
  # Its end uncovers nothing more, and hands the focus back as the window manager likes.
  kill "$other_program_pid" && wait "$other_program_pid" 2>/dev/null
  other_program_pid=""
  sleep 1
  [ "$result" -eq 0 ] && stands_above "$main" "$splash" && ! is_active "$splash"
}

passing_window_moves() {
  local other focused
  other=$(wait_for_window '^xlogo$' 10) || return 1
  sleep 0.5
  focused=$(active_window)
  xdotool windowmove --sync "$other" 200 200 && sleep 0.5 &&
    xdotool windowmove --sync "$other" 950 700 && sleep 1 || return 1
  stands_above "$main" "$splash" && same_window "$(active_window)" "$focused"
}

help=""
gone_with_main() {
  iconic "$main" && window_hidden "$splash" && window_hidden "$help"
}
# A click in the main window brings it in front of the splash; the help window comes in
# front of both.
minimise_takes_all_along() {
  click_in "$main" 820 124 && help=$(wait_for_window '^Kelvane Help$' 5) || return 1
  wait_until -t 5 stacked_in_order "$splash" "$main" "$help" || return 1
  xdotool windowminimize --sync "$main" && wait_until -t 5 gone_with_main
}

back_with_main() {
  window_visible "$main" && window_visible "$splash" && window_visible "$help" &&
    stacked_in_order "$splash" "$main" "$help"
}
# Restored as from a task bar; the focus goes to the window restored.
restore_brings_all_back() {
  [ -n "$help" ] && activate "$main" && wait_until -t 5 back_with_main || return 1
  sleep 1 # and they stay so
  back_with_main && is_active "$main" && ! demands_attention "$splash" && ! demands_attention "$help"
}

help_in_place() {
  [ -n "$help" ] || return 1
  local position size
  position=$(outer_position "$help")
  size=$(client_size "$help")
  echo "      help window at $position, client $size"
  [ "$position" = "178 207" ] && [ "$size" = "427 273" ]
}

# The last of Label7's six lines runs from 249 to 262, and OK's bottom edge is at 264: both are
# drawn (text in black, the button's edge in grey), not cut off by the frame.
help_last_line_shown() {
  [ -n "$help" ] && activate "$help" && sleep 0.3 && shoot "$shots/screen.png" &&
    crop_in "$help" "$shots/screen.png" 8 249 144 13 "$shots/last-line.png" &&
    crop_in "$help" "$shots/screen.png" 344 262 81 4 "$shots/ok-bottom.png" &&
    any_pixel_of dark "$shots/last-line.png" && any_pixel_of grey "$shots/ok-bottom.png"
}

help_close_box_hides_it() {
  [ -n "$help" ] && request_close "$help" && wait_until -t 5 window_hidden "$help" &&
    game_running && window_visible "$main"
}

# The splash stands behind the main window now: the user brings it forward first.
splash_ok_hides_it() { # its OK button: 344,88, 89 x 25
  [ -n "$splash" ] && activate "$splash" && click_in "$splash" 388 100 &&
    wait_until -t 5 window_hidden "$splash"
}

# The field shows the background picture at its own size from 24,32: three points of the
# screen match the picture's pixels there, and differ from the window's plain face colour.
skin_shown() {
  local picture=$shots/tlo.png screen=$shots/screen.png face point x y
  convert "$root/Skins/Standard/tlo.bmp" "$picture" && shoot "$screen" || return 1
  face=$(pixel_in "$main" "$screen" 870 580)
  for point in "176 268" "450 100" "100 420"; do
    read -r x y <<<"$point"
    local drawn wanted
    drawn=$(pixel_in "$main" "$screen" $((24 + x)) $((32 + y)))
    wanted=$(convert "$picture" -format \
      "%[fx:round(255*p{$x,$y}.r)] %[fx:round(255*p{$x,$y}.g)] %[fx:round(255*p{$x,$y}.b)]" info:)
    [ "$drawn" = "$wanted" ] && [ "$drawn" != "$face" ] || return 1
  done
}

level_label_yellow() { # Label1 at 776,160, grown to the right with its caption
  shoot "$shots/screen.png" && crop_in "$main" "$shots/screen.png" 776 158 60 18 "$shots/label.png" &&
    any_pixel_of yellow "$shots/label.png"
}
difficulty_turns_yellow() {
  ! level_label_yellow && click_in "$main" 732 164 && wait_until -t 5 level_label_yellow
}

# The left paddle's top edge: the first red row of the column through its middle (x 48).
left_paddle_top() { # left_paddle_top SCREENSHOT_FILE
  local row
  crop_in "$main" "$1" 48 24 1 500 "$1.column.png" &&
    row=$(first_row_of red "$1.column.png") && echo $((24 + row))
}

clock() { # clock FILE: the clock's minutes and seconds labels, 736,200 to 800,220
  shoot "$1.screen.png" && crop_in "$main" "$1.screen.png" 736 200 64 20 "$1"
}


z_moves_paddle_down() {
  local top_at_start
  cp "$work"/paddle-at-start.xwd "$work"/paddle-after-z.xwd "$shots/" 2>/dev/null
  top_at_start=$(left_paddle_top "$shots/paddle-at-start.xwd") || return 1
  top_after_z=$(left_paddle_top "$shots/paddle-after-z.xwd") || return 1
  echo "      left paddle top: $top_at_start, after Z $top_after_z"
  [ "$top_after_z" -gt $((top_at_start + 30)) ]
}

q_moves_paddle_up() {
  local top_after_q
  [ -n "$top_after_z" ] && cp "$work"/paddle-after-q.xwd "$shots/" || return 1
  top_after_q=$(left_paddle_top "$shots/paddle-after-q.xwd") || return 1
  echo "      left paddle top: after Q $top_after_q"
  [ "$top_after_q" -lt $((top_after_z - 30)) ]
}

clock_changed() {
  clock "$shots/clock-during.png" && ! same_picture "$shots/clock-before-start.png" "$shots/clock-during.png"
}
clock_counts() {
  cp "$work/clock-before-start.png" "$shots/" && wait_until -t 3 clock_changed
}

# A message box has no icon, an error box has the red stop icon.
box_has_stop_icon() { # box_has_stop_icon BOX
  local size
  size=$(client_size "$1")
  shoot "$shots/screen.png" && crop_in "$1" "$shots/screen.png" 0 0 "${size% *}" "${size#* }" "$shots/box.png" &&
    any_pixel_of red "$shots/box.png"
}

match_ends_with_box() {
  game_over=$(wait_for_window '^Kelvane$' 30 "$main") || return 1
  ! box_has_stop_icon "$game_over" || return 1
  # Beneath the box, the ball is back home: its middle, 344,256, is white.
  [ "$(pixel_in "$main" "$shots/screen.png" 344 256)" = "255 255 255" ]
}

game_over_centred() { [ -n "$game_over" ] && centred_on_screen "$game_over"; }

# The box's title bar holds the word "Kelvane" as the window manager draws it in full: the
# words are taken from two windows of another program, the same but for their titles
# ("Kelvane" and " "), where they are all that differs.
box_title_in_full() {
  [ -n "$game_over" ] && activate "$game_over" && sleep 0.3 && shoot "$shots/screen.png" &&
    title_bar_picture "$game_over" "$shots/screen.png" "$shots/box-title.png" || return 1
  title_bar_of_xlogo Kelvane "$shots/xlogo-title.png" &&
    title_bar_of_xlogo " " "$shots/xlogo-untitled.png" || return 1
  local words
  words=$(convert "$shots/xlogo-title.png" "$shots/xlogo-untitled.png" -compose difference \
    -composite -colorspace gray -threshold 8% -trim -format '%wx%h%O' info:) || return 1
  convert "$shots/xlogo-title.png" -crop "$words" +repage "$shots/title-words.png" &&
    contains_picture "$shots/box-title.png" "$shots/title-words.png"
}

xlogo_found() { found=$(xdotool search --onlyvisible --class '^xlogo$' 2>/dev/null | head -n 1) && [ -n "$found" ]; }

title_bar_of_xlogo() { # title_bar_of_xlogo TITLE FILE: its title bar while it is active
  xlogo -title "$1" -geometry 400x60+800+900 >/dev/null 2>&1 &
  other_program_pid=$!
  local other
  other=$(wait_until -t 10 xlogo_found && echo "$found") && activate "$other" && sleep 0.5 &&
    shoot "$2.screen.png" && title_bar_picture "$other" "$2.screen.png" "$2"
  local made=$?
  kill "$other_program_pid" && wait "$other_program_pid" 2>/dev/null
  other_program_pid=""
  return $made
}

box_return_closes_it() {
  [ -n "$game_over" ] && press_key_in "$game_over" Return && wait_until -t 5 window_hidden "$game_over"
}

exit_ends_with_zero() {
  click_in "$main" 732 124 && game_ended_with_zero
}

# --- A long end sound, and what the player does meanwhile -----------------------------------
# A skin whose end.wav lasts 4 s. Q held as the ball leaves the field and let go during the
# sound must not stay held; the window manager's close request during the sound is kept and
# carried out once "Game over !" is dismissed.
long_end_sound() {
  local skin=$work/long/Skins/Standard
  mkdir -p "$skin" && cp "$root"/Skins/Standard/{tlo.bmp,pale1.bmp,pale2.bmp,left.wav,right.wav} "$skin/" &&
    silent_wave "$skin/end.wav" 4
  start_game "$work/long"
  main=""
  wait_until -t 20 main_window_found && splash=$(wait_for_window '^Form2$' 5) && click_in "$splash" 388 100
  check "a key let go during the end sound is up in the next match" key_let_go_during_end_sound_is_up
  check "a close request during the end sound ends the game after Game over, with 0" \
    close_during_end_sound_kept
  if game_running; then kill "$game_pid" && wait "$game_pid" 2>/dev/null; game_pid=""; fi
}

silent_wave() { # silent_wave FILE SECONDS: 16-bit 44100 Hz mono silence
  local bytes=$(($2 * 88200))
  le() { local i; for ((i = 0; i < $2; i++)); do printf '\\x%02x' $((($1 >> (8 * i)) & 255)); done; }
  { printf 'RIFF%bWAVEfmt %b' "$(le $((36 + bytes)) 4)" "$(le 16 4)"
    printf '%b' "$(le 1 2)$(le 1 2)$(le 44100 4)$(le 88200 4)$(le 2 2)$(le 16 2)"
    printf 'data%b' "$(le "$bytes" 4)"
    head -c "$bytes" /dev/zero; } >"$1"
}

ball_home() { shoot "$shots/home.png" && [ "$(pixel_in "$main" "$shots/home.png" 344 256)" = "255 255 255" ]; }
end_sound_playing() { sleep 1 && wait_until -t 60 ball_home; } # after Start: the ball back home

key_let_go_during_end_sound_is_up() {
  local top after
  click_in "$main" 733 52 && activate "$main" && xdotool keydown q || return 1
  end_sound_playing
  xdotool keyup q
  game_over=$(wait_for_window '^Kelvane$' 10 "$main") && press_key_in "$game_over" Return &&
    wait_until -t 5 window_hidden "$game_over" || return 1
  # The next match: Z alone moves the paddle down; were Q still held, it would stay put.
  shoot "$shots/before-z.png" && top=$(left_paddle_top "$shots/before-z.png") &&
    click_in "$main" 733 52 && hold_key_in "$main" z 0.5 && shoot "$shots/after-z.png" &&
    after=$(left_paddle_top "$shots/after-z.png") || return 1
  echo "      left paddle top: $top, after Z in the next match $after"
  [ "$after" -gt $((top + 30)) ]
}

close_during_end_sound_kept() {
  # The match the case before started ends by itself first; the request comes in a fresh one,
  # well within its end sound (a request while the box is up is no request during the sound).
  local box
  box=$(wait_for_window '^Kelvane$' 30 "$main") && press_key_in "$box" Return &&
    wait_until -t 5 window_hidden "$box" || return 1
  click_in "$main" 733 52 && end_sound_playing && request_close "$main" || return 1
  game_over=$(wait_for_window '^Kelvane$' 10 "$main") && sleep 0.5 && game_running &&
    press_key_in "$game_over" Return && game_ended_with_zero
}

# --- A start in a folder without Skins/ -------------------------------------------------------
start_without_skins() {
  mkdir -p "$work/empty"
  main=""
  start_game "$work/empty"
  error_box=""
  check "without Skins/ an error box titled Kelvane, with the stop icon, appears" error_box_shown
  check "the main window is on the screen beneath the error box" main_beneath_error_box
  check "the program goes on with its main window once the error box is closed" goes_on_after_error_box
  check "the main window's close box ends the program with exit code 0" close_box_ends_with_zero
}

# --- A start without a session bus, as from some terminals, containers and bare X sessions --
start_without_session_bus() {
  main=""
  (cd "$root" && unset DBUS_SESSION_BUS_ADDRESS XDG_RUNTIME_DIR &&
    exec "$game" >>"$work/game.log" 2>&1) &
  game_pid=$!
  check "without a session bus the main window comes" wait_until -t 20 main_window_found
  check "Exit ends the program with exit code 0" exit_ends_with_zero
  # The suite's other games also ran without one: any of them would have left its bus as well.
  check "no session bus launched for a game is left running" no_bus_left_behind
}

# The D-Bus launchers and daemons that run for this X server: libdbus starts them for a program
# that finds no session bus ("autolaunch"), with the display in their environment. Those of the
# X session itself are noted as it starts, in buses_before.
buses_on_this_display() {
  local pid
  for pid in $(pgrep -x 'dbus-launch|dbus-daemon'); do
    tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | grep -qx "DISPLAY=$DISPLAY" && echo "$pid"
  done
}

no_bus_left_behind() {
  local pid left=()
  sleep 1 # a launcher would have started long before the game ended
  for pid in $(buses_on_this_display); do
    grep -qx "$pid" <<<"$buses_before" || left+=("$pid")
  done
  [ ${#left[@]} -eq 0 ] && return 0
  echo "      left running: $(ps -o args= -p "${left[*]}" | tr '\n' ';')"
  kill "${left[@]}" 2>/dev/null
  return 1
}

error_box_found() { # a window titled "Kelvane" that is not the main window
  local id
  for id in $(visible_windows '^Kelvane$'); do
    [ "$(client_size "$id")" != "875 592" ] && { error_box=$id; return 0; }
  done
  return 1
}
error_box_shown() { wait_until -t 20 error_box_found && wait_until -t 5 box_has_stop_icon "$error_box"; }

main_beneath_error_box() { [ -n "$error_box" ] && wait_until -t 5 main_window_found && window_visible "$main"; }

goes_on_after_error_box() {
  [ -n "$error_box" ] && press_key_in "$error_box" Return && wait_until -t 5 window_hidden "$error_box" &&
    wait_until -t 5 main_window_found && sleep 0.5 && game_running && window_visible "$main"
}

close_box_ends_with_zero() {
  [ -n "$main" ] && request_close "$main" && game_ended_with_zero
}

first=true
for window_manager in ${KELVANE_WINDOW_MANAGERS:-${window_managers_known[*]}}; do
  if ! command -v "$window_manager" >/dev/null 2>&1; then
    echo "SKIP  [$window_manager] not installed"
    continue
  fi
  if ! start_x_session "$window_manager"; then
    echo "FAIL  [$window_manager] cannot start the X server with this window manager"
    failed=$((failed + 1))
    continue
  fi
  echo "X server on $DISPLAY with $window_manager, game $game"
  buses_before=$(buses_on_this_display)
  if $first; then run_cases; else run_window_cases; fi
  first=false
  end_programs
  stop_x_session
done

if ! cases_summary; then
  echo "Screenshots of the failed cases: $failures"
  exit 1
fi
