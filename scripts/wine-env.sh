# Wine harness, sourced by the scripts that run Windows programs.
# Own prefix under the build tree, code page 936, CJK fonts, Xvfb on a free display.
# Each test runs isolated (vesk_isolate): a copy of the prepared prefix, a display and a
# wineserver of its own, so tests run side by side without sharing focus, pointer or registry.
: "${VESK_ROOT:=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
: "${VESK_BUILD:=$VESK_ROOT/build}"
export VESK_ROOT VESK_BUILD
export WINE=/usr/lib/wine/wine64
# The server itself, not Debian's shell wrapper around it: one process less for each of the
# starts, stops and waits every test makes.
if [ -x /usr/lib/wine/wineserver64 ]; then
  export WINESERVER=/usr/lib/wine/wineserver64
else
  export WINESERVER=/usr/bin/wineserver
fi
# The prepared prefix that every test copies; it is only read once prepared.
export VESK_PREFIX=$VESK_BUILD/wineprefix
# Inside an isolated test (and the scripts it starts) the test's own copy stays in force.
if [ -n "${VESK_ISOLATED:-}" ]; then
  export WINEPREFIX=$VESK_ISOLATED/prefix
else
  export WINEPREFIX=$VESK_PREFIX
fi
export WINEDEBUG=${WINEDEBUG:--all}
# X resources from an empty file: with none at all, Xlib looks for ~/.Xdefaults again at each
# lookup (Wine's X11 driver looks up two as a font goes into a DC: three failed file opens each).
export XENVIRONMENT=$VESK_ROOT/scripts/xresources
# No installer prompts, no sound driver noise, and no desktop menu entries written for every
# prefix a test starts.
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv=d;winemenubuilder.exe=d"
# Wine's unix side (its X11 driver and GDI), its server and the display allocate and free big
# buffers for every picture. glibc gives such buffers back to the kernel at once (those above
# 128 KB are mapped for themselves, and the heap's free top is trimmed), so the next picture
# faults every page in again: on a virtual machine a read of the table from the screen cost
# 170 ms of CPU so, 24 ms with the memory kept.
export MALLOC_MMAP_THRESHOLD_=33554432 MALLOC_TRIM_THRESHOLD_=67108864
export LOCPATH=$VESK_BUILD/locale
{ export LC_ALL=zh_CN.UTF-8; } 2>/dev/null
{ export LANG=zh_CN.UTF-8; } 2>/dev/null
unset WINEARCH

source "$VESK_ROOT/scripts/nap.sh"

vesk_xvfb_start() {
  [ -n "${VESK_XVFB_PID:-}" ] && return 0
  # Xvfb picks a free display itself and reports its number once it serves it: servers started
  # side by side never race for one number (a lock held by a live server is skipped).
  local num
  # Without GLX: nothing here draws with OpenGL, and setting up Mesa for it was most of a
  # display's start-up (0.17 CPU-s of it, 0.07 without, and every test starts a display).
  num=$(mktemp "${TMPDIR:-/tmp}/vesk-display.XXXXXX")
  Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp -noreset -extension GLX 3>"$num" >/dev/null 2>&1 &
  VESK_XVFB_PID=$!
  local i n=
  for ((i = 0; i < 300; i++)); do
    n=
    read -r n <"$num" || true
    [[ $n =~ ^[0-9]+$ ]] && break
    n=
    kill -0 "$VESK_XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  rm -f "$num"
  if [ -z "$n" ]; then
    kill "$VESK_XVFB_PID" 2>/dev/null || true
    unset VESK_XVFB_PID
    echo "harness: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=:$n VESK_XVFB_PID
}

vesk_xvfb_stop() {
  if [ -n "${VESK_XVFB_PID:-}" ]; then
    kill "$VESK_XVFB_PID" 2>/dev/null || true
    wait "$VESK_XVFB_PID" 2>/dev/null || true
    unset VESK_XVFB_PID
  fi
}

