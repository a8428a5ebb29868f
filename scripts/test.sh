#!/usr/bin/env bash
# Runs every test: installs what is missing, checks the formatting (beside the builds), builds
# the three trees, then runs the native unit tests, fuzz targets for a short fixed time (side by side),
# benchmarks briefly, and the Windows and end-to-end tests under Wine side by side (each in a
# Wine prefix, display and wineserver of its own; a failed one leaves what shows why in
# test-results/TEST/).
# Two lanes: the Windows and end-to-end tests mostly wait (on turn clocks, hands, windows), so
# they start as soon as the Windows tree and the native peers are built, and the rest (the
# native tests and fuzz targets, the bench tree) runs beside them at a low priority, mostly on
# the cycles the Windows tests leave idle. The benchmarks run last, on the quiet machine.
# Results: build/test-results/TREE-LABEL.xml (JUnit) and TREE-LABEL.log (console) per
# ctest run, times.txt (seconds per step and lane). A skipped test fails the run: every test
# here checks a deliverable or a part of one, and a skip would hide that it was not checked.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VESK_BUILD=${VESK_BUILD:-$root/build}
jobs=${VESK_JOBS:-$(nproc)}
results=$VESK_BUILD/test-results
rm -rf "$results"
mkdir -p "$results"

step_start=$SECONDS
step_done() {  # NAME: records the seconds since the previous step
  echo "$1 $((SECONDS - step_start))" >> "$results/times.txt"
  step_start=$SECONDS
}

status=0

bash "$root/scripts/setup.sh"
step_done setup

# Every C/C++ file tracked by git is as the tree's .clang-format lays it out (one clang-format
# run over all of them; it names each file that differs). Beside the builds: its verdict is
# read at the end.
check_format() {
  local out unformatted
  if ! command -v clang-format >/dev/null || ! git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    echo "harness: the format check needs clang-format and a git checkout" >&2
    return 1
  fi
  out=$(cd "$root" && git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' '*.inl' |
    xargs -0 -r clang-format --dry-run --Werror 2>&1) && return 0
  unformatted=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$out" | sort -u)
  if [ -n "$unformatted" ]; then
    echo "harness: not formatted as .clang-format says (clang-format -i FILE):" >&2
    sed 's/^/  /' <<<"$unformatted" >&2
  else
    echo "harness: clang-format failed:" >&2
    echo "$out" | head -20 >&2
  fi
  return 1
}
(
  t0=$SECONDS
  rc=0
  check_format || rc=1
  echo "format $((SECONDS - t0))" >>"$results/times.txt"
  exit $rc
) 2>"$results/format.log" </dev/null &
format_pid=$!

# What the Windows and end-to-end tests need first: the Windows tree and the native peers they
# start (the native tree's tools); the two builds share the cores, filling each other's serial
# links. The rest of the native tree is built in the other lane.
build_log=$results/build.log
: >"$build_log"
build_part() {  # TREE [TARGET]: a build whose output goes to build.log (shown on failure)
  bash "$root/scripts/build.sh" "$@" >>"$build_log" 2>&1
}
# The Wine prefix that every Windows test copies is prepared beside the build: most of its
# time is Wine's first boot waiting on itself. In a shell of its own: the harness's settings
# (its locale among them) would change the compilers' cache keys, and no object would hit.
(
  source "$root/scripts/wine-env.sh"
  # What a killed earlier run of this tree left (prefixes, displays, wineservers of its tests).
  vesk_sweep
  vesk_prefix_init
) >"$results/wine-prefix.log" 2>&1 </dev/null &
prefix_pid=$!
trap 'kill $prefix_pid 2>/dev/null || true' EXIT

