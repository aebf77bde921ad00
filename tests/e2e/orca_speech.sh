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
for tool in orca speech-dispatcher script pgrep; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
# Orca refuses to start beside another Orca of the same user, and that one
# would speak over the test. The people who run Orca all day are the users
# this test is for: it skips rather than fails. Its own Orca is always gone
# before it ends, so any Orca now is not the test's.
if others=$(pgrep -u "$(id -u)" -x orca); then
    echo "SKIP: an Orca that this test did not start is running (pid ${others//$'\n'/, }); Orca runs once for each user"
    exit 77
fi
# The whole run ends by this time, saying so, before CTest's timeout would
# end it without a word (TINTSMITH_RUN_SECONDS, set by CMake from that timeout).
run_deadline=$((EPOCHSECONDS + ${TINTSMITH_RUN_SECONDS:-100}))
# Every process that the run starts, down to the speech server that Orca
# starts, inherits this mark; none with it outlives the run.
export TINTSMITH_RUN_MARK="orca_speech $$ $EPOCHSECONDS"
# The X server, the window manager, the D-Bus session bus and the AT-SPI bus.
# shellcheck source=tests/e2e/atspi-session.sh
source "$(dirname "$0")/atspi-session.sh"

# Orca and the speech server it starts keep their settings and sockets here.
# There is no sound card: the speech server plays to libao's null driver,
# where its default (PulseAudio) would leave Orca waiting for every utterance.
orca_home=$session_dir/orca
mkdir -p "$orca_home/prefs" "$orca_home/config/speech-dispatcher"
mkdir -m 700 "$orca_home/runtime"
echo 'AudioOutputMethod "libao"' >"$orca_home/config/speech-dispatcher/speechd.conf"
echo 'default_driver=null' >"$orca_home/.libao"
orca_log=$session_dir/orca.log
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
    # Gone before the run ends, or killed.
    local deadline=$((SECONDS + 10))
    while kill -0 "$terminal_pid" 2>/dev/null && ((SECONDS < deadline)); do
        sleep 0.05
    done
    kill -9 $(pgrep -P "$terminal_pid") "$terminal_pid" 2>/dev/null || true
}

