# Shared pieces of the end-to-end tests: the staged platform, the native peers, the client
# under the lobby stand-in, waits on conditions with bounded time-outs, and screenshots.
# Usage in a test script:
#   source "$(dirname "$0")/e2e_lib.sh"; e2e_init NATIVE_TREE WIN_TREE OUT_DIR
#   port=$(e2e_server --bots --seed 3 --turn 3)          # table server, log in $E2E_OUT/server.log
#   e2e_client alice Alice 2 "$port"                      # Vesk.exe under lobby.exe
#   hwnd=$(e2e_window "Trebbin" 60)                        # the client's table window
#   e2e_wait_log "$E2E_OUT/server.log" "id=0x00000215" 120 || e2e_fail "the hand did not end"
#   e2e_shot "$hwnd" table                                  # $E2E_OUT/table.png
# Each test runs isolated: a copy of the prepared Wine prefix, a display and a wineserver of its
# own (scripts/wine-env.sh), so tests run side by side. Every started process is ended on exit.
# A failed test leaves what shows why under build/test-results/TEST/: a picture of its display,
# its screenshots, the server's, peers' and lobby's logs and the client's game log.
# A missing program is a failure, never a skip.
set -Eeuo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/nap.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/peers.sh"
# A command that ends the script through set -e says where, instead of ending it silently
# (only the script's own process while errexit is on: a failure inside a command substitution,
# or where the script has turned errexit off, does not end it).
trap 'E2E_ERR_RC=$?; [ "$BASHPID" != "$$" ] || [[ $- != *e* ]] || echo "e2e: ${BASH_SOURCE[0]##*/}:$LINENO: \"$BASH_COMMAND\" failed ($E2E_ERR_RC)" >&2' ERR

