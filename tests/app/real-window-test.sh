#!/usr/bin/env bash
# The built program in a real X server of its own: it maps a window titled "Ostrel" with an 828 x 479 client area
# under its menu bar, a click on a list row selects the row, a practice run paints its revealed notes where the
# chord's voicing puts them, and the close box ends the program cleanly.
# Usage: real-window-test.sh OSTREL X11_CLOSE_WINDOW [SCREENSHOT.png]
set -euo pipefail
ostrel=$1
closer=$2
screenshot=${3:-}
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
fail() {
    echo "FAIL: $*"
    [ -f "$work/ostrel.log" ] && cat "$work/ostrel.log"
    exit 1
}
# Xvfb chooses a free display and writes its number to descriptor 3.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
unset QT_QPA_PLATFORM

"$ostrel" 2>"$work/ostrel.log" &
app=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ostrel$' | head -1) || fail "no window titled Ostrel"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" -eq 828 ] || fail "window is $WIDTH pixels wide, not 828"
menu=$((HEIGHT - 479))
((menu >= 15 && menu <= 50)) || fail "window is $HEIGHT high: no 479-pixel client area under a menu bar"

pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
# Client-area point to screen point.
sx() { echo $((X + $1)); }
sy() { echo $((Y + menu + $1)); }
# Centre of row R of the list whose rows start at client row TOP (12-pixel rows of the dialog font).
click_row() { xdotool mousemove "$(sx "$1")" "$(sy $(($2 + 1 + 12 * $3 + 6)))" click 1; }

# Row "A" of the Strings list.
before=$(pixel "$(sx 150)" "$(sy 395)")
click_row 150 375 1
sleep 0.5
after=$(pixel "$(sx 150)" "$(sy 395)")
[ "$before" != "$after" ] || fail "clicking the Strings row left it as it was ($before)"

# Cmaj7 in root position from the A string, all four tones: C on A/3, G on D/5, B on G/4, E on B/5.
click_row 40 375 0   # Chord Flavors: maj7
click_row 220 375 0  # Inversions: Root
click_row 300 375 0  # Roots: C
for tone in 0 1 2 3; do click_row 370 373 $tone; done
xdotool mousemove "$(sx 40)" "$(sy 172)" click 1 # Start
sleep 5.6 # hints at 2, 3, 4 and 5 seconds
# Each dot's colour just below its name: x0 14 + the fret's column, the string's row + 3 + 9.
for dot in "174 100 #00FF00" "289 79 #FFFF00" "233 58 #00FFFF" "289 36 #FF00FF"; do
    set -- $dot
    colour=$(pixel "$(sx "$1")" "$(sy $(($2 + 9)))")
    [ "$colour" = "$3" ] || { import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" /tmp/fail.png; fail "the dot at ($1, $2) is $colour, not $3"; }
done
[ -z "$screenshot" ] || import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" "$screenshot"

"$closer" "$win"
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the close box did not end the program"
wait "$app" || fail "the program ended with status $?"
app=
echo "PASS: window $WIDTH x $HEIGHT, menu bar $menu, row click $before -> $after, four dots in place, closed cleanly"
