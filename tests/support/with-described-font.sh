#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# Runs a command on a machine that has the family the windows are described
# in, MS Sans Serif: a private fontconfig configuration that keeps the
# system's own and reads Liberation Sans's regular and bold faces once more,
# from a private folder, under that family's name.
# Usage: with-described-font.sh COMMAND [ARGUMENTS...]
set -euo pipefail
shopt -s nullglob
faces=(/usr/share/fonts/truetype/liberation*/LiberationSans-Regular.ttf
    /usr/share/fonts/truetype/liberation*/LiberationSans-Bold.ttf)
shopt -u nullglob
[ ${#faces[@]} -ge 2 ] || { echo "SKIP: Liberation Sans (fonts-liberation) is not installed"; exit 77; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/fonts"
for i in "${!faces[@]}"; do
    ln -s "${faces[$i]}" "$dir/fonts/$i-${faces[$i]##*/}"
done
# The private cache comes first, so that nothing is written to the system's.
cat >"$dir/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <cachedir>$dir/cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <dir>$dir/fonts</dir>
  <match target="scan">
    <test name="file" compare="contains"><string>$dir/fonts/</string></test>
    <edit name="family" mode="assign" binding="same"><string>MS Sans Serif</string></edit>
  </match>
</fontconfig>
EOF
# The command can check that the family is there, and so that it tests what it is run here for.
FONTCONFIG_FILE=$dir/fonts.conf TINTSMITH_INSTALLED_FAMILY="MS Sans Serif" "$@"