# Creates the prefix once (serially: a fresh prefix races) and sets the font substitutes.
# Tests started side by side wait on the lock for the one that creates it.
vesk_prefix_init() {
  mkdir -p "$VESK_BUILD"
  (
    flock 9
    WINEPREFIX=$VESK_PREFIX vesk_prefix_create
  ) 9>"$VESK_BUILD/.wineprefix.lock"
}

vesk_prefix_create() {
  if [ ! -f "$WINEPREFIX/.vesk-ready" ]; then
    mkdir -p "$WINEPREFIX"
    "$WINE" wineboot -i >/dev/null 2>&1 </dev/null || true
    "$WINESERVER" -w
    local reg=$VESK_BUILD/fonts.reg
    # regedit reads UTF-16 files with a BOM; the Chinese face names need it.
    {
      printf 'Windows Registry Editor Version 5.00\r\n\r\n'
      printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
      for face in '宋体' '楷体_GB2312' '新宋体' '黑体' 'SimSun' 'NSimSun' 'SimHei' 'KaiTi_GB2312' 'Tahoma' 'MS Shell Dlg' 'MS Sans Serif'; do
        printf '"%s"="WenQuanYi Micro Hei"\r\n' "$face"
      done
      printf '\r\n'
    } | iconv -f UTF-8 -t UTF-16 > "$reg"
    "$WINE" regedit /S "$reg" >/dev/null 2>&1 </dev/null
    "$WINESERVER" -w
    touch "$WINEPREFIX/.vesk-ready"
  fi
  vesk_prefix_symbol_font
  vesk_prefix_quiet_services
  vesk_prefix_crash_log
}

# A Windows program that crashes in a test has its report (the program, its threads and
# stacks) appended to a file of the prefix and ends, instead of opening Wine's crash box: a
# box that waits for a click hides which program it was, and a test looking for the client's
# box could take it for that. vesk_crash_log names the file.
VESK_CRASH_LOG='C:\windows\temp\crashes.txt'
vesk_prefix_crash_log() {
  [ -f "$WINEPREFIX/.vesk-crashlog" ] && return 0
  vesk_wine_tool reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1 </dev/null &&
    vesk_wine_tool reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ \
      /d "C:\\windows\\system32\\cmd.exe /c C:\\windows\\system32\\winedbg.exe --auto %ld %ld >>$VESK_CRASH_LOG 2>&1" \
      /f >/dev/null 2>&1 </dev/null ||
    { echo "harness: cannot send crash reports to $VESK_CRASH_LOG" >&2; return 1; }
  "$WINESERVER" -w
  touch "$WINEPREFIX/.vesk-crashlog"
}

# The crash reports of the current prefix's programs, if any crashed (a Linux path).
vesk_crash_log() {
  echo "$WINEPREFIX/drive_c/windows/temp/crashes.txt"
}

# When a program of the current prefix crashed: prints which (the exception and the crashed
# program's line of the report) and, with DEST, keeps the report as DEST/crashes.txt. Fails
# when nothing crashed.
vesk_crash_report() {
  local log
  log=$(vesk_crash_log)
  [ -s "$log" ] || return 1
  if [ -n "${1:-}" ]; then
    mkdir -p "$1"
    cp -f "$log" "$1/crashes.txt"
  fi
  grep -a -m1 'Unhandled exception' "$log"
  grep -a -m1 ' (D) ' "$log"
  return 0
}

