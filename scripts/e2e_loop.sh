#!/usr/bin/env bash
# The end-to-end set again and again on two busy cores: ROUNDS rounds of `ctest -j JOBS -L e2e`
# in this clone's Windows tree (JOBS: VESK_WINE_JOBS; default eight, as test.sh runs them on two cores),
# pinned to CORES, while an uncached build of the native tree compiles on the same cores the
# whole time.
# A failed round keeps its test results in OUT/results-N; OUT/summary.txt has a line per round,
# OUT/slow-waits.txt the waits that passed after two thirds of their bound, OUT/kept-N the stacks
# a passing round's tests saved.
# Usage: scripts/e2e_loop.sh ROUNDS [CORES (default 0,1)] [OUT (default build/e2e-loop)]
# (needs the Windows tree and the native peers built: scripts/test.sh or scripts/build.sh)
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:?usage: e2e_loop.sh ROUNDS [CORES] [OUT]} cores=${2:-0,1}
export VESK_BUILD=${VESK_BUILD:-$root/build}
out=${3:-$VESK_BUILD/e2e-loop}
jobs=${VESK_WINE_JOBS:-8}
rm -rf "$out"
mkdir -p "$out"
{ git -C "$root" log --oneline -1; echo "cores $cores, ctest -j $jobs"; } >"$out/commit.txt"
[ -f "$VESK_BUILD/win/bin/Vesk.exe" ] || { echo "e2e_loop: build the Windows tree first" >&2; exit 1; }

# The load beside the tests: the native tree compiled from nothing, again and again.
beside=$out/beside
(cd "$root" && CCACHE_DISABLE=1 cmake -S . -B "$beside" -G Ninja -DVESK_TREE=native -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null)
(
  while [ ! -e "$out/stop" ]; do
    CCACHE_DISABLE=1 taskset -c "$cores" ninja -C "$beside" -j 2 >/dev/null 2>&1
    ninja -C "$beside" -t clean >/dev/null 2>&1
  done
) &
load=$!
trap 'touch "$out/stop"; kill $load 2>/dev/null; pkill -f "ninja -C $beside" 2>/dev/null; wait $load 2>/dev/null' EXIT

source "$root/scripts/wine-env.sh"
vesk_prefix_init >/dev/null 2>&1
failed=0
for r in $(seq 1 "$rounds"); do
  t0=$SECONDS
  (cd "$VESK_BUILD/win" && taskset -c "$cores" ctest -j "$jobs" -L '^e2e$' --timeout 600 --output-on-failure) \
    >"$out/round-$r.log" 2>&1
  rc=$?
  # Waits that passed after two thirds of their bound, per test: the next failures.
  for f in "$VESK_BUILD"/win/tests/e2e/*/slow-waits.txt; do
    [ -f "$f" ] && sed "s|^|round $r $(basename "$(dirname "$f")"): |" "$f" >>"$out/slow-waits.txt"
  done
  # Stacks a test saved on a near-failure (a hung prober, a close that asked nothing) are kept
  # for passing rounds too: the next round's test overwrites them.
  for f in "$VESK_BUILD"/win/tests/e2e/*/*stacks*.txt; do
    [ -f "$f" ] || continue
    mkdir -p "$out/kept-$r/$(basename "$(dirname "$f")")"
    cp "$f" "$out/kept-$r/$(basename "$(dirname "$f")")/"
  done
  echo "round $r: exit $rc, $((SECONDS - t0)) s, $(grep -E 'tests passed|tests failed' "$out/round-$r.log")" |
    tee -a "$out/summary.txt"
  if [ $rc -ne 0 ]; then
    failed=$((failed + 1))
    cp -r "$VESK_BUILD/test-results" "$out/results-$r" 2>/dev/null
  fi
done
echo "$rounds rounds, $failed with a failure" | tee -a "$out/summary.txt"
[ $failed -eq 0 ]
