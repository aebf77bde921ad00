# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# A fresh Debian root made with debootstrap, for a CI stage that works on a
# release of its own. Sourced by such a stage, which runs as root:
#   have_debootstrap     installs debootstrap where it is missing
#   debian_root SUITE    makes the root in $root, with /proc, /dev and /sys
#                        mounted, and removes it when the stage exits
#   root_packages PACKAGE...
#                        installs PACKAGEs in the root
#   root_source          copies the source as it stands, committed or not,
#                        without build folders, to /tintsmith in the root
#   in_root COMMAND...   runs COMMAND in the root with a clean environment, in
#                        a PID namespace of its own; NAME=VALUE words before
#                        it add to that environment
# The root's sources list only SUITE's own main archive.

# The archive can fail a download in passing: debootstrap once stopped on
# "Couldn't download packages: diffutils", and the next run had it. Whatever
# downloads from it is run again after a failure, a pause apart, a few times
# in all, every attempt inside one deadline: long enough for a slow mirror, on
# which debootstrap itself would wait forever. In the roots, apt tries each
# file again itself too (Acquire::Retries).
download_attempts=3
download_pause_seconds=15
download_deadline_seconds=900

# Runs COMMAND, its output in LOG, until it succeeds: download_attempts times
# at most, download_pause_seconds apart, all within download_deadline_seconds
# of the first start. BEFORE_AGAIN (a command; ":" for none) runs before each
# attempt after the first. A failed attempt shows the end of what it said and
# its exit status; the last failure says what failed, WHAT, and either its
# exit status or, when the deadline ended it, that.
# Usage: try_download WHAT LOG BEFORE_AGAIN COMMAND...
try_download() {
    local what=$1 log=$2 before_again=$3
    shift 3
    local start=$SECONDS attempt attempt_start left status
    for ((attempt = 1; ; attempt++)); do
        if ((attempt > 1)); then
            "$before_again"
        fi
        left=$((download_deadline_seconds - (SECONDS - start)))
        if ((left <= 0)); then
            echo "FAIL: $what: not done within $download_deadline_seconds s (no time left for attempt $attempt)"
            return 1
        fi
        attempt_start=$SECONDS
        status=0
        timeout --kill-after=30 "$left" "$@" >"$log" 2>&1 || status=$?
        ((status != 0)) || return 0
        tail -n 20 "$log"
        # timeout's own statuses, when it stopped the command; the command's
        # own 124 or 137 comes sooner.
        if { ((status == 124)) || ((status == 137)); } && ((SECONDS - attempt_start >= left)); then
            echo "FAIL: $what: not done within $download_deadline_seconds s (attempt $attempt of $download_attempts)"
            return 1
        fi
        if ((attempt == download_attempts)); then
            echo "FAIL: $what: exit $status (attempt $attempt of $download_attempts)"
            return 1
        fi
        if ((SECONDS - start + download_pause_seconds >= download_deadline_seconds)); then
            echo "FAIL: $what: exit $status (attempt $attempt of $download_attempts), and no time is left" \
                "for another within $download_deadline_seconds s"
            return 1
        fi
        echo "note: $what: exit $status (attempt $attempt of $download_attempts); again in $download_pause_seconds s"
        sleep "$download_pause_seconds"
    done
}

# Installs debootstrap where it is missing. Roots made side by side need it
# installed first: two apt-get runs at once fail on dpkg's lock.
have_debootstrap() {
    command -v debootstrap >/dev/null && return
    local log status=0
    log=$(mktemp)
    try_download "apt-get install debootstrap" "$log" : \
        env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o Acquire::Retries=3 debootstrap || status=$?
    rm -f "$log"
    ((status == 0)) || exit 1
}

