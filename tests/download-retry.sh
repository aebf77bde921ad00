#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Tintsmith developers
# SPDX-License-Identifier: MIT
# The fresh roots' downloads (tests/debian-root.sh) against stand-ins for
# debootstrap and apt-get put first on PATH, each told how to end at each
# call: a download that fails in passing is tried again, in an emptied root
# for debootstrap, and succeeds; one that keeps failing fails naming the
# command, the release and its exit status, and a deadline is reported only
# where one ended the command. Needs only the base system's tools; nothing
# needs root and nothing is downloaded.
# Usage: tests/download-retry.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The stand-in: each call takes the next word of its plan, in PLAN, and
# writes its name and arguments to CALLS.
#   fail     says what debootstrap or apt-get says of a download that failed,
#            and exits 1 (debootstrap) or 100 (apt-get), as they do
#   exit124  exits 124 at once, as a command of its own may
#   stall    never ends, as debootstrap on a stalled mirror
#   ok       succeeds; debootstrap leaves a root with apt's settings folder
# debootstrap writes into its target, $4, a file naming its call, so that a
# root shows which call made it and what an earlier call left.
cat >"$scratch/standin" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
tool=$(basename "$0")
echo "$tool $*" >>"$CALLS"
read -r action rest <"$PLAN" || { echo "$tool: called more often than planned" >&2; exit 99; }
echo "$rest" >"$PLAN"
call=$(wc -l <"$CALLS")
[ "$tool" != debootstrap ] || touch "$4/call-$call"
case $action in
fail)
    if [ "$tool" = debootstrap ]; then
        echo "E: Couldn't download packages: diffutils"
        exit 1
    fi
    echo "E: Failed to fetch http://deb.debian.org/debian/pool/main/d/diffutils/diffutils_3.8-4_amd64.deb"
    exit 100
    ;;
exit124) exit 124 ;;
stall) exec sleep infinity ;;
ok) [ "$tool" != debootstrap ] || mkdir -p "$4/etc/apt/apt.conf.d" ;;
esac
EOF
chmod +x "$scratch/standin"
# A folder for each stand-in: have_debootstrap must find no debootstrap.
for tool in debootstrap apt-get; do
    mkdir "$scratch/$tool.bin"
    ln -s ../standin "$scratch/$tool.bin/$tool"
done

# One case: the function run (make_root, which makes a trixie root with
# debootstrap, or install_debootstrap, with apt-get), the stand-in's plan, the
# deadline in seconds, the exit status the function ends with, the calls the
# stand-in saw, and a line its output must hold ("-" for none). A failure
# must also say FAIL, and speak of a deadline only where the line does.
cases=(
    # name|function|plan|deadline|status|calls|line
    "root_passing_fault|make_root|fail ok|60|0|2|note: debootstrap trixie: exit 1 (attempt 1 of 3); again in 1 s"
    "root_three_faults|make_root|fail fail fail|60|1|3|FAIL: debootstrap trixie: exit 1 (attempt 3 of 3)"
    "root_own_124|make_root|exit124 exit124 exit124|60|1|3|FAIL: debootstrap trixie: exit 124 (attempt 3 of 3)"
    "root_stalled|make_root|stall|2|1|1|FAIL: debootstrap trixie: not done within 2 s (attempt 1 of 3)"
    "root_one_deadline|make_root|fail stall|3|1|2|FAIL: debootstrap trixie: not done within 3 s (attempt 2 of 3)"
    "root_at_once|make_root|ok|60|0|1|-"
    "apt_passing_fault|install_debootstrap|fail ok|60|0|2|note: apt-get install debootstrap: exit 100 (attempt 1 of 3); again in 1 s"
    "apt_three_faults|install_debootstrap|fail fail fail|60|1|3|FAIL: apt-get install debootstrap: exit 100 (attempt 3 of 3)"
)

# Each runs in a shell of its own, which sources the roots' script afresh.
make_root() {
    root=$case_root
    mkdir "$root"
    bootstrap_root trixie
}
install_debootstrap() { have_debootstrap; }

failures=0
for row in "${cases[@]}"; do
    IFS='|' read -r case_name function plan deadline want_status calls line <<<"$row"
    case_root=$scratch/$case_name.root
    output=$scratch/$case_name.out
    export PLAN=$scratch/$case_name.plan CALLS=$scratch/$case_name.calls
    echo "$plan" >"$PLAN"
    : >"$CALLS"
    tool=apt-get
    [ "$function" != make_root ] || tool=debootstrap
    started=$SECONDS
    ended=0
    # Without /usr/sbin, where the machine's own debootstrap is.
    (
        PATH=$scratch/$tool.bin:/usr/bin:/bin
        # shellcheck source=tests/debian-root.sh
        . "$here/debian-root.sh"
        download_pause_seconds=1
        download_deadline_seconds=$deadline
        "$function"
    ) >"$output" 2>&1 || ended=$?
    took=$((SECONDS - started))

    problems=()
    [ "$ended" -eq "$want_status" ] || problems+=("ended with status $ended, not $want_status")
    seen=$(wc -l <"$CALLS")
    [ "$seen" -eq "$calls" ] || problems+=("$tool was called $seen times, not $calls")
    [ "$line" = - ] || grep -qxF -- "$line" "$output" || problems+=("no line \"$line\"")
    if [ "$want_status" -ne 0 ] && ! grep -q "^FAIL: " "$output"; then
        problems+=("no FAIL line")
    fi
    if [[ $line != *"not done within"* ]] && grep -q "not done within" "$output"; then
        problems+=("a deadline reported where none ended the command")
    fi
    # Every attempt and every pause inside the one deadline; the stand-in
    # that stalls ends on timeout's TERM at once.
    ((took <= deadline + 2)) || problems+=("took $took s, past the deadline of $deadline s")
    if [ "$tool" = debootstrap ]; then
        grep -q "^debootstrap --variant=minbase .* trixie $case_root " "$CALLS" ||
            problems+=("debootstrap was not asked for trixie in $case_root: $(head -n 1 "$CALLS")")
        if [ "$want_status" -eq 0 ]; then
            # The root is the last call's alone: what a failed one left is gone.
            made=$(find "$case_root" -maxdepth 1 -name 'call-*' -printf '%f ')
            [ "$made" = "call-$calls " ] || problems+=("the root holds ${made:-none} of the calls, not call-$calls alone")
            grep -qxF 'Acquire::Retries "3";' "$case_root/etc/apt/apt.conf.d/80retries" ||
                problems+=("the root's apt does not try a failed download again")
        fi
    fi
    echo "$case_name: status $ended, $seen calls, $took s"
    if ((${#problems[@]})); then
        printf "FAIL: $case_name: %s\n" "${problems[@]}"
        echo "-- what it printed:"
        cat "$output"
        failures=$((failures + 1))
    fi
done

((failures == 0)) || { echo "FAIL: $failures of ${#cases[@]} cases"; exit 1; }
echo "download retries: ${#cases[@]} cases as expected"
