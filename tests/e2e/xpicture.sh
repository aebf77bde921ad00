# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT

# Sourced by the end-to-end scripts that compare what a window shows on an X
# server (xwd), whichever window manager runs.

# A checksum of what the window's client area shows, once two dumps in a row
# agree. Only the pixels count: xwd's header holds the window's name, and its
# colour map follows the header (header size and colour count are big-endian
# words 1 and 20).
client_picture() {
    local dump previous=""
    for _ in $(seq 40); do
        dump=$(xwd -id "$1" -silent | {
            header=$(od -A n -t u4 --endian=big -N 80 | tr -s ' \n' ' ')
            read -r -a word <<<"$header"
            tail -c +$((word[0] + 12 * word[19] + 1)) | sha256sum | cut -c1-16
        })
        [ "$dump" = "$previous" ] && { echo "$dump"; return; }
        previous=$dump
        sleep 0.05
    done
    echo "picture of $1 never settled" >&2
    return 1
}