# Every test boots its own copy of the prefix, and the services Wine starts by itself at each
# boot cost a third of it: the event log, device enumeration (the plug-and-play service and
# the bus drivers it loads) and the network-driver layer. Nothing here uses them (no devices,
# no sound driver, sockets on the loopback address): they start only when asked for. The
# mount manager and the network-store proxy that sockets and address lookups need stay.
# The HID and USB bus drivers are loaded at every boot for the root devices wineboot made
# for them, whatever their services' start: the devices go (a device host process and a
# USB polling thread less per test, about 0.3 CPU-s). And every boot started the desktop-menu
# writer (disabled above, so it started only to end): its entry goes.
vesk_prefix_quiet_services() {
  [ -f "$WINEPREFIX/.vesk-quiet2" ] && return 0
  local svc dev key=HKLM\\System\\CurrentControlSet
  for svc in Eventlog PlugPlay NDIS; do
    vesk_wine_tool reg add "$key\\Services\\$svc" /v Start /t REG_DWORD /d 3 /f >/dev/null 2>&1 </dev/null ||
      { echo "harness: cannot set the start of the $svc service" >&2; return 1; }
  done
  for dev in 'ROOT\WINE\WINEBUS' 'ROOT\WINE\WINEUSB' 'WINEBUS'; do
    # Already gone in a prefix prepared before is as good.
    vesk_wine_tool reg delete "$key\\Enum\\$dev" /f >/dev/null 2>&1 </dev/null || true
  done
  vesk_wine_tool reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunServices' /v winemenubuilder /f \
    >/dev/null 2>&1 </dev/null || true
  "$WINESERVER" -w
  touch "$WINEPREFIX/.vesk-quiet2"
}

# Wine draws the small marks of menus and captions (the system menu's restore, minimise,
# maximise and close) with its Marlett font, which the prefix does not get by itself:
# without it they show as the letters "2 0 1 r". Also for prefixes prepared before.
vesk_prefix_symbol_font() {
  local fonts=$WINEPREFIX/drive_c/windows/Fonts f
  [ -f "$fonts/marlett.ttf" ] && return 0
  for f in /usr/share/wine/fonts/marlett.ttf /usr/share/fonts/truetype/wine/marlett.ttf; do
    if [ -f "$f" ]; then
      mkdir -p "$fonts" && cp "$f" "$fonts/"
      return 0
    fi
  done
  echo "harness: Wine's Marlett font is missing (package fonts-wine)" >&2
}

# Runs one of Wine's own programs (reg, regsvr32, taskkill, ...) by its full path: named
# bare, the loader first starts start.exe to look it up, one more Windows process each time.
vesk_wine_tool() {
  local tool=$1
  shift
  "$WINE" "C:\\windows\\system32\\$tool.exe" "$@"
}
export -f vesk_wine_tool

# Persistent server and a warm-up that boots the prefix and brings up its desktop, so each
# later program starts fast and no service process keeps a test's pipes open. The desktop
# process is started by the first program that uses windows and holds on to that program's
# output for a second after it ends: a $(...) around a first registration or query waited for
# it. Here it gets no output of anyone's.
# The first program that uses windows starts the desktop process and waits 10 s at most for it;
# on a loaded machine it may take longer, and Wine then leaves a desktop on which no window can
# be made (a test's client failed so). And the desktop process ends a second after its last
# program, so every later first program runs that race again. The prober holds the desktop for
# the prefix's whole life (winprobe desktop): it comes up once, and when the holder could make no
# window Wine starts again (three tries). Without the prober, a first program brings it up.
vesk_wineserver_start() {
  local probe=$VESK_BUILD/win/tools/winprobe/winprobe.exe try out i line
  if [ ! -f "$probe" ]; then
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    vesk_wine_tool rundll32 user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 || true
    return 0
  fi
  out=$(mktemp "${TMPDIR:-/tmp}/vesk-desktop.XXXXXX")
  for try in 1 2 3; do
    "$WINESERVER" -p </dev/null >/dev/null 2>&1
    : >"$out"
    "$WINE" "$probe" desktop </dev/null >"$out" 2>/dev/null &
    line=
    for ((i = 0; i < 600; i++)); do
      read -r line <"$out" || true
      line=${line%$'\r'}
      [ -n "$line" ] && break
      kill -0 $! 2>/dev/null || break
      sleep 0.1
    done
    [ "$line" = "desktop 1" ] && break
    echo "harness: no window could be made on the desktop (try $try: '${line:-no answer}'); Wine starts again" >&2
    vesk_wineserver_stop
  done
  rm -f "$out"
  return 0
}

