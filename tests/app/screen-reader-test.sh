#!/usr/bin/env bash
# What a screen reader hears during a run, through the real window on an X server of the test's own, the
# accessibility bus and a private sound server whose sink's monitor is the guitar input: with Run > Announce to
# Screen Reader chosen, the new chord with the count, a find, a wrong note's mark and a grade are each told as they
# happen, and the grade label's text is reachable. Run > Tune Guitar... reads a plucked A string 20 cents flat, in
# labels a screen reader reads. Without the choice, nothing is told.
# Usage: screen-reader-test.sh OSTREL PLAY_INTO_SINK
set -uo pipefail
ostrel=$1
play=$2
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool dbus-launch /usr/libexec/at-spi-bus-launcher pulseaudio pactl; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
source "$here/x-session.sh"
fail() {
    echo "FAIL: $*"
    [ -f "$work/told" ] && { echo "-- told:"; cat "$work/told"; }
    [ -f "$work/ostrel.log" ] && cat "$work/ostrel.log"
    exit 1
}
export HOME=$work XDG_RUNTIME_DIR=$work XDG_DATA_HOME=$work/data
eval "$(dbus-launch --sh-syntax)"
keep_pid "$DBUS_SESSION_BUS_PID"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
keep_pid $!

cat >"$work/server.pa" <<PA
load-module module-null-sink sink_name=guitar rate=48000
load-module module-remap-source source_name=guitar_mic master=guitar.monitor
load-module module-native-protocol-unix auth-anonymous=1 socket=$work/native
set-default-sink guitar
set-default-source guitar_mic
PA
PULSE_RUNTIME_PATH=$work pulseaudio -n -F "$work/server.pa" --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
    >"$work/server.log" 2>&1 &
keep_pid $!
export PULSE_SERVER=unix:$work/native
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || fail "the sound server did not start: $(cat "$work/server.log")"

# told LINE [SECONDS]: waits for a line of what the screen reader was told.
told() {
    for _ in $(seq $((${2:-8} * 10))); do grep -qxF "$1" "$work/told" && return 0; sleep 0.1; done
    fail "the screen reader was not told \"$1\""
}
told_like() {
    for _ in $(seq $((${2:-8} * 10))); do grep -qxE "$1" "$work/told" && return 0; sleep 0.1; done
    fail "the screen reader was not told anything like \"$1\""
}
run_ostrel() {
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$ostrel" 2>>"$work/ostrel.log" &
    app=$!
    win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ostrel$' | head -1) || fail "no window titled Ostrel"
}
stop_ostrel() {
    kill "$app"
    wait "$app"
    app=
}
/usr/bin/python3 "$here/atspi-listen.py" Ostrel >"$work/told" 2>"$work/listen.log" &
keep_pid $!
for _ in $(seq 50); do grep -q listening "$work/told" && break; sleep 0.1; done

# One shape, Cmaj7 from the A string (C3 G3 B3 E4), five seconds to find it; sound off, so only the strums sound.
settings() {
    cat >"$XDG_CONFIG_HOME/tesk.ini" <<INI
[tesk]
useMidi=0
listenToGuitar=1
keepHistory=1
changeChordEvery=5
updateHintEvery=1
chordFlavors=0
strings=1
inversions=0
roots=0
chordTones=0 1 2 3
$1
INI
}

# Unchosen: a run tells nothing.
settings ""
run_ostrel
sleep 1
xdotool windowfocus --sync "$win" key Return # Start has the focus
sleep 1.5
"$play" strum 48 55 59 64 || fail "could not play the strum"
sleep 1
grep -q '^notification|' "$work/told" && fail "told something with the item unchosen"
stop_ostrel

settings "announceEvents=1"
run_ostrel
sleep 1
xdotool windowfocus --sync "$win" key Return
told "notification|Cmaj7, 5th String (A), Root in Bass. Chords practiced: 0"
sleep 0.5
"$play" strum 48 55 59 64 || fail "could not play the strum"
told "notification|Found by ear: 1 of 1"
told "notification|Cmaj7, 5th String (A), Root in Bass. Chords practiced: 1" 12
sleep 0.5
"$play" strum 48 54 59 64 # the fifth a semitone flat
told_like 'notification\|4th String \(D\): F# \(#11\) heard, G wanted'
xdotool windowfocus --sync "$win" key F7
told "notification|Graded: knew it"
timeout 10 /usr/bin/python3 "$here/atspi-dump.py" Ostrel --descriptions >"$work/tree" 2>/dev/null
grep -qxF "label|Grade|Graded: knew it" "$work/tree" || fail "the grade label's text is not reachable: $(grep Grade "$work/tree")"

# The tuner: a plucked A string, 20 cents flat.
xdotool windowfocus --sync "$win" key alt+r t
timeout 10 xdotool search --sync --onlyvisible --name '^Ostrel - Tune Guitar$' >/dev/null || fail "no tuner"
sleep 1
"$play" pluck 108.73 &
player=$!
shown=
for _ in $(seq 40); do
    timeout 10 /usr/bin/python3 "$here/atspi-dump.py" Ostrel >"$work/tree" 2>/dev/null
    if grep -qxF "label|5  A2" "$work/tree" && grep -qE '^label\|−(19\.[0-9]|20\.[0-9]|21\.0) cents, flat: tune up$' "$work/tree"; then
        shown=yes
        break
    fi
    sleep 0.1
done
wait "$player"
[ -n "$shown" ] || fail "the tuner did not read the A string 20 cents flat: $(grep '^label' "$work/tree")"
stop_ostrel
echo "PASS: a run's chords, find, mark and grade are told as they happen; the tuner reads a plucked string"