e2e_fail() {
  echo "e2e: $*" >&2
  if [ -n "${E2E_OUT:-}" ]; then
    local f
    for f in "$E2E_OUT"/*.log "$E2E_OUT"/*.out; do
      [ -f "$f" ] || continue
      echo "---- tail of $f" >&2
      tail -25 "$f" >&2 || true
    done
  fi
  exit 1
}

e2e_init() {
  E2E_NATIVE=$(cd "$1" && pwd)
  E2E_WIN=$(cd "$2" && pwd)
  E2E_OUT=$3
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  export VESK_ROOT=$(cd "$here/../.." && pwd)
  export VESK_BUILD=$(cd "$E2E_WIN/.." && pwd)
  source "$VESK_ROOT/scripts/wine-env.sh"
  E2E_NAME=${VESK_TEST_NAME:-tests.e2e.$(basename "$E2E_OUT")}
  E2E_PIDS=()
  E2E_LOBBY_PIDS=()
  trap e2e_cleanup EXIT
  e2e_watchdog
  vesk_isolate "$E2E_NAME" || e2e_fail "no Wine prefix, display or wineserver of its own"
  [ -f "$E2E_WIN/bin/Vesk.exe" ] || e2e_fail "Vesk.exe is not built"
  E2E_SERVER=$E2E_NATIVE/tools/tableserver/tableserver
  [ -x "$E2E_SERVER" ] || e2e_fail "the table server is not built"
  E2E_PROBE=$E2E_WIN/tools/winprobe/winprobe.exe
  [ -f "$E2E_PROBE" ] || e2e_fail "the prober is not built"
  rm -rf "$E2E_OUT"
  mkdir -p "$E2E_OUT"
  E2E_STAGE=$(bash "$VESK_ROOT/scripts/stage.sh" "$E2E_OUT/stage") || e2e_fail "staging failed"
  e2e_probe_start
}

# Under ctest the test fails by itself 45 s before ctest would kill it without a word, so a
# test that hangs still leaves what shows why. The watchdog ends with this script.
e2e_watchdog() {
  local limit=$(( ${VESK_TEST_TIMEOUT:-0} - 45 )) me=$$
  [ "$limit" -gt 0 ] || return 0
  trap "e2e_fail \"did not end within $limit s (in \$(e2e_where))\"" TERM
  # What the test was running when time ran out, kept with its results: a test that waits on
  # one command says nothing until that command ends, if it ends.
  (timeout "$limit" tail --pid="$me" -f /dev/null ||
    { e2e_process_tree "$me" >"$E2E_OUT/hung.txt"; kill -TERM "$me"; }) </dev/null >/dev/null 2>&1 &
}

# The shell functions the test is in, innermost first, with their lines.
e2e_where() {
  local i s=
  for ((i = 1; i < ${#FUNCNAME[@]}; i++)); do s+="${FUNCNAME[$i]}:${BASH_LINENO[$((i - 1))]} "; done
  echo "${s% }"
}

# PID's processes and all below them: pid, seconds running, command line.
e2e_process_tree() {
  ps -eo pid=,ppid=,etimes=,args= | awk -v root="$1" '
    { pid[NR] = $1; parent[NR] = $2; line[NR] = $0 }
    END {
      keep[root] = 1
      do { more = 0; for (i = 1; i <= NR; i++) if (keep[parent[i]] && !keep[pid[i]]) { keep[pid[i]] = 1; more = 1 } } while (more)
      for (i = 1; i <= NR; i++) if (keep[pid[i]]) print line[i]
    }'
}

e2e_cleanup() {
  local status=$?
  set +e
  # Time that runs out while the test ends its processes still fails it, and keeps what the
  # display and logs showed (the end of a passed soak on a loaded machine ran out so, and left
  # nothing); its prefix and display still go.
  trap 'echo "e2e: did not end within its time (in $(e2e_where))" >&2
        [ -n "${E2E_SAVED:-}" ] || e2e_save_results
        vesk_release
        exit 1' TERM
  # A program that crashed fails the test, even if what the test looked at went on.
  local crashed
  if [ $status -eq 0 ] && [ -n "${VESK_ISOLATED:-}" ] && crashed=$(vesk_crash_report); then
    echo "e2e: a Windows program crashed: $crashed" >&2
    status=1
  fi
  if [ $status -eq 0 ]; then
    [ -z "${E2E_NAME:-}" ] || rm -rf "$VESK_BUILD/test-results/$E2E_NAME"
  else
    e2e_save_results
  fi
  e2e_end_processes
  vesk_release
  exit $status
}

# Keeps what shows why a test failed under build/test-results/TEST/ (the display as it was,
# screenshots, logs, the client's game log); the test's next run replaces or removes it.
e2e_save_results() {
  [ -n "${E2E_OUT:-}" ] && [ -n "${E2E_NAME:-}" ] || return 0
  E2E_SAVED=1
  local dest=$VESK_BUILD/test-results/$E2E_NAME f
  rm -rf "$dest"
  mkdir -p "$dest"
  # The display first, then the files, then the slow part (a debugger walking every process),
  # so that a test its time limit ends keeps the display and logs at least.
  vesk_screen_shot "$dest/screen.png"
  for f in "$E2E_OUT"/*.png "$E2E_OUT"/*.log "$E2E_OUT"/*.out "$E2E_OUT"/*.txt; do
    [ -f "$f" ] && cp -f "$f" "$dest/"
  done
  # A test's parts keep their servers' and clients' logs in folders of their own.
  local d
  for d in "$E2E_OUT"/*/; do
    d=${d%/}
    case ${d##*/} in stage | beside) continue ;; esac
    for f in "$d"/*.png "$d"/*.log "$d"/*.out "$d"/*.txt; do
      [ -f "$f" ] || continue
      mkdir -p "$dest/${d##*/}"
      cp -f "$f" "$dest/${d##*/}/"
    done
  done
  if [ -n "${E2E_STAGE:-}" ]; then
    for f in "$E2E_STAGE"/program/*.txt "$E2E_STAGE"/program/*.log; do
      [ -f "$f" ] && cp -f "$f" "$dest/"
    done
  fi
  # The game log is GBK: a UTF-8 copy reads in any viewer.
  [ -f "$dest/CQKVesklog.txt" ] && iconv -f GBK -t UTF-8 "$dest/CQKVesklog.txt" >"$dest/CQKVesklog.utf8.txt" 2>/dev/null
  [ -z "${VESK_ISOLATED:-}" ] || vesk_crash_report "$dest" >/dev/null || true
  vesk_backtraces "$dest/backtraces.txt"
  echo "e2e: what the failed test showed is in $dest" >&2
}

# Ends the native peers and lobby launchers started so far, and every Windows process of the
# test's own prefix (its wineserver knows them; other tests' prefixes are never touched).
e2e_end_processes() {
  local p f
  for f in "$E2E_OUT"/*.pid; do
    [ -f "$f" ] && E2E_PIDS+=($(cat "$f"))
  done
  for p in "${E2E_LOBBY_PIDS[@]}" "${E2E_PIDS[@]}"; do
    kill "$p" 2>/dev/null
  done
  # Only the processes ended here: a caller may own others (a display) that outlive this.
  for p in "${E2E_LOBBY_PIDS[@]}" "${E2E_PIDS[@]}"; do
    wait "$p" 2>/dev/null
  done
  rm -f "$E2E_OUT"/*.pid
  [ -z "${VESK_ISOLATED:-}" ] || vesk_wineserver_stop
  return 0
}

# A Windows path for a Linux one.
e2e_winpath() {
  vesk_winpath "$1"
}

# Waits until FILE holds PATTERN (grep -E), up to SECONDS; 0 when found. It looks ten times a
# second at first, then twice: most waits are for a hand or a turn, seconds away, and every
# look is a process.
e2e_wait_log() {
  local file=$1 pattern=$2 limit=$((${3:-30} * 10)) waited=0 step=1
  while :; do
    if grep -qE -- "$pattern" "$file" 2>/dev/null; then
      # A wait that used two thirds of its bound is a failure on a slower day: it is noted.
      [ $((waited * 3)) -le $((limit * 2)) ] || [ "$limit" -lt 50 ] ||
        echo "${waited}/${limit} tenths: $pattern in ${file##*/}" >>"$E2E_OUT/slow-waits.txt"
      return 0
    fi
    [ "$waited" -lt "$limit" ] || return 1
    [ "$waited" -lt 20 ] || step=5
    sleep "0.$step"
    waited=$((waited + step))
  done
}