bash "$root/scripts/build.sh" --configure native win
peers=()
for f in "$root"/tools/*/CMakeLists.txt; do
  peers+=("tools/$(basename "$(dirname "$f")")/all")
done
build_part native "${peers[@]}" & native_pid=$!
build_part win & win_pid=$!
build_failed=0
wait "$native_pid" || build_failed=1
wait "$win_pid" || build_failed=1
if [ "$build_failed" -ne 0 ]; then
  grep -E -B2 -A20 'FAILED:|error:' "$build_log" | head -80 >&2 || tail -40 "$build_log" >&2
  echo "harness: the build failed (whole output in $build_log)" >&2
  exit 1
fi
step_done build-win-and-peers

# TREE NAME [ctest options]: one ctest run; NAME (the label run) names its result files and its
# line in times.txt.
run_ctest() {
  local tree=$1 name=$2; shift 2
  local log=$results/$tree-$name.log xml=$results/$tree-$name.xml t0=$SECONDS rc=0
  echo "== ctest $tree $name $*"
  (cd "$VESK_BUILD/$tree" && ctest --output-on-failure --timeout 600 --output-junit "$xml" "$@") >"$log" 2>&1 || rc=1
  echo "ctest-$tree-$name $((SECONDS - t0))" >>"$results/times.txt"
  return $rc
}

# The other lane, at a low priority (nice 10: about a tenth of a busy core each, so a unit test
# still moves): the rest of the native tree, then its unit tests and fuzz targets with the bench
# tree building beside them (its benchmarks run once both lanes are done). Each part's output
# is a file of its own. On two cores the Windows tests leave this lane little, and most of it
# runs after them: its parts then run side by side. (The bench tree built from the lane's start
# took its cores from the Windows tests, and the run was 34 s longer.)
build_bench() {
  local t0=$SECONDS
  if bash "$root/scripts/build.sh" bench >"$results/build-bench.log" 2>&1; then
    echo "build-bench $((SECONDS - t0))" >>"$results/times.txt"
  else
    echo "harness: the bench tree did not build (build-bench.log)" >"$results/bench.failed"
    return 1
  fi
}
other_lane() {
  local rc=0 t0=$SECONDS bench_pid=
  if bash "$root/scripts/build.sh" native >"$results/build-native.log" 2>&1; then
    echo "build-native $((SECONDS - t0))" >>"$results/times.txt"
    build_bench &
    bench_pid=$!
    # Each fuzz target runs for a fixed time, not a fixed amount of work: all of them at once
    # and beside the unit tests, each taking what the cores leave (in waves of eight at a
    # time on two cores, they held the lane 99 s). In the idle scheduling class, or they would
    # take that fixed time's share of the cores from the Windows tests: even at nice 19, 49 of
    # them weigh most of a busy process's share (nice 19 where the class cannot be had).
    (
      chrt --idle -p 0 "$BASHPID" >/dev/null 2>&1 || renice -n 19 -p "$BASHPID" >/dev/null
      local n
      n=$(cd "$VESK_BUILD/native" && ctest -N -L '^fuzz$' | sed -n 's/^Total Tests: //p')
      run_ctest native fuzz -j "$((${n:-0} > 0 ? n : 1))" -L '^fuzz$'
    ) &
    local fuzz_pid=$!
    run_ctest native native -j "$jobs" -LE '^fuzz$' || rc=1
    wait "$fuzz_pid" || rc=1
  else
    echo "harness: the native tree did not build (build-native.log)" >"$results/native.failed"
    rc=1
    build_bench || true
  fi
  [ -z "$bench_pid" ] || wait "$bench_pid" || rc=1
  return $rc
}
lane_t0=$SECONDS
(
  renice -n 10 -p "$BASHPID" >/dev/null
  other_lane
) >"$results/other-lane.log" 2>&1 </dev/null &
lane_pid=$!

source "$root/scripts/wine-env.sh"
trap 'vesk_sweep; kill $lane_pid 2>/dev/null || true' EXIT
if ! wait "$prefix_pid"; then
  cat "$results/wine-prefix.log" >&2
  echo "harness: the Wine prefix could not be prepared" >&2
  exit 1
fi
VESK_TEST_NAME=acp "$root/scripts/winerun" "$VESK_BUILD/win/tools/winprobe/winprobe.exe" acp \
  >"$VESK_BUILD/acp.txt" 2>/dev/null </dev/null || true
if [ "$(tr -d '\r\n' <"$VESK_BUILD/acp.txt")" != "936" ]; then
  echo "harness: the ANSI code page under Wine is '$(cat "$VESK_BUILD/acp.txt")', not 936" >&2
  exit 1
fi
step_done wine-setup
# Side by side: each test has a Wine prefix, display and wineserver of its own. Four at once
# per core, not more than eight: a test mostly waits (turn clocks, windows, its peers). On two
# cores, one test per core left them 60% idle (the step took 818 s there), six at once 420 s
# with the other lane in the gaps, eight at once 361 s with the cores busy throughout (the run
# as a whole 27 s shorter, the other lane's rest after it). 24 at once on eight cores failed
# three tests (not traced).
wine_jobs=$(( jobs > 1 ? 4 * jobs : 4 ))
wine_jobs=${VESK_WINE_JOBS:-$(( wine_jobs > 8 ? (jobs > 8 ? jobs : 8) : wine_jobs ))}
run_ctest win wine-e2e -j "$wine_jobs" -L '^(wine|e2e)$' || status=1
cat "$results/win-wine-e2e.log"

wait "$lane_pid" || status=1
echo "other lane $((SECONDS - lane_t0))" >>"$results/times.txt"
# The benchmarks last, on a quiet machine at the normal priority: beside the Windows tests
# their figures would say little, and a fresh-process benchmark could outrun its time-out.
# Each is one thread, so one per core.
if [ ! -f "$results/bench.failed" ]; then
  run_ctest bench bench -j "$jobs" || status=1
fi
for f in native-native native-fuzz bench-bench; do
  [ -f "$results/$f.log" ] && cat "$results/$f.log"
done
for f in "$results"/*.failed; do
  [ -f "$f" ] && cat "$f" >&2
done
[ ! -f "$results/native.failed" ] || tail -40 "$results/build-native.log" >&2
[ ! -f "$results/bench.failed" ] || tail -40 "$results/build-bench.log" >&2

if ! wait "$format_pid"; then
  cat "$results/format.log" >&2
  status=1
fi

passed=0
failed=0
skipped=0
skipped_names=()
# Counts one JUnit file's test cases by their status ("run", "fail", "notrun", "disabled").
count_junit() {
  local xml=$1 n f s
  n=$(grep -c '<testcase ' "$xml" || true)
  f=$(grep -c '<testcase [^>]*status="fail"' "$xml" || true)
  s=$(grep -cE '<testcase [^>]*status="(notrun|disabled)"' "$xml" || true)
  passed=$((passed + n - f - s))
  failed=$((failed + f))
  skipped=$((skipped + s))
  [ "$f" -eq 0 ] || status=1
  if [ "$s" -gt 0 ]; then
    status=1
    local name
    while read -r name; do skipped_names+=("$name"); done < <(
      grep -E '<testcase [^>]*status="(notrun|disabled)"' "$xml" | sed -E 's/.*<testcase name="([^"]*)".*/\1/')
  fi
}
for run in native-native native-fuzz bench-bench win-wine-e2e; do
  xml=$results/$run.xml
  if [ -f "$xml" ]; then
    count_junit "$xml"
  elif ! grep -qs 'No tests were found' "$results/$run.log"; then
    echo "harness: ctest wrote no results for $run" >&2
    status=1
  fi
done

if [ ${#skipped_names[@]} -gt 0 ]; then
  echo "harness: skipped tests fail the run; skipped:" >&2
  printf '  %s\n' "${skipped_names[@]}" >&2
fi
echo "times (seconds):"
sed 's/^/  /' "$results/times.txt"
echo "tests: $passed passed, $failed failed, $skipped skipped"
exit $status
