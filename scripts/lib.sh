# Shared by scripts/run and scripts/test: Debian packages and the build.
# shellcheck shell=bash

# What building and running the program needs. librtmidi-dev comes with libjack-jackd2-dev, or apt may pick the
# other JACK's libjack-dev and later remove librtmidi-dev when jackd2 arrives. Qt Charts' CMake files need Qt OpenGL's,
# which qt6-charts-dev does not bring.
BUILD_PACKAGES=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-charts-dev libqt6opengl6-dev fonts-liberation
    libsimpleini-dev libsndfile1-dev libfluidsynth-dev librtmidi-dev libjack-jackd2-dev libasound2-dev libpulse-dev libfftw3-dev libsqlite3-dev
    timgm6mb-soundfont fluid-soundfont-gm)
# What the tests and benchmarks need on top: an X server and a window manager to drive the real window in, the
# accessibility bus to read it as a screen reader does, the package validators, the fuzzing compiler.
TEST_PACKAGES=(libgtest-dev libbenchmark-dev liblilv-dev
    xvfb xdotool x11-utils openbox imagemagick libx11-dev
    dbus-x11 at-spi2-core python3-pyatspi
    clang libclang-rt-14-dev
    desktop-file-utils appstream lintian
    musescore-general-soundfont-small)
# Real sound and MIDI servers and their clients for the device tests. A desktop may run another sound server
# that these would replace (PipeWire's conflicts with pulseaudio): then they are left out, and the tests that
# need them say so and are skipped.
TEST_SERVER_PACKAGES=(pulseaudio pulseaudio-utils jackd2)

say() { printf '==> %s\n' "$*"; }

# OSTREL_APT_SIMULATE=1 makes every install a simulation (apt-get -s): nothing changes. For the script's own test.
apt_install() {
    local simulate=()
    [ "${OSTREL_APT_SIMULATE:-0}" = 1 ] && simulate=(-s)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends --no-remove \
        "${simulate[@]}" "$@"
}

missing_packages() {
    local pkg
    for pkg in "$@"; do
        if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
            printf '%s\n' "$pkg"
        fi
    done
}

# Installs the packages that are missing, as root or through sudo; otherwise prints the install line and stops.
# No package is ever removed: apt-get aborts instead, and this says what would have gone and stops.
#   ensure_packages PKG...                  all of them are needed
#   ensure_packages --optional PKG...       one whose install would remove something is left out, with a line
ensure_packages() {
    local optional=0
    if [ "${1:-}" = --optional ]; then
        optional=1
        shift
    fi
    local missing=()
    mapfile -t missing < <(missing_packages "$@")
    [ ${#missing[@]} -eq 0 ] && return 0

    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            sudo=(sudo -n)
        else
            echo "Missing Debian packages: ${missing[*]}" >&2
            echo "Install them as root, then run this again:" >&2
            echo "  sudo apt-get update && sudo apt-get install --no-install-recommends ${missing[*]}" >&2
            exit 1
        fi
    fi
    say "Installing missing Debian packages: ${missing[*]}"
    if [ "${OSTREL_APT_SIMULATE:-0}" != 1 ] && [ -z "${apt_updated:-}" ]; then
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
        apt_updated=1
    fi
    apt_install "${missing[@]}" && return 0

    # Something would have been removed (or the install failed otherwise): find out which, and say so.
    local pkg kept=() removing conflicts=0
    for pkg in "${missing[@]}"; do
        removing=$(LC_ALL=C apt-get -s install --no-install-recommends "$pkg" 2>/dev/null |
            sed -n 's/^Remv \([^ ]*\).*/\1/p' | tr '\n' ' ')
        if [ -n "$removing" ]; then
            echo "Not installed: $pkg, because installing it would remove ${removing% } from this machine." >&2
            conflicts=1
        else
            kept+=("$pkg")
        fi
    done
    if [ $conflicts -eq 0 ]; then
        echo "apt-get could not install: ${missing[*]}" >&2
        exit 1
    fi
    if [ $optional -eq 1 ]; then
        echo "The tests that need what was left out are skipped." >&2
        [ ${#kept[@]} -eq 0 ] || apt_install "${kept[@]}" || exit 1
        return 0
    fi
    echo "Nothing was installed or removed. Install the packages above by hand if you want them, with what" >&2
    echo "they replace, or run this on a machine where they fit." >&2
    exit 1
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
