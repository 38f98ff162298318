# Sourced by the real-window tests: an X server of the test's own, in a fresh folder, and what ends it all.
# After sourcing: $work is the folder; DISPLAY and XDG_CONFIG_HOME point into it; QT_QPA_PLATFORM is unset.
# `keep_pid PID` has a helper process stopped at the end; $app, when set, is the program under test.
# `fail MESSAGE` ends the test, with the program's log ($work/ostrel.log) if there is one.
# shellcheck shell=bash
work=$(mktemp -d)
app=
helpers=()
keep_pid() { helpers+=("$1"); }
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ ${#helpers[@]} -eq 0 ] || kill "${helpers[@]}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
fail() {
    echo "FAIL: $*"
    [ -f "$work/ostrel.log" ] && cat "$work/ostrel.log"
    exit 1
}
trap cleanup EXIT
# Xvfb chooses a free display and writes its number to descriptor 3.
# -noreset: a server that resets when its last client goes refuses the next program for a moment.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
keep_pid $!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display") XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
unset QT_QPA_PLATFORM
