#!/usr/bin/env bash
# What a packager and the desktop tools check: the desktop entry and the AppStream metainfo validate without an
# error or warning (the metainfo's release is the project's version), and lintian finds no error in the .deb
# that cpack makes from this build; the .deb has both programs, and nothing in it carries a run path.
# Usage: package-checks.sh SOURCE_DIR BUILD_DIR VERSION
set -uo pipefail
source_dir=$1
build_dir=$2
version=$3
for tool in desktop-file-validate appstreamcli lintian cpack dpkg-deb readelf; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
fail() {
    echo "FAIL: $*"
    exit 1
}
resources=$source_dir/app/resources

said=$(desktop-file-validate "$resources/org.ostrel.Ostrel.desktop" 2>&1) || fail "desktop-file-validate: $said"
[ -z "$said" ] || fail "desktop-file-validate has something to say: $said"

said=$(appstreamcli validate --pedantic --no-net "$resources/org.ostrel.Ostrel.metainfo.xml" 2>&1) ||
    fail "appstreamcli: $said"
grep -E '^[EW]: ' <<<"$said" && fail "appstreamcli warns: $said"
grep -q "<release version=\"$version\"" "$resources/org.ostrel.Ostrel.metainfo.xml" ||
    fail "the metainfo has no release entry for version $version"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build_dir" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) || fail "cpack: $(cat "$work/cpack.log")"
deb=$(ls "$work"/*.deb) || fail "cpack made no .deb: $(cat "$work/cpack.log")"
said=$(lintian --pedantic "$deb" 2>&1 | grep -v 'running with root privileges')
echo "$said"
grep -q '^E: ' <<<"$said" && fail "lintian found errors"

# The loader finds every library in the system's folders.
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb cannot unpack $(basename "$deb")"
for program in ostrel ostrel-voicings ostrel-history ostrel-tune; do
    [ -x "$work/root/usr/bin/$program" ] || fail "the .deb lacks $program"
    readelf -d "$work/root/usr/bin/$program" 2>/dev/null | grep -qE 'R(UN)?PATH' && fail "$program carries a run path"
done
echo "PASS: desktop entry, metainfo and $(basename "$deb") accepted"
