#!/usr/bin/env bash
# The built program in a real X server of its own, on a machine with no sound at all:
#  1. a first start maps "Ostrel", then reports once over it that MIDI is unavailable; the window has an
#     828 x 479 client area under its menu bar; a click on a list row and on a slider change them, and the close box saves them;
#  2. the next start shows no message and the saved choices; Escape ends nothing;
#  3. a practice run paints its revealed notes where the chord's voicing puts them; F11 opens the practice view
#     over the whole screen with the four dots drawn large, Escape closes it and the main window goes on; the
#     close box ends the program cleanly;
#  4. SIGTERM and SIGINT save the session's changes as the close box does;
#  5. Enter and Space on Start and then on Stop start and stop a run; Enter on a list ends nothing, and the close
#     box then saves the choice made before it.
# Usage: real-window-test.sh OSTREL X11_CLOSE_WINDOW [SCREENSHOT.png [VIEW-SCREENSHOT.png]]
set -euo pipefail
ostrel=$1
closer=$2
screenshot=${3:-}
viewshot=${4:-}
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

source "$(dirname "$0")/x-session.sh"
settings=$XDG_CONFIG_HOME/tesk.ini
# No sound anywhere: no PulseAudio, no ALSA device, no JACK server.
export PULSE_SERVER=unix:$work/no-pulse ALSA_CONFIG_PATH=/dev/null JACK_DEFAULT_SERVER=ostrel-no-jack

pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
# Client-area point to screen point, once the window's place is known.
sx() { echo $((X + $1)); }
sy() { echo $((Y + menu + $1)); }
# Centre of row R of the list whose rows start at client row TOP (12-pixel rows of the dialog font).
row_y() { echo $(($1 + 1 + 12 * $2 + 6)); }
click_row() { xdotool mousemove "$(sx "$1")" "$(sy "$(row_y "$2" "$3")")" click 1; }

start() {
    "$ostrel" 2>>"$work/ostrel.log" &
    app=$!
}
main_window() {
    win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ostrel$' | head -1) || fail "no window titled Ostrel"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    menu=$((HEIGHT - 479))
}
close_box() {
    "$closer" "$win"
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
    kill -0 "$app" 2>/dev/null && fail "the window did not end"
    wait "$app" || fail "the program ended with status $?"
    app=
}

# 1. First start.
start
box=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tesk - Error$' | head -1) || fail "no MIDI message"
# The synthesizer opens in the background: the window is up before its failure is known.
xdotool search --onlyvisible --name '^Ostrel$' >/dev/null || fail "the MIDI message came before the window was shown"
xdotool windowfocus --sync "$box" key Return
main_window
[ "$WIDTH" -eq 828 ] || fail "window is $WIDTH pixels wide, not 828"
((menu >= 15 && menu <= 50)) || fail "window is $HEIGHT high: no 479-pixel client area under a menu bar"
# Row "A" of the Strings list (selected on a first run) is clicked away.
before=$(pixel "$(sx 150)" "$(sy "$(row_y 375 1)")")
click_row 150 375 1
sleep 0.3
after=$(pixel "$(sx 150)" "$(sy "$(row_y 375 1)")")
[ "$before" != "$after" ] || fail "clicking the Strings row left it as it was ($before)"
# A click near the right end of Update Hint Every's groove moves it a page up, from 1 to 2.
xdotool mousemove "$(sx 760)" "$(sy 430)" click 1
close_box
grep -qx 'useMidi=0' "$settings" || fail "useMidi was not saved as 0 after the failure: $(cat "$settings")"
grep -qx 'strings=0 2' "$settings" || fail "the Strings click was not saved: $(cat "$settings")"
grep -qx 'updateHintEvery=2' "$settings" || fail "the slider was not saved: $(cat "$settings")"

# 2. The next start: no message, the choices are back, Escape ends nothing.
start
main_window
xdotool search --onlyvisible --name '^Tesk - Error$' >/dev/null && fail "the MIDI message came again"
rowA=$(pixel "$(sx 150)" "$(sy "$(row_y 375 1)")")
[ "$rowA" = "#FFFFFF" ] || fail "row A is selected again ($rowA; after the click it was $after)"
[ "$(pixel "$(sx 150)" "$(sy "$(row_y 375 0)")")" = "$before" ] || fail "row Lo E lost its selection"
xdotool windowfocus --sync "$win" key Escape
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "Escape ended the program"
close_box

