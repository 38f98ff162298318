# Sourced by the benchmark scripts: a PulseAudio server of their own with a null sink "ostrel_bench", so they
# measure the same thing on any machine.
# shellcheck shell=bash

# start_private_pulse DIR [SINK_OPTIONS...]: starts it in DIR, sets pulse_pid and PULSE_SERVER, waits for it.
start_private_pulse() {
    local dir=$1
    shift
    cat >"$dir/server.pa" <<PA
load-module module-null-sink sink_name=ostrel_bench rate=48000 $*
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
set-default-sink ostrel_bench
PA
    HOME=$dir XDG_RUNTIME_DIR=$dir PULSE_RUNTIME_PATH=$dir pulseaudio -n -F "$dir/server.pa" --daemonize=no \
        --exit-idle-time=-1 --disable-shm=yes >"$dir/server.log" 2>&1 &
    pulse_pid=$!
    export PULSE_SERVER=unix:$dir/native
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
}
