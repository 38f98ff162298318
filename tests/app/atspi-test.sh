#!/usr/bin/env bash
# What a screen reader sees: the real window on an X server of the test's own, with a session bus and the
# accessibility bus, read back through AT-SPI. Every list, slider and drop-down is there under its label's name.
# Usage: atspi-test.sh OSTREL
set -uo pipefail
ostrel=$1
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xdotool dbus-launch /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
source "$here/x-session.sh"
fail() {
    echo "FAIL: $*"
    [ -f "$work/tree" ] && head -60 "$work/tree"
    exit 1
}
export HOME=$work XDG_RUNTIME_DIR=$work
eval "$(dbus-launch --sh-syntax)"
keep_pid "$DBUS_SESSION_BUS_PID"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
keep_pid $!
sleep 0.5
printf '[tesk]\nuseMidi=0\n' >"$XDG_CONFIG_HOME/tesk.ini"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$ostrel" 2>"$work/ostrel.log" &
app=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Ostrel$' >/dev/null || fail "no window titled Ostrel"
for _ in $(seq 40); do
    timeout 10 /usr/bin/python3 "$here/atspi-dump.py" Ostrel >"$work/tree" 2>/dev/null && grep -q '|Roots$' "$work/tree" && break
    sleep 0.25
done
for expected in "list|Chord Flavors" "list|Strings" "list|Inversions" "list|Roots" "list|Chord Tones" \
    "slider|Volume" "slider|Change Chord Every" "slider|Update Hint Every" "slider|Pick Flat Keys" \
    "combo box|Electric Guitar(jazz)" "label|Instrument" "check box|Use Midi" "push button|Start"; do
    grep -qxF "$expected" "$work/tree" || fail "no \"$expected\" in the AT-SPI tree"
done
echo "PASS: the AT-SPI tree names every list, slider and drop-down"
