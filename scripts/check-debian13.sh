#!/usr/bin/env bash
# Builds, tests and packages Mapvale on a minimal Debian 13 system, as a new user's machine
# would have it, from the host's checkout (its tracked and new files, as they are now).
# Run as root on Debian; it installs debootstrap when it is missing.
#
# The Debian 13 system is made with debootstrap on the first run, under
# MAPVALE_DEBIAN13_ROOT (/var/cache/mapvale/trixie unless set), and reused after: it keeps
# the packages installed and the build folder of the last run, so a later run installs and
# rebuilds only what changed. Remove that folder to start afresh.
#
# In that system, as the README says:
#   1. scripts/play.sh installs what the game needs, builds it and, with no display there,
#      ends with its one no-display line;
#   2. the building part of scripts/test.sh: the test tools, then everything;
#   3. every test but the end-to-end ones (label e2e), which need a display and a sound
#      server, and the static analysis (clang_tidy), which reads the code, not the system;
#   4. the Debian package, installed with apt from the release's own packages (the fonts
#      taken away first, so that its dependencies bring them back) and started; the font
#      test then checks the face drawn from the system's fonts alone.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD
root=${MAPVALE_DEBIAN13_ROOT:-/var/cache/mapvale/trixie}
mirror=${MAPVALE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
inside=/root/mapvale

if [ "$(id -u)" -ne 0 ]; then
    echo "check-debian13.sh makes and enters a Debian system with debootstrap and chroot: run it as root" >&2
    exit 1
fi
bash scripts/install-deps.sh debian13
started=$(date +%s)
say() { printf '== %s (%d s)\n' "$*" $(($(date +%s) - started)); }

# One run at a time uses the system (CI and a developer may share the machine).
mkdir -p "$(dirname "$root")"
exec 9>"$root.lock"
flock 9

if [ ! -e "$root/.mapvale-made" ]; then
    if [ -e "$root" ]; then
        echo "$root is there but was not made by check-debian13.sh: remove it, or name another folder in MAPVALE_DEBIAN13_ROOT" >&2
        exit 1
    fi
    say "making a minimal Debian 13 system in $root"
    rm -rf "$root.new"
    debootstrap --variant=minbase trixie "$root.new" "$mirror" >"$root.log" 2>&1 \
        || { tail -20 "$root.log" >&2; echo "debootstrap failed: see $root.log" >&2; exit 1; }
    # Services that packages install are not started inside it.
    printf '#!/bin/sh\nexit 101\n' >"$root.new/usr/sbin/policy-rc.d"
    chmod 755 "$root.new/usr/sbin/policy-rc.d"
    touch "$root.new/.mapvale-made"
    mv "$root.new" "$root"
fi

# The host's /proc, /sys and /dev for the time of the run, unmounted however it ends.
mounted=()
unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
}
trap unmount_all EXIT
mount_in() {  # mount_in TARGET MOUNT-ARGUMENTS...
    local target=$root$1
    shift
    mkdir -p "$target"
    # left mounted by a run that was killed outright
    while mountpoint -q "$target"; do umount -l "$target"; done
    mount "$@" "$target"
    mounted+=("$target")
}
mount_in /proc -t proc proc
mount_in /sys -t sysfs sysfs
mount_in /dev --bind /dev
mount_in /dev/pts --bind /dev/pts
mount_in /dev/shm -t tmpfs tmpfs
cp /etc/resolv.conf "$root/etc/resolv.conf"

say "copying the checkout to $inside"
mkdir -p "$root$inside"
git ls-files -z --cached --others --exclude-standard \
    | while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done \
    | tar -C "$checkout" --null -T - -cf - | tar -C "$root$inside" -xf -

in_debian13() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "cd $inside && $1"
}

say "bash scripts/play.sh"
set +e
played=$(in_debian13 'bash scripts/play.sh' 2>&1)
status=$?
set -e
printf '%s\n' "$played"
if [ "$status" -ne 1 ] || ! tail -1 <<<"$played" | grep -q '^mapvale: no display to open the window on'; then
    echo "scripts/play.sh did not end with the no-display line (status $status)" >&2
    exit 1
fi

say "installing the test tools and building everything"
in_debian13 'bash scripts/install-deps.sh test && bash scripts/build.sh'

# A failing test does not stop the package's check; the run fails at its end.
failed=()
say "the unit tests"
in_debian13 'ctest --test-dir build -LE e2e -E "^clang_tidy$" --output-on-failure' || failed+=("the unit tests")

say "the Debian package"
in_debian13 'set -e
    export DEBIAN_FRONTEND=noninteractive
    rm -f build/mapvale_*.deb
    (cd build && cpack >cpack.log)
    deb=$(echo build/mapvale_*.deb)
    echo "Depends: $(dpkg-deb -f "$deb" Depends)"
    dpkg --purge mapvale >/dev/null 2>&1 || true
    apt-get purge -y -qq fonts-liberation fonts-liberation-sans-narrow >/dev/null
    apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
    mapvale --version
    status=0
    QT_QPA_PLATFORM=offscreen timeout 5 mapvale || status=$?
    [ "$status" = 124 ] || { echo "the installed mapvale ended with status $status" >&2; exit 1; }
    echo "the installed mapvale ran for 5 s on the offscreen platform"
    QT_QPA_PLATFORM=offscreen build/tests/tst_fonts "arialNamesResolveToTheShippedFaces:Arial Narrow, system fonts" >fonts.log \
        || { cat fonts.log >&2; exit 1; }
    grep "^PASS.*system fonts" fonts.log' || failed+=("the Debian package")
if ((${#failed[@]})); then
    say "Debian 13: failed: ${failed[*]}"
    exit 1
fi
say "Debian 13: all passed"
