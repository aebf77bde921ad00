#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# What the Orca screen reader says while Tintsmith is used from the keyboard:
# the real binary under a private X server and window manager, with D-Bus, the
# AT-SPI bus and Orca. Orca's debug log holds each utterance as a
# "SPEECH OUTPUT:" line; every step waits for what Orca says to it, and the
# whole transcript is printed at the end.
# Usage: orca_speech.sh PATH-TO-TINTSMITH
tintsmith=$1
for tool in orca speech-dispatcher script; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
if [ -z "${TINTSMITH_IN_DBUS_SESSION:-}" ]; then
    # Runs this script again inside a D-Bus session.
    # shellcheck source=tests/e2e/with-atspi.sh
    source "$(dirname "$0")/with-atspi.sh"
fi
# The X server, the window manager and the AT-SPI bus; "true" is the command
# with-atspi.sh would otherwise run in them.
# shellcheck source=tests/e2e/with-atspi.sh
source "$(dirname "$0")/with-atspi.sh" true

# Orca and the speech server it starts keep their settings and sockets here.
# There is no sound card: the speech server plays to libao's null driver,
# where its default (PulseAudio) would leave Orca waiting for every utterance.
orca_home=$session_dir/orca
mkdir -p "$orca_home/prefs" "$orca_home/config/speech-dispatcher"
mkdir -m 700 "$orca_home/runtime"
echo 'AudioOutputMethod "libao"' >"$orca_home/config/speech-dispatcher/speechd.conf"
echo 'default_driver=null' >"$orca_home/.libao"
orca_log=$session_dir/orca.log
# Orca refuses to start while another Orca of the same user runs, anywhere on
# the machine: the one of a test that has just ended may still be shutting down.
no_other_orca() { ! pgrep -u "$(id -u)" -x orca >/dev/null; }
wait_until "no other Orca of this user running (pgrep -x orca)" "$patience" no_other_orca
# Orca buffers its debug file unless it is a terminal; script gives it one.
HOME=$orca_home XDG_CONFIG_HOME=$orca_home/config XDG_RUNTIME_DIR=$orca_home/runtime \
    script -qfec "orca -u '$orca_home/prefs' --debug-file /dev/stdout" /dev/null >"$orca_log" 2>&1 </dev/null &
terminal_pid=$!

# Everything Orca has said, one utterance a line.
spoken() {
    sed -n "s/^.*SPEECH OUTPUT: '\(.*\)'\( *{.*}\)\?\r\?$/\1/p" "$orca_log"
}

stop_orca() {
    local speech_server=$orca_home/runtime/speech-dispatcher/pid/speech-dispatcher.pid
    kill $(pgrep -P "$terminal_pid") 2>/dev/null || true
    [ -f "$speech_server" ] && { kill "$(cat "$speech_server")" 2>/dev/null || true; }
    # Gone before the next test's Orca starts, or killed at the deadline.
    local deadline=$((SECONDS + patience))
    while kill -0 "$terminal_pid" 2>/dev/null && ((SECONDS < deadline)); do
        sleep 0.05
    done
    kill -9 $(pgrep -P "$terminal_pid") "$terminal_pid" 2>/dev/null || true
    echo "Orca said:"
    spoken | sed 's/^/    /'
}
trap 'stop_orca; kill "$bus_launcher" 2>/dev/null || true; cleanup_session' EXIT

heard=0 # utterances that an earlier step has taken
step=   # what Orca said for the last step, its utterances joined by " / "

# What Orca has said since the last step.
new_speech() {
    spoken | tail -n +$((heard + 1)) | awk '{ printf "%s%s", separator, $0; separator = " / " }'
}

new_speech_matches() {
    [[ $(new_speech) =~ $1 ]]
}

# Waits for Orca to say what PATTERN (an extended regular expression over the
# step's utterances joined by " / ") matches; the step then holds all it said.
# Usage: expect_said DESCRIPTION PATTERN
expect_said() {
    wait_until "$1: Orca saying /$2/" "$patience" new_speech_matches "$2"
    local all
    all=$(spoken)
    step=$(tail -n +$((heard + 1)) <<<"$all" | awk '{ printf "%s%s", separator, $0; separator = " / " }')
    heard=$(grep -c '' <<<"$all")
    printf 'ok   %s\n' "$1"
}

