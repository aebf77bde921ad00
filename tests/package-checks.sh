#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The Debian package passes lintian, carries every file where it belongs, its
# desktop files validate, depends on what dpkg-shlibdeps found, names the
# version the changelog names, has no run path, and repeats bit for bit from
# a copy of the source elsewhere built under another umask; unpacked, its
# program runs. Nothing is installed on the machine.
# Usage: tests/package-checks.sh
set -euo pipefail
cd "$(dirname "$0")/.."
app_id=org.example.Tintsmith

for tool in desktop-file-validate appstreamcli lintian dpkg-deb dpkg-parsechangelog cpack; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# Every time stamp in the package is this one: the last commit's, or the
# changelog's outside a git checkout.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || dpkg-parsechangelog -l CHANGELOG -S Timestamp)
fi
export SOURCE_DATE_EPOCH

# The package preset's package, from the source in the current folder, made
# the three ways a maintainer may: its workflow; in the folder given, the
# package target and then plain cpack, which must give the same file. Each
# names the package it made, as cpack reports it.
made() { sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p'; }
deb=$(cmake --workflow --preset package | made)
make_package() {
    cmake --preset package -B "$1" >/dev/null
    local target cpack
    target=$(cmake --build "$1" --target package | made)
    cp "$target" "$target.target"
    cpack=$(cd "$1" && cpack | made)
    cmp "$target.target" "$cpack" >&2 || { echo "FAIL: cpack and the package target give different packages" >&2; exit 1; }
    echo "$cpack"
}

# Errors and warnings fail; what lintian says beyond them is shown.
lintian -EvIL +pedantic --fail-on error,warning "$deb" 2> >(grep -v "running with root privileges" >&2)
echo "lintian: no error, no warning"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
    grep -q "$library" <<<"$depends" || { echo "FAIL: $library missing from Depends"; exit 1; }
done
version=$(dpkg-deb -f "$deb" Version)
changelog_version=$(dpkg-parsechangelog -l CHANGELOG -S Version)
[ "$version" = "$changelog_version" ] ||
    { echo "FAIL: the package is version $version, CHANGELOG's last entry $changelog_version"; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tree=$scratch/tree
dpkg-deb -x "$deb" "$tree"
for file in usr/bin/tintsmith "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
    "usr/share/icons/hicolor/16x16/apps/$app_id.png" "usr/share/icons/hicolor/32x32/apps/$app_id.png" \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg" usr/share/man/man1/tintsmith.1.gz \
    usr/share/doc/tintsmith/copyright usr/share/doc/tintsmith/changelog.gz; do
    [ -s "$tree/$file" ] || { echo "FAIL: $file not in the package"; exit 1; }
done
[ -x "$tree/usr/bin/tintsmith" ] || { echo "FAIL: tintsmith not executable"; exit 1; }
# The program finds Qt where the system keeps it, and nothing of its own.
if readelf -d "$tree/usr/bin/tintsmith" | grep -E "\((RPATH|RUNPATH)\)"; then
    echo "FAIL: the packaged program carries a run path"
    exit 1
fi
desktop-file-validate "$tree/usr/share/applications/$app_id.desktop"
appstreamcli validate --pedantic --no-net "$tree/usr/share/metainfo/$app_id.metainfo.xml"
echo "package: every file in place, version $version"

# The source copied three folders deeper, built in a folder that lies
# elsewhere relative to it, under another umask, locale and time zone: the
# same package to the last bit.
copy=$scratch/a/b/c/tintsmith
mkdir -p "$copy"
git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy"
other=$( (umask 0002 && cd "$copy" &&
    LC_ALL=C TZ=Pacific/Kiritimati make_package "$scratch/elsewhere") )
lintian -EvIL +pedantic --fail-on error,warning "$other" 2> >(grep -v "running with root privileges" >&2)
sums=$(sha256sum "$deb" "$other")
echo "$sums"
[ "$(awk '{print $1}' <<<"$sums" | sort -u | wc -l)" -eq 1 ] ||
    { echo "FAIL: the two builds give different packages (diffoscope shows where)"; exit 1; }
echo "package: reproducible (SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH)"

# The unpacked program, on the system's Qt and its plugins, works as a user
# would use it: the main window's desktop test, run on it. A skip there (a
# missing tool, exit 77) is no pass: the check ends with that status.
bash tests/e2e/run.sh test_main_window.py --tintsmith "$tree/usr/bin/tintsmith"
