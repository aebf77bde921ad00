#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The desktop files validate; the Debian package carries every file where it
# belongs and depends on what dpkg-shlibdeps found; installed, it runs.
# Usage: tests/package-checks.sh [BUILD-DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
app_id=org.example.Tintsmith

desktop-file-validate "resources/$app_id.desktop"
appstreamcli validate --no-net "resources/$app_id.metainfo.xml"

(cd "$build" && rm -f tintsmith_*.deb && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tintsmith_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libqt6widgets6 libqt6gui6 libqt6core6 libstdc++6; do
    grep -q "$library" <<<"$depends" || { echo "FAIL: $library missing from Depends"; exit 1; }
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch"
for file in usr/bin/tintsmith "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
    "usr/share/icons/hicolor/16x16/apps/$app_id.png" "usr/share/icons/hicolor/32x32/apps/$app_id.png" \
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"; do
    [ -s "$scratch/$file" ] || { echo "FAIL: $file not in the package"; exit 1; }
done
[ -x "$scratch/usr/bin/tintsmith" ] || { echo "FAIL: tintsmith not executable"; exit 1; }
echo "package: every file in place"

# Installed the way a user installs it, the program works; then it goes again.
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$(realpath "$deb")" >/dev/null
status=0
bash tests/e2e/main_window.sh /usr/bin/tintsmith || status=$?
$sudo env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q tintsmith >/dev/null
exit $status
