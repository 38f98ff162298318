#!/usr/bin/env bash
# ensure_packages never removes a package. Asked for one whose install would remove an installed one (PipeWire's
# audio and PulseAudio replace each other), it stops, says what would go, and changes nothing; with --optional it
# leaves that one out and goes on. Every install here is apt-get's simulation.
set -u
cd "$(dirname "$0")/../.."
fail() {
    echo "FAIL: $*"
    exit 1
}
command -v apt-get >/dev/null && command -v dpkg-query >/dev/null || { echo "SKIP: no apt-get here"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root, as an install does"; exit 77; }
candidate=
for pkg in pipewire-audio pulseaudio; do
    if LC_ALL=C apt-get -s install --no-install-recommends "$pkg" 2>/dev/null | grep -q '^Remv '; then
        candidate=$pkg
        break
    fi
done
[ -n "$candidate" ] || { echo "SKIP: no package here whose install would remove another"; exit 77; }

installed() { dpkg-query -W -f='${Package} ${Version} ${Status}\n' | md5sum; }
before=$(installed)
said=$(OSTREL_APT_SIMULATE=1 bash -c 'source scripts/lib.sh; ensure_packages "$1"' _ "$candidate" 2>&1) &&
    fail "it went on with $candidate: $said"
grep -q "Not installed: $candidate, because installing it would remove" <<<"$said" || fail "it did not say why: $said"
[ "$(installed)" = "$before" ] || fail "the installed packages changed"

said=$(OSTREL_APT_SIMULATE=1 bash -c 'source scripts/lib.sh; ensure_packages --optional "$1"' _ "$candidate" 2>&1) ||
    fail "--optional stopped: $said"
grep -q "are skipped" <<<"$said" || fail "--optional did not say the tests are skipped: $said"
[ "$(installed)" = "$before" ] || fail "the installed packages changed"
echo "PASS: $candidate was refused, and left out with --optional; nothing changed"