# Starts a native peer whose first output line is "listening 127.0.0.1:PORT"; prints PORT.
# NAME names its output file $E2E_OUT/NAME.out.
e2e_peer() {
  local name=$1; shift
  # Emptied here, not only by the started peer's redirection: that runs in the background job,
  # and a first look before it would read the port of the peer an earlier round gave this name.
  : > "$E2E_OUT/$name.out"
  "$@" > "$E2E_OUT/$name.out" 2>&1 </dev/null &
  E2E_PIDS+=($!)
  # Callers take the port with $(...), a subshell: the process id reaches the clean-up through a file.
  echo $! > "$E2E_OUT/$name.pid"
  e2e_wait_log "$E2E_OUT/$name.out" '^listening 127\.0\.0\.1:[0-9]+' 20 || e2e_fail "$name did not start"
  peers_port_in "$E2E_OUT/$name.out"
}

# The table server with the given options; its log is $E2E_OUT/server.log. Prints its port.
e2e_server() {
  e2e_peer server "$E2E_SERVER" --port 0 --seconds "${E2E_SERVER_SECONDS:-600}" --log "$E2E_OUT/server.log" "$@"
}

# Starts Vesk.exe under the lobby stand-in: USER NICK SEAT PORT [more lobby options].
# The lobby's log is $E2E_OUT/lobby-USER.log.
e2e_client() {
  local user=$1 nick=$2 seat=$3 port=$4; shift 4
  # A lost port would reach the client as a launch record it refuses, and read as its fault.
  [[ $port =~ ^[0-9]+$ ]] || e2e_fail "no table server port for $user (got '$port')"
  local program
  program=$(e2e_winpath "$E2E_STAGE/program/Vesk.exe")
  "$WINE" "$E2E_STAGE/program/lobby.exe" --program "$program" --server 127.0.0.1 --port "$port" \
    --seat "$seat" --user "$user" --nick "$nick" --room "Table 1" \
    --log "$(e2e_winpath "$E2E_OUT/lobby-$user.log")" "$@" \
    > "$E2E_OUT/lobby-$user.out" 2>&1 </dev/null &
  E2E_LOBBY_PIDS+=($!)
}

