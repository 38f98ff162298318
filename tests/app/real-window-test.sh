#!/usr/bin/env bash
# The built program in a real X server of its own: it maps a window titled "Ostrel" with an 828 x 479 client area
# under its menu bar, a click on a list row selects the row, and the close box ends the program cleanly.
# Usage: real-window-test.sh OSTREL X11_CLOSE_WINDOW
set -euo pipefail
ostrel=$1
closer=$2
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
# Row "A" of the Strings list: the list's client rectangle starts at (135, 375) in the client area.
row_x=$((X + 150))
row_y=$((Y + menu + 375 + 3 + 19))
before=$(pixel "$row_x" "$row_y")
xdotool mousemove "$row_x" "$row_y" click 1
sleep 0.5
after=$(pixel "$row_x" "$row_y")
[ "$before" != "$after" ] || fail "clicking the Strings row left it as it was ($before)"

"$closer" "$win"
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.05; done
kill -0 "$app" 2>/dev/null && fail "the close box did not end the program"
wait "$app" || fail "the program ended with status $?"
app=
echo "PASS: window $WIDTH x $HEIGHT, menu bar $menu, row click $before -> $after, closed cleanly"
