# Shared by scripts/run and scripts/test: Debian packages and the build.
# shellcheck shell=bash

# What building and running the program needs. librtmidi-dev comes with libjack-jackd2-dev, or apt may pick the
# other JACK's libjack-dev and later remove librtmidi-dev when jackd2 arrives.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev fonts-liberation libsimpleini-dev
    libfluidsynth-dev librtmidi-dev libjack-jackd2-dev libasound2-dev libpulse-dev
    timgm6mb-soundfont fluid-soundfont-gm)
# What the tests and benchmarks need on top: real sound and MIDI servers and their clients, and an X server
# to drive the real window in.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev
    pulseaudio pulseaudio-utils jackd2
    xvfb xdotool imagemagick libx11-dev
    clang libclang-rt-14-dev)

say() { printf '==> %s\n' "$*"; }

# Installs the packages that are missing, as root or through sudo; otherwise prints the install line and stops.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local line="apt-get install -y --no-install-recommends ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            sudo=(sudo -n)
        else
            echo "Missing Debian packages: ${missing[*]}" >&2
            echo "Install them as root, then run this again:" >&2
            echo "  sudo apt-get update && sudo $line" >&2
            exit 1
        fi
    fi
    say "Installing missing Debian packages: ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive $line -q
}

# configure DIR [cmake options...]: configures once; later builds are incremental with Ninja.
configure() {
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        say "Configuring the build in $dir"
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    fi
}
