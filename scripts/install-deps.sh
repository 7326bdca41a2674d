#!/usr/bin/env bash
# Installs the Debian 12 packages that the build and the tests need, only when something is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev libqt6svg6 libqscintilla2-qt6-dev libgl-dev
    sdcc sdcc-ucsim srecord binutils as31 d52 dis51 make
    xvfb xauth fonts-dejavu-core shared-mime-info libglib2.0-bin
    openbox xdotool locales acl
)

# Another install or an automatic update may hold the package manager's lock for minutes: apt-get is
# then tried again until the lock is free, for at most this long (seconds), every few seconds.
lock_wait_s=${DEBRIX_APT_LOCK_WAIT_S:-300}
lock_retry_s=${DEBRIX_APT_LOCK_RETRY_S:-5}

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
# apt's messages untranslated, so that a lock it could not get is recognised.
export LC_ALL=C

# apt-get with `$@`; while the package manager's lock is held elsewhere, waits and tries again.
apt_get() {
    local errors status deadline said=""   # deadline in ms
    errors=$(mktemp)
    deadline=$(($(date +%s%3N) + lock_wait_s * 1000))
    while true; do
        status=0
        $SUDO apt-get "$@" 2>"$errors" || status=$?
        cat "$errors" >&2
        if [ "$status" -eq 0 ] ||
            ! grep -qE "Could not get lock|Unable to acquire the dpkg frontend lock|Unable to lock" "$errors"; then
            rm -f "$errors"
            return "$status"
        fi
        if [ "$(date +%s%3N)" -ge "$deadline" ]; then
            echo "install-deps.sh: the package manager was still locked after ${lock_wait_s} s; giving up." >&2
            rm -f "$errors"
            return "$status"
        fi
        if [ -z "$said" ]; then
            echo "install-deps.sh: another install or an automatic update holds the package manager's lock;" \
                "waiting for it (at most ${lock_wait_s} s)..." >&2
            said=yes
        fi
        sleep "$lock_retry_s"
    done
}

apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
