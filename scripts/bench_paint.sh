#!/usr/bin/env bash
# Benchmark (not a test): the table's full paint under Wine (game/view/bench/TablePaintBench.cpp).
# Paints a full themed table PAINTS times in a Wine prefix, display and wineserver of its own and
# prints median, min and max per paint and each stage's share; the painted table is saved as
# build/win/game/view/table_paint.png.
# Usage: scripts/bench_paint.sh [PAINTS]   (default 200; needs build/win)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export VESK_BUILD=${VESK_BUILD:-$root/build}
dir=$VESK_BUILD/win/game/view
[ -f "$dir/game_view_paintbench.exe" ] || { echo "bench_paint: build the win tree first" >&2; exit 1; }
source "$root/scripts/wine-env.sh"
vesk_prefix_init
cd "$dir"
VESK_TEST_NAME=bench.paint "$root/scripts/winerun" ./game_view_paintbench.exe "${1:-200}"