debian_root() {
    local suite=$1
    [ "$(id -u)" -eq 0 ] || { echo "FAIL: making a Debian root needs root"; exit 1; }
    have_debootstrap
    root=$(mktemp -d /var/tmp/tintsmith-"$suite".XXXXXX)
    root_suite=$suite
    trap remove_root EXIT
    echo "== a fresh Debian $suite root"
    bootstrap_root "$suite" || exit 1
    cp /etc/resolv.conf "$root/etc/"
    # A mount point of its own, so that a mount namespace made inside it can
    # give its / the propagation it wants.
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    # Slaves: where / has shared propagation, as under systemd, unmounting a
    # plain recursive bind would unmount the host's own /dev/pts, /sys/fs/cgroup...
    local tree
    for tree in dev sys; do
        mount --rbind "/$tree" "$root/$tree"
        mount --make-rslave "$root/$tree"
    done
}

# debootstrap into the empty folder $root, begun again in an emptied folder
# after a failure, then apt's settings for the root. Nothing here needs root
# but debootstrap itself.
# Usage: bootstrap_root SUITE
bootstrap_root() {
    local suite=$1 mirror
    mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    # As a root's / is: apt's unprivileged _apt user must reach its lists.
    chmod 755 "$root"
    # A debootstrap older than the testing release has no script for it;
    # testing is made as unstable is.
    local script=/usr/share/debootstrap/scripts/$suite
    [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
    try_download "debootstrap $suite" "$root.log" empty_root \
        debootstrap --variant=minbase --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
        "$suite" "$root" "${mirror:-http://deb.debian.org/debian}" "$script" || return 1
    rm -f "$root.log"
    echo 'Acquire::Retries "3";' >"$root/etc/apt/apt.conf.d/80retries"
    # The archive this machine reaches is a snapshot, and a snapshot's testing
    # Release file carries a Valid-Until date that has passed, which apt would
    # refuse; the stable releases' Release files carry none.
    [ "$suite" != forky ] ||
        echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99snapshot-valid-until"
}

# Unmounts whatever is mounted on and below the root, the deepest first
# (debootstrap, when it is stopped, can leave its own /proc and /sys behind).
unmount_root() {
    local mounted
    mounted=$(awk -v root="$root" '$2 == root || index($2, root "/") == 1 {print $2}' /proc/mounts | sort -r)
    [ -z "$mounted" ] || xargs -r -n 1 umount <<<"$mounted" || true
}

# Empties the root of what a failed debootstrap left, so that it begins again
# as it did the first time.
empty_root() {
    unmount_root
    if grep -qE " ${root}[/ ]" /proc/mounts; then
        echo "FAIL: $root cannot be emptied for debootstrap to begin again: something is still mounted there"
        exit 1
    fi
    find "$root" -mindepth 1 -delete
}

# Removes the root, only once nothing is mounted below it.
remove_root() {
    unmount_root
    grep -qE " ${root}[/ ]" /proc/mounts || rm -rf "$root" "$root.log" "$root.apt.log"
}

# Installs PACKAGEs in the root, without what they recommend.
# Usage: root_packages PACKAGE...
root_packages() {
    local log=$root.apt.log root_command
    root_command_for apt-get update -q
    try_download "apt-get update in the Debian $root_suite root" "$log" : "${root_command[@]}" || exit 1
    root_command_for DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"
    try_download "apt-get install in the Debian $root_suite root" "$log" : "${root_command[@]}" || exit 1
    rm -f "$log"
}

root_source() {
    mkdir "$root/tintsmith"
    git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$root/tintsmith"
}

# In PID namespace of its own, as a machine of its own would be: roots side by
# side do not see each other's processes (the Orca test skips when an Orca it
# did not start is running).
in_root() {
    local root_command
    root_command_for "$@"
    "${root_command[@]}"
}

# Sets root_command to the command line by which in_root runs COMMAND.
# Usage: root_command_for COMMAND...
root_command_for() {
    root_command=(chroot "$root" unshare --pid --fork --mount-proc env -i HOME=/root
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@")
}