# The Windows process id of USER's running client, as its lobby stand-in started it (the latest
# start).
e2e_client_pid() {
  sed -n 's/.*STARTED pid=\([0-9]*\).*/\1/p' "$E2E_OUT/lobby-$1.log" | tail -1
}

# Starts the box watcher on the client's boxes for SECONDS: it logs each box to $E2E_OUT/box.log
# and answers it after 800 ms, as a player would. Returns once the watcher has opened its log.
# A watcher that never ran left a question of the client open with nobody to answer it, and
# the test read that as the client's fault (a loaded machine's round had no box log at all):
# it is started again once, and its own output is kept in boxwatch.out.
e2e_boxwatch() {
  local seconds=$1 exe=$E2E_WIN/tools/hostile/boxwatch.exe try i pid
  [ -f "$exe" ] || e2e_fail "the box watcher is not built"
  rm -f "$E2E_OUT/box.log"
  for try in 1 2; do
    "$WINE" "$exe" --process Vesk.exe --log "$(e2e_winpath "$E2E_OUT/box.log")" --press-ms 800 \
      --seconds "$seconds" </dev/null >>"$E2E_OUT/boxwatch.out" 2>&1 &
    pid=$!
    E2E_PIDS+=("$pid")
    for ((i = 0; i < 600; i++)); do
      [ -f "$E2E_OUT/box.log" ] && return 0
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    echo "e2e: the box watcher did not open its log (try $try, $((i / 10)) s)" |
      tee -a "$E2E_OUT/slow-waits.txt" >>"$E2E_OUT/boxwatch.out"
    kill "$pid" 2>/dev/null
  done
  e2e_fail "the box watcher did not start (boxwatch.out)"
}

# The test's prober: one Windows process that answers question after question (winprobe
# serve) through two pipes. A Windows program started for every question costs the test a
# tenth of a second of CPU and the wineserver as much again: on two cores, most of an
# end-to-end test's work. The Wine processes' end (e2e_reset) ends it; e2e_reset starts another.
e2e_probe_start() {
  E2E_PROBE_PID=
  [ -n "${VESK_ISOLATED:-}" ] || return 0
  local dir=$VESK_ISOLATED/probe
  [ -z "${E2E_PROBE_W:-}" ] || exec {E2E_PROBE_W}>&- {E2E_PROBE_R}<&-
  rm -rf "$dir"
  mkdir -p "$dir"
  mkfifo "$dir/in" "$dir/out"
  # Read and write ends at once: opening either never waits for the other side, and a prober
  # that ends leaves a pipe that still opens.
  exec {E2E_PROBE_W}<>"$dir/in" {E2E_PROBE_R}<>"$dir/out"
  "$WINE" "$E2E_PROBE" serve <"$dir/in" >"$dir/out" 2>"$E2E_OUT/prober.log" &
  E2E_PROBE_PID=$!
  E2E_PROBE_LOCK=$dir/lock
}

