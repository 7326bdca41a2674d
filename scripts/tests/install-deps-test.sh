#!/usr/bin/env bash
# install-deps.sh against stand-ins for dpkg-query, apt-get and sudo: it installs nothing when every
# package is present, waits (saying so) while another process holds the package manager's lock, gives
# up after its time, and fails at once on any other apt-get failure.
# Its clock is a stand-in too (date and sleep): time passes only when the script sleeps, so the count
# of tries within the wait does not depend on how fast the machine runs the stand-ins.
set -uo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/install-deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"

# Installed unless named in FAKE_MISSING.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
package="${!#}"
for missing in $FAKE_MISSING; do
    [ "$missing" = "$package" ] && exit 1
done
printf 'install ok installed'
FAKE
# Records each call; fails with apt's lock message for the first FAKE_LOCKED_CALLS calls, then with
# FAKE_OTHER_FAILURE's text when set, else succeeds.
cat >"$work/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "$*" >>"$FAKE_CALLS"
calls=$(wc -l <"$FAKE_CALLS")
if [ "$calls" -le "$FAKE_LOCKED_CALLS" ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100
fi
if [ -n "$FAKE_OTHER_FAILURE" ]; then
    echo "$FAKE_OTHER_FAILURE" >&2
    exit 100
fi
exit 0
FAKE
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$work/bin/sudo"
# The test's clock: milliseconds in FAKE_NOW_MS, moved on only by sleep.
cat >"$work/bin/date" <<'FAKE'
#!/usr/bin/env bash
[ "$*" = "+%s%3N" ] || exec /bin/date "$@"
cat "$FAKE_NOW_MS"
FAKE
cat >"$work/bin/sleep" <<'FAKE'
#!/usr/bin/env bash
now=$(cat "$FAKE_NOW_MS")
awk -v now="$now" -v s="$1" 'BEGIN { printf "%d\n", now + s * 1000 }' >"$FAKE_NOW_MS"
FAKE
chmod +x "$work/bin/"*

failures=0
# Columns: name, missing packages, locked calls, other failure, expected status, apt-get calls, whether
# the wait is announced. The wait is 1 s with a try every 0.2 s: a lock held longer is tried at 0, 0.2,
# 0.4, 0.6, 0.8 and 1 s, and then given up.
run_case() {
    local name=$1 missing=$2 locked=$3 other=$4 status=$5 calls=$6 announced=$7
    : >"$work/calls"
    echo 1000000 >"$work/now"
    local actual=0
    PATH="$work/bin:$PATH" FAKE_MISSING="$missing" FAKE_LOCKED_CALLS="$locked" FAKE_OTHER_FAILURE="$other" \
        FAKE_CALLS="$work/calls" FAKE_NOW_MS="$work/now" DEBRIX_APT_LOCK_WAIT_S=1 DEBRIX_APT_LOCK_RETRY_S=0.2 \
        bash "$script" >"$work/out" 2>&1 || actual=$?
    local made
    made=$(wc -l <"$work/calls")
    local said=no
    grep -q "holds the package manager's lock" "$work/out" && said=yes
    local callsAsExpected=yes
    [ "$made" -eq "$calls" ] || callsAsExpected=no
    if { [ "$status" = fail ] && [ "$actual" -eq 0 ]; } || { [ "$status" = ok ] && [ "$actual" -ne 0 ]; } ||
        [ "$callsAsExpected" = no ] || [ "$said" != "$announced" ]; then
        echo "FAILED: $name: status $actual, $made apt-get calls, wait announced: $said" >&2
        sed 's/^/    /' "$work/out" >&2
        failures=$((failures + 1))
    fi
    if [ "$status" = ok ] && [ -n "$missing" ] && ! tail -n 1 "$work/calls" | grep -q -- "install .* $missing\$"; then
        echo "FAILED: $name: the last apt-get call was not the install of $missing: $(tail -n 1 "$work/calls")" >&2
        failures=$((failures + 1))
    fi
}

run_case "everything present"            ""   0  ""                         ok   0 no
run_case "one package missing"           sdcc 0  ""                         ok   2 no
run_case "locked for three tries"        sdcc 3  ""                         ok   5 yes
run_case "locked longer than the wait"   sdcc 99 ""                         fail 6 yes
run_case "another failure"               sdcc 0  "E: Unable to locate package sdcc" fail 1 no

exit $((failures > 0))
