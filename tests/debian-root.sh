# shellcheck shell=bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# A fresh Debian root made with debootstrap, for a CI stage that works on a
# release of its own. Sourced by such a stage, which runs as root:
#   have_debootstrap     installs debootstrap where it is missing
#   debian_root SUITE    makes the root in $root, with /proc, /dev and /sys
#                        mounted, and removes it when the stage exits
#   root_source          copies the source as it stands, committed or not,
#                        without build folders, to /tintsmith in the root
#   in_root COMMAND...   runs COMMAND in the root with a clean environment, in
#                        a PID namespace of its own; NAME=VALUE words before
#                        it add to that environment
# The root's sources list only SUITE's own main archive.

# Long enough for a slow mirror; debootstrap itself waits on a stalled one forever.
debootstrap_deadline_seconds=900

# Installs debootstrap where it is missing. Roots made side by side need it
# installed first: two apt-get runs at once fail on dpkg's lock.
have_debootstrap() {
    command -v debootstrap >/dev/null ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap >/dev/null
}

debian_root() {
    local suite=$1 mirror
    [ "$(id -u)" -eq 0 ] || { echo "FAIL: making a Debian root needs root"; exit 1; }
    have_debootstrap
    mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    root=$(mktemp -d /var/tmp/tintsmith-"$suite".XXXXXX)
    # As a root's / is: apt's unprivileged _apt user must reach its lists.
    chmod 755 "$root"
    trap remove_root EXIT
    # A debootstrap older than the testing release has no script for it;
    # testing is made as unstable is.
    local script=/usr/share/debootstrap/scripts/$suite
    [ -e "$script" ] || script=/usr/share/debootstrap/scripts/sid
    echo "== a fresh Debian $suite root"
    timeout --kill-after=30 "$debootstrap_deadline_seconds" \
        debootstrap --variant=minbase --keyring=/usr/share/keyrings/debian-archive-keyring.gpg \
        "$suite" "$root" "${mirror:-http://deb.debian.org/debian}" "$script" >"$root.log" 2>&1 || {
        local status=$?
        tail -n 20 "$root.log"
        echo "FAIL: debootstrap $suite, exit $status (124: not done within $debootstrap_deadline_seconds s)"
        exit 1
    }
    rm -f "$root.log"
    # The archive this machine reaches is a snapshot, and a snapshot's testing
    # Release file carries a Valid-Until date that has passed, which apt would
    # refuse; the stable releases' Release files carry none.
    [ "$suite" != forky ] ||
        echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99snapshot-valid-until"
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

# Unmounts whatever is mounted on and below the root, the deepest first (debootstrap,
# when it is stopped, can leave its own /proc and /sys behind too), and removes
# the root only once nothing is mounted below it.
remove_root() {
    local mounted
    mounted=$(awk -v root="$root" '$2 == root || index($2, root "/") == 1 {print $2}' /proc/mounts | sort -r)
    [ -z "$mounted" ] || xargs -r -n 1 umount <<<"$mounted" || true
    grep -qE " ${root}[/ ]" /proc/mounts || rm -rf "$root" "$root.log"
}

root_source() {
    mkdir "$root/tintsmith"
    git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$root/tintsmith"
}

# In PID namespace of its own, as a machine of its own would be: roots side by
# side do not see each other's processes (the Orca test skips when an Orca it
# did not start is running).
in_root() {
    chroot "$root" unshare --pid --fork --mount-proc env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"
}