# 3. A practice run: Cmaj7 in root position from the A string, all four tones, hints every second.
cat >"$settings" <<INI
[tesk]
useMidi=0
changeChordEvery=1
updateHintEvery=1
chordFlavors=0
strings=1
inversions=0
roots=0
chordTones=0 1 2 3
INI
start
main_window
xdotool mousemove "$(sx 40)" "$(sy 172)" click 1 # Start
sleep 5.6                                          # hints at 2, 3, 4 and 5 seconds
# C on A/3, G on D/5, B on G/4, E on B/5: each dot's colour just below its name, at x0 14 + the fret's column
# and the string's row + 3 + 9.
for dot in "174 100 #00FF00" "289 79 #FFFF00" "233 58 #00FFFF" "289 36 #FF00FF"; do
    set -- $dot
    colour=$(pixel "$(sx "$1")" "$(sy $(($2 + 9)))")
    [ "$colour" = "$3" ] || fail "the dot at ($1, $2) is $colour, not $3"
done
[ -z "$screenshot" ] || import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" "$screenshot"
xdotool windowfocus --sync "$win" key F11
view=$(timeout 10 xdotool search --sync --onlyvisible --name '^Ostrel Practice View$' | head -1) ||
    fail "F11 opened no practice view"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$view" | sed 's/^/VIEW_/')"
[ "$VIEW_WIDTH" -eq 1280 ] && [ "$VIEW_HEIGHT" -eq 800 ] || fail "the view is $VIEW_WIDTH x $VIEW_HEIGHT, not the screen"
import -window root "$work/view.png"
[ -z "$viewshot" ] || cp "$work/view.png" "$viewshot"
# Each tone's dot, 37 pixels across at this size: a thousand pixels of its colour, less its name.
for colour in '#00FF00' '#FFFF00' '#00FFFF' '#FF00FF'; do
    count=$(convert "$work/view.png" -format %c histogram:info:- | grep -i "$colour" | awk -F: '{s += $1} END {print s + 0}')
    ((count >= 600)) || fail "the view shows $count pixels of $colour, not a large dot"
done
xdotool key Escape
for _ in $(seq 100); do xdotool search --onlyvisible --name '^Ostrel Practice View$' >/dev/null || break; sleep 0.05; done
xdotool search --onlyvisible --name '^Ostrel Practice View$' >/dev/null && fail "Escape left the view open"
kill -0 "$app" 2>/dev/null || fail "Escape in the view ended the program"
close_box

# 4. A logout's SIGTERM (and Ctrl+C's SIGINT) ends it as the close box does: the session's change is saved.
for signal in TERM INT; do
    start
    main_window
    click_row 150 375 2 # row D of the Strings list
    sleep 0.3
    kill -"$signal" "$app"
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
    wait "$app" || fail "SIG$signal ended the program with status $?"
    app=
    expected="strings=1 2"
    [ "$signal" = INT ] && expected="strings=1"
    grep -qx "$expected" "$settings" || fail "SIG$signal lost the Strings click: $(cat "$settings")"
done

# 5. The keyboard. Focus starts on Start: Enter starts a run and Enter again stops it, and so does Space; neither
#    second key may reach the next control (ending the program, or ticking Use Midi, whose open fails here). The
#    keypad's Enter outside a button ends the program without writing, as Return does.
start
main_window
xdotool windowfocus --sync "$win"
for key in Return space; do
    xdotool key "$key"
    sleep 0.4
    xdotool key "$key"
    sleep 0.4
    kill -0 "$app" 2>/dev/null || fail "$key, $key ended the program"
    xdotool search --onlyvisible --name '^Tesk - Error$' >/dev/null && fail "$key, $key ticked Use Midi"
done
click_row 150 375 0 # the Strings list takes the focus, and Lo E is chosen beside A
sleep 0.3
for key in KP_Enter Return Escape; do
    xdotool key "$key"
    sleep 0.4
    kill -0 "$app" 2>/dev/null || fail "$key on a list ended the program"
done
close_box
grep -qx 'strings=0 1' "$settings" || fail "the choice before Enter was not saved by the close box: $(cat "$settings")"
echo "PASS: window $WIDTH x $HEIGHT, menu bar $menu, settings kept across starts, four dots in place"
