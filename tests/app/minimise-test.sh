#!/usr/bin/env bash
# Under a real window manager (openbox in an X server of the test's own): a window minimised during a practice run,
# left there past a hint and restored shows the whole display again at once: the fretboard picture and the notes
# revealed before and during the minimise, not an empty upper half.
# Usage: minimise-test.sh OSTREL
set -euo pipefail
ostrel=$1
for tool in Xvfb openbox xdotool xwininfo import; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
source "$(dirname "$0")/x-session.sh"
export PULSE_SERVER=unix:$work/no-pulse ALSA_CONFIG_PATH=/dev/null JACK_DEFAULT_SERVER=ostrel-no-jack
HOME=$work openbox --sm-disable >"$work/openbox.log" 2>&1 &
keep_pid $!
sleep 0.5
# Cmaj7 in root position from the A string, all tones; hints at 2, 4, 6 and 8 s.
cat >"$XDG_CONFIG_HOME/tesk.ini" <<INI
[tesk]
useMidi=0
changeChordEvery=1
updateHintEvery=2
chordFlavors=0
strings=1
inversions=0
roots=0
chordTones=0 1 2 3
INI
"$ostrel" 2>>"$work/ostrel.log" &
app=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ostrel$' | head -1) || fail "no window titled Ostrel"
xdotool windowactivate --sync "$win" key Return # Start has the focus
sleep 2.6                                         # the bass note C is revealed at 2 s
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
# The window's own corner on the screen (inside the manager's frame); the client area's 479 rows end at its bottom,
# under the menu bar.
client_origin() {
    local info
    info=$(xwininfo -id "$win")
    cx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    cy=$(($(awk '/Absolute upper-left Y/ {print $4}' <<<"$info") + $(awk '/Height:/ {print $2}' <<<"$info") - 479))
}
client_origin
before_picture=$(pixel $((cx + 14 + 300)) $((cy + 60)))
before_dot=$(pixel $((cx + 174)) $((cy + 109)))
[ "$before_dot" = "#00FF00" ] || fail "the bass note's dot is $before_dot before minimising"

xdotool windowminimize --sync "$win"
sleep 2 # past the hint at 4 s, which is painted while the window is minimised
xdotool windowactivate --sync "$win"
sleep 0.5
client_origin
after_picture=$(pixel $((cx + 14 + 300)) $((cy + 60)))
after_dot=$(pixel $((cx + 174)) $((cy + 109)))
[ "$after_picture" = "$before_picture" ] || fail "after restoring, the picture's pixel is $after_picture, not $before_picture"
[ "$after_dot" = "#00FF00" ] || fail "after restoring, the bass note's dot is $after_dot"
second=$(pixel $((cx + 289)) $((cy + 88)))
[ "$second" = "#FFFF00" ] || fail "after restoring, the note revealed while minimised (G) is $second"
kill "$app"
wait "$app" 2>/dev/null || true
app=
echo "PASS: restored after a minimise, the display is whole"
