#!/usr/bin/env bash
# The Wine harness keeps tests that run side by side apart: each has a prefix (registry), display
# and wineserver of its own, and releasing one ends its own Windows programs and nothing else.
# Two sessions run at once here; each keeps a program open and a value of its own in HKCU.
set -euo pipefail
source "$(dirname "$0")/../../scripts/wine-env.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/vesk-isolation.XXXXXX")
pids=()
cleanup() {
  local p
  touch "$work/release-a" "$work/release-b"
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "isolation: $*" >&2
  exit 1
}

# TAG: isolates, writes TAG into HKCU, opens notepad, reports, and releases once told to.
session() {
  local tag=$1 i
  vesk_isolate "isolation-$tag" || exit 1
  vesk_wine_tool reg add 'HKCU\Software\VeskIsolation' /v Tag /d "$tag" /f >/dev/null 2>&1 </dev/null
  "$WINE" notepad >/dev/null 2>&1 </dev/null &
  local program=$!
  echo "$VESK_ISOLATED $DISPLAY $VESK_XVFB_PID $program" >"$work/$tag.where"
  for i in $(seq 1 1200); do [ -e "$work/release-$tag" ] && break; sleep 0.1; done
  vesk_wine_tool reg query 'HKCU\Software\VeskIsolation' /v Tag 2>/dev/null </dev/null | tr -d '\r' |
    awk '$1 == "Tag" {print $3}' >"$work/$tag.value"
  vesk_release
  touch "$work/$tag.released"
}

# Waits (bounded) until FILE exists.
await() {
  local i
  for i in $(seq 1 1200); do [ -e "$1" ] && return 0; sleep 0.1; done
  return 1
}
alive() { kill -0 "$1" 2>/dev/null; }

session a &
pids+=($!)
session b &
pids+=($!)
await "$work/a.where" && await "$work/b.where" || fail "a session did not start"
read -r dir_a display_a xvfb_a program_a <"$work/a.where"
read -r dir_b display_b xvfb_b program_b <"$work/b.where"
[ "$dir_a" != "$dir_b" ] || fail "both sessions have the prefix $dir_a"
[ "$display_a" != "$display_b" ] || fail "both sessions have the display $display_a"
alive "$program_a" && alive "$program_b" || fail "a session's program did not stay open"

touch "$work/release-a"
await "$work/a.released" || fail "session a was not released"
[ "$(cat "$work/a.value")" = a ] || fail "session a read '$(cat "$work/a.value")' from its registry"
for i in $(seq 1 100); do alive "$program_a" || break; sleep 0.1; done
! alive "$program_a" || fail "releasing session a left its program running"
! alive "$xvfb_a" || fail "releasing session a left its display running"
[ ! -e "$dir_a" ] || fail "releasing session a left its prefix"
alive "$program_b" || fail "releasing session a ended session b's program"
alive "$xvfb_b" || fail "releasing session a ended session b's display"

touch "$work/release-b"
await "$work/b.released" || fail "session b was not released"
[ "$(cat "$work/b.value")" = b ] || fail "session b read '$(cat "$work/b.value")' from its registry"
for i in $(seq 1 100); do alive "$program_b" || break; sleep 0.1; done
! alive "$program_b" || fail "releasing session b left its program running"
echo "isolation: two sessions side by side, each released alone"

# A group of test programs runs one after another in one prefix of the group's own: a failed
# one fails the group and the rest still run, and what one left running is ended before the
# next starts.
cp "$VESK_PREFIX/drive_c/windows/system32/notepad.exe" "$work/leftover.exe"
cmd='C:\windows\system32\cmd.exe'
key='HKCU\Software\VeskGroup'
{
  printf 'first\t%s\t%s\t120\t-\t/c\treg add %s /v First /d 1 /f && start "" %s\n' \
    "$cmd" "$work" "$key" "$(vesk_winpath "$work/leftover.exe")"
  printf 'failing\t%s\t%s\t120\t-\t/c\texit 3\n' "$cmd" "$work"
  printf 'third\t%s\t%s\t120\tVESK_GROUP_CHECK=1\t/c\treg query %s /v First && if not "%%VESK_GROUP_CHECK%%"=="1" exit 4\n' \
    "$cmd" "$work" "$key"
} >"$work/group.txt"
rc=0
VESK_TEST_NAME=isolation-group "$VESK_ROOT/scripts/winegroup" "$work/group.txt" >"$work/group.out" 2>&1 || rc=$?
out=$(tr -d '\r' <"$work/group.out")
[ "$rc" -eq 1 ] || { echo "$out" >&2; fail "the group with a failed program ended with $rc"; }
for line in '== first passed' 'harness: first left programs running; they are ended:' \
  '== failing failed (exit code 3)' '== third passed' 'harness: isolation-group: 1 of 3 failed: failing'; do
  grep -qxF -- "$line" <<<"$out" || { echo "$out" >&2; fail "the group's output has no line '$line'"; }
done
grep -q 'leftover.exe' <<<"$out" || { echo "$out" >&2; fail "the group did not name the program left running"; }
! pgrep -f 'leftover.exe' >/dev/null || fail "the program a group's test left running still runs"
echo "isolation: a group's programs share its prefix; a failed one and a program left running are handled"
