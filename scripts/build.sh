#!/usr/bin/env bash
# Configures and builds the build trees named on the command line (default: native bench win).
# The native tree is built with clang and also holds the fuzz targets (compiled once for the
# unit tests, the corpus replays and the timed fuzz runs); "fuzz" names it too.
# Usage: build.sh [--configure] [TREE...]   or   build.sh TREE TARGET...
#   --configure only configures; with one tree, the words after it are targets to build
#   (tools/NAME/all: a tool folder).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VESK_BUILD:-$root/build}
jobs=${VESK_JOBS:-$(nproc)}
configure_only=0
if [ "${1:-}" = --configure ]; then
  configure_only=1
  shift
fi
trees=()
targets=()
for t in "$@"; do
  [ "$t" = fuzz ] && t=native
  case $t in
    native | bench | win) [[ " ${trees[*]} " == *" $t "* ]] || trees+=("$t") ;;
    *) targets+=("$t") ;;
  esac
done
if [ ${#targets[@]} -gt 0 ] && [ ${#trees[@]} -ne 1 ]; then
  echo "build: targets (${targets[*]}) go with one tree" >&2
  exit 2
fi
[ ${#trees[@]} -gt 0 ] || trees=(native bench win)

# Work trees of one machine share compiled objects through ccache: paths below the
# tree's root are hashed relative to it, so another clone or work tree hits the cache.
# The Windows tree compiles against a precompiled afxwin.h: ccache caches those
# compiles only when told that the header's macros and times may be trusted.
# The compile folder is left out of the hash too (ccache hashes it by default when objects
# carry debug information), or no other clone would ever hit.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
# The precompiled header's checksum is written beside it (scripts/pch-sum): ccache hashes that
# small file, not the 100 MB header, for each object that includes it.
export CCACHE_PCH_EXTSUM=${CCACHE_PCH_EXTSUM:-1}
# Every object hashes the headers it includes, and a Windows object includes hundreds of the
# cross compiler's: their hashes are kept by file identity and time, not read again for each
# object (ccache's own CPU time for the Windows tree's cached build was halved).
export CCACHE_INODECACHE=${CCACHE_INODECACHE:-1}
# A miss compiles at once, its key then taken from the dependency file the compiler writes
# (-MD): otherwise ccache first runs the preprocessor over the whole unit to look for a match,
# and the Windows headers make that a quarter of a Windows object's compile (a cold build of
# the three trees spent 430 CPU-s preprocessing for nothing). Hits are found as before.
export CCACHE_DEPEND=${CCACHE_DEPEND:-1}

# The Linux trees link with lld: their hundreds of test programs (with the sanitizers' runtime)
# link in about half the time of the default linker.
lld=()
if command -v ld.lld >/dev/null; then
  lld=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
    -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)
fi

configure() {
  local tree=$1 dir=$build/$1
  local args=(-S "$root" -B "$dir" -G Ninja -DVESK_TREE="$tree")
  if command -v ccache >/dev/null; then
    args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  case $tree in
    native) args+=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${lld[@]}") ;;
    bench)  args+=(-DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release "${lld[@]}") ;;
    win)    args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
                   -DVESK_JSONCPP="$build/thirdparty/jsoncpp/install") ;;
    *) echo "build: unknown tree $tree" >&2; exit 2 ;;
  esac
  # A native tree configured with gcc before it held the fuzz targets is configured afresh.
  if [ "$tree" = native ] && [ -f "$dir/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  if [ ! -f "$dir/build.ninja" ]; then
    cmake "${args[@]}" >/dev/null
  fi
}

# The trees are configured side by side: each configuration runs its compiler checks one after
# another, on one core.
configuring=()
for t in "${trees[@]}"; do
  configure "$t" &
  configuring+=($!)
done
for i in "${!configuring[@]}"; do
  wait "${configuring[$i]}" || { echo "build: the ${trees[$i]} tree could not be configured" >&2; exit 1; }
done
[ "$configure_only" -eq 0 ] || exit 0
for t in "${trees[@]}"; do
  echo "build: $t ${targets[*]}"
  cmake --build "$build/$t" -j "$jobs" ${targets[@]:+--target "${targets[@]}"}
done
