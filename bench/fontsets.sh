# shellcheck shell=bash
# shellcheck disable=SC2034 # font_sets and font_config are for the script that sources this
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced by the start-up benchmark: the font sets it starts the programs
# with, each a fontconfig configuration of its own (FONTCONFIG_FILE), so that
# the user's own font configuration is neither read nor changed. Both keep
# Debian's matching rules (/etc/fonts/conf.d) and differ in the folders read:
# - build-root: Liberation and DejaVu, the few faces of a build root;
# - desktop: every installed face, among them the Noto families that Debian's
#   desktops install (desktop_font_packages), about 2,500 faces.
# Each set's cache is built in a folder of its own before the first run, from
# the system's cache where that is current.
# Usage: make_font_sets DIR   sets font_sets (the names of the sets there are)
#                             and font_config[NAME] (the configuration file)
#        build_root_font_config DIR   prints the build-root set's configuration

desktop_font_packages=(fonts-noto-core fonts-noto-cjk fonts-noto-extra fonts-noto-ui-core fonts-noto-ui-extra
    fonts-noto-mono)
# Fewer installed faces than this are not a desktop's set.
desktop_font_faces=2000

declare -a font_sets=()
declare -A font_config=()

# Writes the configuration of a set that reads the folders given.
# Usage: write_font_config FILE CACHE-DIR FOLDER...
write_font_config() {
    local file=$1 cache=$2 folder
    shift 2
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        for folder in "$@"; do echo "  <dir>$folder</dir>"; done
        echo "  <cachedir>$cache</cachedir>"
        echo '  <cachedir>/var/cache/fontconfig</cachedir>'
        echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
        echo '</fontconfig>'
    } >"$file"
}

# The number of faces a configuration gives, its cache built first.
faces_of() {
    FONTCONFIG_FILE=$1 fc-cache >/dev/null 2>&1
    FONTCONFIG_FILE=$1 fc-list : file index | wc -l
}

# Writes the build-root set's configuration into DIR, builds its cache, and
# prints the configuration's path.
build_root_font_config() {
    local dir=$1 tool
    for tool in fc-cache fc-list; do
        command -v "$tool" >/dev/null ||
            { echo "needs fontconfig's $tool (apt-get install fontconfig)" >&2; exit 2; }
    done
    mkdir -p "$dir"
    shopt -s nullglob
    local folders=(/usr/share/fonts/truetype/liberation* /usr/share/fonts/truetype/dejavu)
    shopt -u nullglob
    write_font_config "$dir/build-root.conf" "$dir/build-root-cache" "${folders[@]}"
    FONTCONFIG_FILE=$dir/build-root.conf fc-cache >/dev/null 2>&1
    echo "$dir/build-root.conf"
}

make_font_sets() {
    local dir=$1 faces
    font_sets=(build-root)
    font_config[build-root]=$(build_root_font_config "$dir")
    echo "font set build-root: $(faces_of "${font_config[build-root]}") faces"
    write_font_config "$dir/desktop.conf" "$dir/desktop-cache" /usr/share/fonts /usr/local/share/fonts
    faces=$(faces_of "$dir/desktop.conf")
    if [ "$faces" -ge "$desktop_font_faces" ]; then
        font_sets+=(desktop)
        font_config[desktop]=$dir/desktop.conf
        echo "font set desktop: $faces faces"
    else
        echo "font set desktop: not measured, $faces faces installed; it needs" \
            "apt-get install ${desktop_font_packages[*]}"
    fi
}