# The process ids of Wine's processes of the current prefix (its server and its Windows
# programs), not the scripts and peers that share its environment.
vesk_prefix_pids() {
  local f pid
  for f in $(grep -lsxzF "WINEPREFIX=$WINEPREFIX" /proc/[0-9]*/environ); do
    pid=${f#/proc/}
    pid=${pid%/environ}
    [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == /usr/lib/wine/* ]] && echo "$pid"
  done
}

# Ends the prefix's wineserver and with it every Windows process of the prefix. Bounded: once
# in a few hundred tests a server did not end, and the test's release waited for it until the
# test was ended from outside. What was still running is then said (with its state) and killed.
vesk_wineserver_stop() {
  local rc=0
  timeout -k 5 30 "$WINESERVER" -k 2>/dev/null || rc=$?
  if [ "$rc" -lt 124 ]; then
    rc=0
    timeout -k 5 30 "$WINESERVER" -w 2>/dev/null || rc=$?
    [ "$rc" -ge 124 ] || return 0
  fi
  local pids
  mapfile -t pids < <(vesk_prefix_pids)
  echo "harness: the wineserver of $WINEPREFIX did not end within 30 s; its processes are killed:" >&2
  if [ ${#pids[@]} -gt 0 ]; then
    ps -o pid=,stat=,wchan:24=,etimes=,args= -p "$(IFS=,; echo "${pids[*]}")" 2>/dev/null | cut -c1-200 >&2
    kill -KILL "${pids[@]}" 2>/dev/null
  fi
  return 0
}

# Copies the prepared prefix to DEST. System libraries are hard links (Wine never rewrites
# them); every other file (registry, ini files) is a copy, since Wine may rewrite it in place.
vesk_prefix_clone() {
  local dest=$1
  cp -a --link "$VESK_PREFIX" "$dest"
  # Replaced, not written through: a hard-linked file truncated in place would change the original.
  (cd "$VESK_PREFIX" &&
    find . -type f ! -regex '.*\.\(dll\|exe\|nls\|sys\|drv\|ocx\|cpl\|acm\|tlb\|ds\|msstyles\|icm\|com\|ax\)' -print0 |
    xargs -0 -r cp -a --parents --remove-destination -t "$dest")
}

# Isolates the caller, one test named NAME: its own copy of the prepared prefix, Xvfb display
# and persistent wineserver. Programs it starts inherit them. vesk_release ends them again;
# vesk_sweep ends what a killed test left. Isolating twice (a test's helper scripts) is a no-op.
vesk_isolate() {
  [ -n "${VESK_ISOLATED:-}" ] && return 0
  local name=${1:-test}
  vesk_prefix_init
  mkdir -p "$VESK_BUILD/wine-tests"
  VESK_ISOLATED=$(mktemp -d "$VESK_BUILD/wine-tests/$name.XXXXXX")
  VESK_ISOLATED_HERE=$BASHPID
  export VESK_ISOLATED WINEPREFIX=$VESK_ISOLATED/prefix
  vesk_prefix_clone "$WINEPREFIX"
  unset VESK_XVFB_PID DISPLAY
  vesk_xvfb_start || return 1
  echo "$VESK_XVFB_PID" >"$VESK_ISOLATED/xvfb.pid"
  vesk_wineserver_start
}

# Ends the isolated test's processes (its own wineserver ends every Windows process of its
# prefix), its display, and removes its prefix. Only the shell that isolated releases.
vesk_release() {
  [ -n "${VESK_ISOLATED:-}" ] && [ "${VESK_ISOLATED_HERE:-}" = "$BASHPID" ] || return 0
  vesk_wineserver_stop
  vesk_xvfb_stop
  rm -rf "$VESK_ISOLATED"
  unset VESK_ISOLATED VESK_ISOLATED_HERE
}

# Ends what isolated tests of this build tree left behind when they were killed (a time-out):
# each one's wineserver through its own prefix, and its display by the recorded process id.
vesk_sweep() {
  local d pid
  for d in "$VESK_BUILD"/wine-tests/*/; do
    [ -d "$d" ] || continue
    [ -d "$d/prefix" ] && WINEPREFIX=${d%/}/prefix "$WINESERVER" -k 2>/dev/null
    pid=$(cat "$d/xvfb.pid" 2>/dev/null || true)
    if [ -n "$pid" ] && [ -r "/proc/$pid/cmdline" ] && [ "$(tr '\0' ' ' <"/proc/$pid/cmdline" | cut -d' ' -f1)" = Xvfb ]; then
      kill "$pid" 2>/dev/null
    fi
    rm -rf "$d"
  done
  return 0
}

# Saves a picture of the whole display as FILE.png (what a failed test showed). Read as one
# image of the root window: xwd composes the root from its windows one by one and leaves
# Wine's dialog boxes black, although the screen shows them.
vesk_screen_shot() {
  [ -n "${DISPLAY:-}" ] || return 0
  /usr/bin/import -display "$DISPLAY" -window root "png:$1" 2>/dev/null || rm -f "$1"
}

# Saves the stack of every thread of every Windows process of the isolated prefix as FILE:
# where a hung or failed test's programs stood. Bounded, as a debugger may fail to attach.
# PROGRAMS (image names, separated by spaces) are the programs under test: the client and the
# lobby stand-in unless named.
vesk_backtraces() {
  [ -n "${VESK_ISOLATED:-}" ] || return 0
  local out=$1 programs=${2:-Vesk.exe lobby.exe} list pid cmds
  : >"$out"
  # The programs under test first, every thread of each (the debugger walks all processes in
  # the order of their ids, and on a loaded machine its time ran out before it reached them).
  # Generous time-outs: a debugger ended while it is attached takes its process with it, and
  # the stacks of a test that still passes are taken from its running client.
  list=$(timeout -k 5 45 "$WINE" winedbg --command "info thread" 2>/dev/null </dev/null | tr -d '\r') || true
  for pid in $(awk -v names="$programs" 'BEGIN {split(names, n, " "); for (i in n) want[n[i]] = 1} /^[0-9a-f]+ / && ($2 in want) {print $1}' <<<"$list"); do
    cmds=$(mktemp "${TMPDIR:-/tmp}/vesk-bt.XXXXXX")
    awk -v p="$pid" '/^[0-9a-f]+ / {on = ($1 == p)} on && /^\t/ {print "bt 0x" $1}' <<<"$list" >"$cmds"
    echo "==== $(awk -v p="$pid" '$1 == p {print $2}' <<<"$list") (process $pid)" >>"$out"
    timeout -k 5 45 "$WINE" winedbg --file "$(vesk_winpath "$cmds")" "0x$pid" >>"$out" 2>&1 </dev/null || true
    rm -f "$cmds"
  done
  echo "==== every process" >>"$out"
  timeout -k 5 60 "$WINE" winedbg --command "bt all" >>"$out" 2>&1 </dev/null || true
}

# The Windows path of a Linux path: every prefix maps drive Z: to the root, so this is what
# winepath -w answers, without starting a Windows program.
vesk_winpath() {
  local p=$1
  # A plain absolute path (no ".", ".." or doubled slashes) is already what realpath would give
  # Wine (it follows links itself): no process for the many paths the tests name.
  if [[ $p != /* || $p == *//* || $p == */./* || $p == */../* || $p == */. || $p == */.. || $p == ?*/ ]]; then
    p=$(realpath -m -- "$p")
  fi
  printf 'Z:%s\n' "${p//\//\\}"
}
export -f vesk_winpath

# Registers the in-process controls of each DLL in the prefix (the chat, avatar and
# advertisement controls of QKChatEx.dll, the web-browser stand-in), so that the client creates
# them by class identifier. One registering process for all of them.
vesk_register_controls() {
  [ $# -gt 0 ] || { echo "usage: vesk_register_controls DLL..." >&2; return 1; }
  local paths=() dll out i
  for dll in "$@"; do paths+=("$(vesk_winpath "$dll")"); done
  # Tried twice: what a failed try printed is shown, so a failure on a busy machine says why.
  for i in 1 2; do
    out=$(vesk_wine_tool regsvr32 /s "${paths[@]}" 2>&1 </dev/null) && return 0
    echo "harness: registering the controls in $* failed (try $i):" >&2
    printf '%s\n' "$out" | tail -5 >&2
  done
  echo "harness: cannot register the controls in $*" >&2
  return 1
}
export -f vesk_register_controls
