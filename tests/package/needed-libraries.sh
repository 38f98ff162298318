#!/usr/bin/env bash
# The program starts without any sound or listening library: they come with the audio module, when first wanted.
# Reads the executable's needed libraries rather than trusting the linker flag that keeps them out.
set -euo pipefail
program=$1
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ -n "$needed" ] || { echo "no needed libraries read from $program"; exit 1; }
if echo "$needed" | grep -E 'fluidsynth|rtmidi|pulse|fftw|jack|asound|sndfile'; then
    echo "the program itself needs a sound library (above): start-up would load it"
    exit 1
fi
echo "needed: $(echo $needed)"