# The processes bearing this run's mark, but for this shell and the subshell
# that lists them. Only builtins: a command started here would bear the mark
# too.
marked_processes() {
    local entry pid
    local -a environment
    for entry in /proc/[0-9]*; do
        pid=${entry#/proc/}
        [[ $pid == "$$" || $pid == "$BASHPID" ]] && continue
        mapfile -d '' environment 2>/dev/null <"$entry/environ" || continue
        [[ " ${environment[*]} " == *" TINTSMITH_RUN_MARK=$TINTSMITH_RUN_MARK "* ]] && echo "$pid"
    done
}

# Ends whatever the run started that is still there, so that nothing
# outlives it: asked first, then killed.
end_marked_processes() {
    local -a left
    mapfile -t left < <(marked_processes)
    ((${#left[@]})) || return 0
    echo "ending what the run left: $(ps -o comm= -p "$(IFS=,; echo "${left[*]}")" | tr '\n' ' ')"
    kill "${left[@]}" 2>/dev/null || true
    local deadline=$((SECONDS + 5))
    while [ -n "$(marked_processes)" ] && ((SECONDS < deadline)); do
        sleep 0.05
    done
    mapfile -t left < <(marked_processes)
    ((${#left[@]})) && kill -9 "${left[@]}" 2>/dev/null
    return 0
}

# The watchdog goes first: should a later step fail (under errexit, the
# session folder's removal while the speech server still writes into it), it
# must not be left holding the test's output open until the deadline.
finish() {
    kill "$watchdog" 2>/dev/null || true
    stop_orca
    echo "Orca said:"
    spoken | sed 's/^/    /'
    cleanup_session || true
    end_marked_processes
    rm -rf "$session_dir" || true
}
trap finish EXIT

# The whole-run deadline: past it the run fails, naming the step it was at.
current="starting"
trap 'echo "FAIL the whole run: not done by its deadline, at: $current"; exit 1' USR1
# Ended, it ends its sleep too: an orphaned sleep can keep the test's output
# open until the deadline (seen on Debian 13, where the run then failed at its
# deadline after its last step had passed).
(
    trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
    sleep $((run_deadline - EPOCHSECONDS > 0 ? run_deadline - EPOCHSECONDS : 0)) &
    sleeper=$!
    wait "$sleeper"
    kill -USR1 $$
) &
watchdog=$!

heard=0 # utterances that an earlier step has taken
step=   # what Orca said for the last step, its utterances joined by " / "

# What Orca has said since the last step.
new_speech() {
    spoken | tail -n +$((heard + 1)) | awk '{ printf "%s%s", separator, $0; separator = " / " }'
}

new_speech_matches() {
    [[ $(new_speech) =~ $1 ]]
}

# The sentinel key, which Tintsmith ignores and no step presses, and what
# Orca says to it: the right Shift, which Orca echoes, on Xvfb as "left
# shift" too, before; Orca 51 echoes no key there, so from Orca 49 on the
# sentinel is Orca's own command that says the time (Orca+T, Insert and T).
# sentinel matches the answer, sentinel_words every utterance the key gives.
# (The version from the package: Orca 51 has no --version, and starts.)
orca_version=$(dpkg-query -W -f='${Version}' orca 2>/dev/null || echo 0)
if ((${orca_version%%[!0-9]*} >= 49)); then
    sentinel_key=Insert+t sentinel='[0-9]:[0-9][0-9]' sentinel_words=$sentinel
else
    sentinel_key=Shift_R sentinel='^right shift *$' sentinel_words='^((left|right) )?shift *$'
fi

# The line number of the sentinel's echo after the last step, if Orca has said it.
sentinel_line() {
    spoken | awk -v from=$((heard + 1)) -v pattern="$sentinel" 'NR >= from && tolower($0) ~ pattern { print NR; exit }'
}

# What Orca wrote last, for a wait that fails.
show_orca_log() { tail -n 40 "$orca_log"; }

sentinel_said() {
    [ -n "$(sentinel_line)" ]
}

# Waits for Orca to say what PATTERN (an extended regular expression over the
# step's utterances joined by " / ") matches, then closes the step: presses
# the sentinel key and waits for its echo, so the step holds everything Orca
# said before the sentinel, even what it said just after the match.
# Usage: expect_said DESCRIPTION PATTERN
expect_said() {
    current=$1
    wait_on_server "$1: Orca saying /$2/" "$terminal_pid" show_orca_log new_speech_matches "$2"
    xdotool key "$sentinel_key"
    wait_on_server "$1: Orca answering the sentinel key ($sentinel_key) after the step" "$terminal_pid" show_orca_log \
        sentinel_said
    local end
    end=$(sentinel_line)
    step=$(spoken | sed -n "$((heard + 1)),$((end - 1))p" | { grep -viE "$sentinel_words" || true; } |
        awk '{ printf "%s%s", separator, $0; separator = " / " }')
    heard=$end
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

# Fails unless what Orca said for the last step holds TEXT exactly COUNT times.
# Usage: expect_count_in_step DESCRIPTION TEXT COUNT
expect_count_in_step() {
    local count
    count=$(grep -o -F -- "$2" <<<"$step" | grep -c '' || true)
    if [ "$count" -ne "$3" ]; then
        printf 'FAIL %s: Orca said "%s" %s times, not %s: [%s]\n' "$1" "$2" "$count" "$3" "$step"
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

# What a user must hear of a control: its name, and after it the role's
# words, which differ between Orca's releases ("push button" and "button";
# "scroll bar" and "horizontal scroll bar"; a window's "frame" said by Orca
# 43 and no longer by 51), and its value; Orca 48 and later give a bar's
# value also as a percentage, and end a window's or a panel's title with no
# full stop.
percent='( [0-9]+ percent)?'
push_button='(push )?button'
# Usage: named NAME [VALUE]
named() {
    printf '%s( [^/]*)?%s\\.?' "$1" "${2:+ $2$percent}"
}

# Before any window has the focus Orca echoes no key: this step closes when
# Tintsmith's first is matched.
wait_on_server "Orca started: Orca saying /Screen reader on/" "$terminal_pid" show_orca_log \
    new_speech_matches "Screen reader on"
echo "ok   Orca started"

start_tintsmith "$tintsmith"
expect_said "the main window by its title, its first control the red bar" "Tintsmith!.* / $(named Red 0)"

# The Tab tour, in the window's tab order.
press_and_expect Tab "Tab to Green" "$(named Green 0)"
press_and_expect Tab "Tab to Blue" "$(named Blue 0)"
press_and_expect Tab "Tab to Close" "$(named Close)"
press_and_expect Tab "the swatch: its name, its colour's code" "$(named "Mixed colour").*000000"

# Orca's echo of Tab, which it may say after the box that Tab reached when it
# falls behind.
late_tab='tab *'

# Fails unless every utterance of the last step after the first that matches
# PATTERN is TEXT whole, perhaps with "selected" after it, or "selected"
# alone: Orca reads a box reached by Tab whole, and may then say that its text
# is selected, but never reads a part of it (" " for " 0", "0 selected" for "00").
# Usage: expect_only_whole_text DESCRIPTION PATTERN TEXT
expect_only_whole_text() {
    local utterance after=false text=${3# }
    local -a utterances
    mapfile -t utterances <<<"${step// \/ /$'\n'}"
    for utterance in "${utterances[@]}"; do
        if ! $after; then
            [[ $utterance =~ $2 ]] && after=true
            continue
        fi
        utterance=${utterance# }
        utterance=${utterance%.}
        [[ -z $utterance || $utterance == "$text" || $utterance == "$text selected" || $utterance == selected ||
            $utterance =~ ^$late_tab$ ]] && continue
        printf 'FAIL %s: Orca said [%s] of [%s]: [%s]\n' "$1" "$utterance" "$3" "$step"
        exit 1
    done
    printf 'ok   %s\n' "$1"
}

# Tabs to a read-only box and checks that Orca reads it whole.
# Usage: expect_box_read_whole NAME TEXT
expect_box_read_whole() {
    local name=$1 text=$2
    if [ -n "$text" ]; then
        press_and_expect Tab "$name: read only, its whole text" \
            "$(named "$name") / *${text# }( selected)?\.?( / selected\.?)?( / $late_tab)?$"
        expect_only_whole_text "$name: no fragment of its text" "^$(named "$name")$" "$text"
    else
        press_and_expect Tab "$name: read only, empty" "$(named "$name")( / $late_tab)?$"
    fi
    expect_not_in_step "$name: nothing unselected" "unselected|not selected"
}

readonly_boxes=(
    "Blue decimal value| 0" "Green decimal value| 0" "Red decimal value| 0"
    "SHOW ME CODE|"
    "Red hex pair|00" "Green hex pair|00" "Blue hex pair|00" "HTML code|"
)
for row in "${readonly_boxes[@]}"; do
    name=${row%%|*} text=${row#*|}
    if [ "$name" = "SHOW ME CODE" ]; then
        press_and_expect Tab "Tab to SHOW ME CODE" "$(named "SHOW ME CODE")"
        continue
    fi
    expect_box_read_whole "$name" "$text"
done
press_and_expect Tab "Tab to Color Palette" "$(named "Color Palette")"
press_and_expect Tab "Tab to About" "$(named About)"

# SHOW ME CODE by its access key: the code is spoken, the focus stays put,
# and so on each press.
press_and_expect alt+r "Alt+R to the red bar" "$(named Red 0)"
press_and_expect End "End: red at 255" "255"
expect_not_in_step "no code before SHOW ME CODE" "FF0000"
press_and_expect alt+s "Alt+S speaks the code" "FF0000"
expect_not_in_step "the focus stays on the red bar" "SHOW ME CODE|$push_button"
press_and_expect alt+s "Alt+S again speaks it again" "FF0000"

# Back to the code by Shift+Tab: read whole, and Ctrl+C copies it.
press_and_expect shift+Tab "Shift+Tab to About" "$(named About)"
press_and_expect shift+Tab "Shift+Tab to Color Palette" "$(named "Color Palette")"
press_and_expect shift+Tab "Shift+Tab to the code: read whole" \
    "$(named "HTML code") / FF0000( selected)?\.?( / selected\.?)?( / $late_tab)?$"
expect_only_whole_text "the code: no fragment of it" "^$(named "HTML code")$" "FF0000"
marker="tintsmith test marker $RANDOM"
offer_on_clipboard "$marker"
wait_until "the marker on the clipboard" "$patience" clipboard_is "$marker"
send_keys ctrl+c
wait_until "Ctrl+C copying the code" "$patience" clipboard_is_not "$marker"
expect_equal "Ctrl+C after Tab copies the code" "$(clipboard_text)" "FF0000"

# The chooser: its swatches are one choice among many, each named once and
# said selected once as it is reached. A swatch's channels are its
# description, which Orca says after a pause, and drops when it falls behind:
# they are asked for by Where Am I (the keypad's Enter), to which Orca says
# the swatch's name, state and description at once.
# Usage: expect_channels CODE CHANNELS
expect_channels() {
    press_and_expect KP_Enter "Where Am I: $1 selected, $2" "$1.*selected.*$2"
}
press_and_expect alt+p "the chooser opens on its selected swatch" "(^| / )$(named Color) / .*000000.*selected"
expect_count_in_step "the selected swatch named once" "000000" 1
expect_channels 000000 "red 0, green 0, blue 0"
chooser_start=$heard
press_and_expect Right "Right: the swatch reached, selected" "808000.*selected"
expect_not_in_step "Right: nothing of the swatch left" "000000|not selected|not checked|check box"
expect_count_in_step "Right: the swatch named once" "808000" 1
expect_count_in_step "Right: selected said once" "selected" 1
expect_channels 808000 "red 128, green 128, blue 0"
press_and_expect Right "Right again: the next swatch, selected" "808040.*selected"
expect_not_in_step "Right again: nothing of the swatch left" "808000|not selected|not checked|check box"
expect_count_in_step "Right again: the swatch named once" "808040" 1
expect_count_in_step "Right again: selected said once" "selected" 1
expect_channels 808040 "red 128, green 128, blue 64"
press_and_expect Escape "Escape: back in the main window, on the code" \
    "Tintsmith!.*$(named "HTML code") / FF0000( selected)?\.?( / selected\.?)?$"
step=$(spoken | sed -n "$((chooser_start + 1)),${heard}p" | tr '\n' '/')
expect_not_in_step "no swatch was ever unselected aloud" "not selected|not checked|unselected"

# About: its title, then its texts in reading order.
press_and_expect alt+a "About is read out as it opens" \
    "About!.*Tintsmith is a simple program to get the HEX value used in HTML pages\..*dramatic effect to your HTML page!.*Please support Donation-ware!!.*If Tintsmith saves you time, please send a donation.*Send problems and suggestions by e-mail to tintsmith@example\.org.*may cause\..*$(named Close)"
current="ending"