# Runs the prober with the given arguments; its output without carriage returns, and its exit
# code. Without a running prober (it ended, or gave no answer in time), a prober process of its
# own answers.
e2e_probe() {
  if [ -z "${E2E_PROBE_PID:-}" ] || ! kill -0 "$E2E_PROBE_PID" 2>/dev/null; then
    # Bounded as a question to the running prober is: one that never answered held a test
    # until its watchdog, and hid which question it was.
    local rc=0
    timeout -k 5 120 "$WINE" "$E2E_PROBE" "$@" 2>/dev/null </dev/null | tr -d '\r' || rc=${PIPESTATUS[0]}
    [ "$rc" -ne 124 ] || echo "e2e: a prober of its own gave no answer to '$*' within 120 s; ended" >>"$E2E_OUT/prober.log"
    return "$rc"
  fi
  # Calls from background jobs of the test take turns. The whole answer is read before any of
  # it is printed: a reader that stops early (| head -1) must not leave the rest of it in the
  # pipe for the next question, nor end the call (a pipe's end runs in a subshell, where a
  # closed output is ignored). No subshell of its own: a process per question cost more than
  # the question.
  [ "$BASHPID" = "$$" ] || trap '' PIPE
  { flock -w 120 9 && e2e_probe_ask "$@"; } 9>>"$E2E_PROBE_LOCK"
}