# Fails when what Orca said for the last step holds PATTERN.
expect_not_in_step() {
    if [[ $step =~ $2 ]]; then
        printf 'FAIL %s: Orca said [%s]\n' "$1" "$step"
        exit 1
    fi
    printf 'ok   %s\n' "$1"
}

# Presses KEY and checks what Orca says to it.
# Usage: press_and_expect KEY DESCRIPTION PATTERN
press_and_expect() {
    xdotool key "$1"
    expect_said "$2" "$3"
}

# Orca's words, as far as they differ between its releases: Orca 48 says
# "button" for "push button", gives a bar's value also as a percentage, and
# leaves out the role of a window the focus comes back to.
push_button='(push )?button'
percent='( [0-9]+ percent)?'
frame_again='( frame)?'

expect_said "Orca started" "Screen reader on"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_tintsmith "$tintsmith"
expect_said "the main window is a frame, its first control the red bar" "Tintsmith! frame.* / Red scroll bar 0$percent\."

# The Tab tour, in the window's tab order.
press_and_expect Tab "Tab to Green" "Green scroll bar 0$percent\."
press_and_expect Tab "Tab to Blue" "Blue scroll bar 0$percent\."
press_and_expect Tab "Tab to Close" "Close $push_button\."
press_and_expect Tab "the swatch: its name, an editable text, its colour's code" \
    "Mixed colour (editable )?text.*000000"
readonly_boxes=(
    "Blue decimal value| 0" "Green decimal value| 0" "Red decimal value| 0"
    "SHOW ME CODE|"
    "Red hex pair|00" "Green hex pair|00" "Blue hex pair|00" "HTML code|"
)
for row in "${readonly_boxes[@]}"; do
    name=${row%%|*} text=${row#*|}
    if [ "$name" = "SHOW ME CODE" ]; then
        press_and_expect Tab "Tab to SHOW ME CODE" "SHOW ME CODE $push_button\."
        continue
    fi
    if [ -n "$text" ]; then
        press_and_expect Tab "$name: read only, its whole text" "$name read only text\. / *${text# }\.?$"
    else
        press_and_expect Tab "$name: read only, empty" "$name read only text\.$"
    fi
    expect_not_in_step "$name: no fragment of a selection" "selected|unselected"
done
press_and_expect Tab "Tab to Color Palette" "Color Palette $push_button\."
press_and_expect Tab "Tab to About" "About $push_button\."

# SHOW ME CODE by its access key: the code is spoken, the focus stays put.
press_and_expect alt+r "Alt+R to the red bar" "Red scroll bar 0$percent\."
press_and_expect End "End: red at 255" "255"
expect_not_in_step "no code before SHOW ME CODE" "FF0000"
press_and_expect alt+s "Alt+S speaks the code" "FF0000"
expect_not_in_step "the focus stays on the red bar" "SHOW ME CODE|$push_button"

# The chooser: its swatches are one choice among many.
press_and_expect alt+p "the chooser opens on its selected swatch" \
    "Color dialog.*000000: red 0, green 0, blue 0.*selected"
chooser_start=$heard
press_and_expect Right "Right: the swatch reached, selected" "808000: red 128, green 128, blue 0.*selected"
expect_not_in_step "Right: nothing of the swatch left" "000000|not selected|not checked|check box"
press_and_expect Right "Right again: the next swatch, selected" "808040: red 128, green 128, blue 64.*selected"
expect_not_in_step "Right again: nothing of the swatch left" "808000|not selected|not checked|check box"
press_and_expect Escape "Escape: back in the main window" "Tintsmith!$frame_again.*Red scroll bar 255"
step=$(spoken | sed -n "$((chooser_start + 1)),${heard}p" | tr '\n' '/')
expect_not_in_step "no swatch was ever unselected aloud" "not selected|not checked|unselected"
expect_not_in_step "each move said selected once" "selected[^/]*/.*selected[^/]*/.*selected[^/]*/.*selected"

# About: its title, then its texts in reading order.
press_and_expect alt+a "About is read out as it opens" \
    "About! dialog.*Tintsmith is a simple program to get the HEX value used in HTML pages\..*dramatic effect to your HTML page!.*Please support Donation-ware!!.*If Tintsmith saves you time, please send a donation.*Send problems and suggestions by e-mail to tintsmith@example\.org.*may cause\..*Close $push_button"