# One question to the running prober and its answer (e2e_probe holds the turn).
e2e_probe_ask() {
  local IFS=$'\x1f' line= part waited=0 answer=()
  printf '%s\n' "$*" >&"$E2E_PROBE_W"
  while :; do
    if ! IFS= read -r -t 1 -u "$E2E_PROBE_R" part; then
      # A second without a whole line: keep what came, and go on while the prober lives.
      # The longest question waits 20 s by its own time-out: a prober silent for 120 s is
      # stuck, and is ended (the next questions start a prober each).
      line+=$part
      waited=$((waited + 1))
      if ! kill -0 "$E2E_PROBE_PID" 2>/dev/null || [ "$waited" -ge 120 ]; then
        # Said among the near-failures too (a test that goes on with probers of its own may
        # pass), and where a prober that still runs stood: the next hang's cause.
        local question="$*"
        echo "e2e: the prober gave no answer to '${question//$'\x1f'/ }' within $waited s; ended" |
          tee -a "$E2E_OUT/slow-waits.txt" >>"$E2E_OUT/prober.log"
        ! kill -0 "$E2E_PROBE_PID" 2>/dev/null ||
          IFS=$' \t\n' vesk_backtraces "$E2E_OUT/prober_stacks.txt" winprobe.exe
        kill "$E2E_PROBE_PID" 2>/dev/null
        return 1
      fi
      continue
    fi
    line+=$part
    line=${line%$'\r'}
    if [[ $line == *$'\x1e'* ]]; then
      [ -z "${line%%$'\x1e'*}" ] || answer+=("${line%%$'\x1e'*}")
      [ ${#answer[@]} -eq 0 ] || printf '%s\n' "${answer[@]}" 2>/dev/null
      return "${line##*$'\x1e'}"
    fi
    answer+=("$line")
    line=
  done
}

# Waits for a top-level window whose title holds TITLE; prints its handle.
e2e_window() {
  local title=$1 seconds=${2:-60} hwnd= i
  for i in $(seq 1 $(((seconds + 1) / 2))); do
    hwnd=$(e2e_probe wait "$title" 2000) || true
    [ -n "$hwnd" ] && { echo "$hwnd"; return 0; }
  done
  echo "e2e: no window titled '$title'; visible windows:" >&2
  e2e_probe list | grep -v ' 0 ' >&2 || true
  return 1
}

# Saves window HWND as $E2E_OUT/NAME.png.
e2e_shot() {
  local i
  for i in 1 2 3; do
    e2e_probe shot "$1" "$(e2e_winpath "$E2E_OUT/$2.png")" >/dev/null && return 0
    # A window just shown on a busy machine may not have painted yet: it gets a few seconds
    # to settle before the next try.
    e2e_probe still "$1" 3000 >/dev/null 2>&1 || true
  done
  e2e_fail "no screenshot $2"
}

# Ends every process started so far and forgets them, so that a test can run several rounds.
e2e_reset() {
  set +e
  e2e_end_processes
  set -e
  E2E_PIDS=()
  E2E_LOBBY_PIDS=()
  [ -z "${VESK_ISOLATED:-}" ] || { vesk_wineserver_start; e2e_probe_start; }
}

# The resident set size in KB of this test's running Windows program NAME (e.g. Vesk.exe), 0 if none.
e2e_rss_kb() {
  local name=$1 pid env=() cmd=() key value rest
  # Read by the shell itself: with several tests at once, the machine runs many such programs,
  # and a few processes each made a sample take seconds.
  for pid in $(pgrep -f "$name" 2>/dev/null); do
    # Only this test's program: other tests run the same one in prefixes of their own. A
    # process may end while it is read.
    mapfile -d '' -t env 2>/dev/null </proc/$pid/environ || continue
    [[ " ${env[*]} " == *" WINEPREFIX=$WINEPREFIX "* ]] || continue
    mapfile -d '' -t cmd 2>/dev/null </proc/$pid/cmdline || continue
    [[ ${cmd[0]:-} == *"$name" ]] || continue
    while read -r key value rest; do
      if [ "$key" = VmRSS: ]; then
        echo "$value"
        return 0
      fi
    done 2>/dev/null </proc/$pid/status
  done
  echo 0
}

# Waits for a visible message box or dialog of the client (window class #32770) whose texts
# hold TEXT (any when empty), up to SECONDS; prints its handle.
e2e_dialog() {
  local text=${1:-} seconds=${2:-20} i h
  for i in $(seq 1 $((seconds * 4))); do
    for h in $(e2e_probe list | awk '$3 == 1 && $4 == "#32770" {print $1}'); do
      if [ -z "$text" ] || e2e_probe children "$h" | grep -qF -- "$text"; then
        echo "$h"
        return 0
      fi
    done
    sleep 0.25
  done
  return 1
}

# The staged program's game log (GBK text).
e2e_game_log() {
  echo "$E2E_STAGE/program/CQKVesklog.txt"
}

# Seconds since the epoch with a fraction, for measuring waits.
e2e_now() {
  date +%s.%N
}

# Presses button ID of dialog DLG with the mouse and waits (bounded) until the dialog is
# gone. Under Wine the pointer's press does not always reach a skinned button (it acts
# only with the pointer over it), so the button's own command follows when the dialog
# stays. 0 when the dialog went away.
e2e_press() {
  local dlg=$1 id=$2 j
  e2e_probe press "$dlg" "$id" >/dev/null || e2e_probe post "$dlg" 0x111 "$id" >/dev/null || return 1
  for j in $(seq 1 30); do [ "$(e2e_probe visible "$dlg")" = 1 ] || return 0; sleep 0.1; done
  e2e_probe post "$dlg" 0x111 "$id" >/dev/null
  for j in $(seq 1 50); do [ "$(e2e_probe visible "$dlg")" = 1 ] || return 0; sleep 0.1; done
  return 1
}

# e2e_press_start HWND SERVER_LOG: clicks 开始 until the server sees a new MSG_READY (the
# button shows once the table is up).
e2e_press_start() {
  local hwnd=$1 log=$2 i n
  n=$(grep -cE "in #[0-9]+ id=0x8000020A" "$log" || true)
  for i in $(seq 1 60); do
    e2e_probe click "$hwnd" 1006 >/dev/null 2>&1 || true
    [ "$(grep -cE "in #[0-9]+ id=0x8000020A" "$log" || true)" -gt "$n" ] && return 0
    sleep 0.5
  done
  e2e_fail "开始 sent no MSG_READY"
}
