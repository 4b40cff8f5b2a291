#!/usr/bin/env bash
# compare_editor.sh <old-build-dir> <new-build-dir> [rounds [benchmark options]]: measures the
# editor of both builds' Tarvon2.so with the new build's bench/bench_editor,
# one file after the other, round by round (the machine's load then weighs
# on both alike), and prints each benchmark's median real time for both and
# the ratio new / old. Needs an X server ($DISPLAY, e.g. under xvfb-run).
# Half of a first paint's time here is the faulting-in of memory the C
# library gave back to the system at the last close, and how much it gives
# back turns on where small long-lived blocks happen to lie: to compare two
# builds' own work, keep it from giving memory back in both, e.g. with
# GLIBC_TUNABLES=glibc.malloc.trim_threshold=268435456:glibc.malloc.mmap_threshold=33554432
set -euo pipefail
if [ -z "${DISPLAY:-}" ]; then
  echo "compare_editor.sh: the editor benchmark needs an X display: set DISPLAY, or run it under xvfb-run" >&2
  exit 1
fi
old="$1"
new="$2"
rounds="${3:-10}"
shift $(($# < 3 ? $# : 3))
BENCH_ARGS=("$@")   # more options for the benchmark, e.g. --benchmark_filter=Repaint
bench="$new/bench/bench_editor"
[ -x "$bench" ] || { echo "no benchmark at $bench" >&2; exit 1; }
for b in "$old" "$new"; do
  [ -f "$b/plugins/Tarvon2.so" ] || { echo "no plug-in at $b/plugins/Tarvon2.so" >&2; exit 1; }
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cp -r "$new/data" "$out/data"   # the editor writes its settings on close
for ((r = 1; r <= rounds; r++)); do
  for side in old new; do
    dir="$old"; [ "$side" = new ] && dir="$new"
    TARVON_DATA_DIR="$out/data" TARVON_BENCH_PLUGIN="$dir/plugins/Tarvon2.so" \
      "$bench" --benchmark_min_time=0.5 --benchmark_format=csv "${BENCH_ARGS[@]}" 2>/dev/null |
      awk -F, -v side="$side" 'NR > 1 && $1 ~ /^"BM_/ {
          gsub(/"/, "", $1)
          for (i = 1; i <= NF; i++) if (h[i] == "error_occurred" && $i == "true") next
          for (i = 1; i <= NF; i++) if (h[i] == "real_time") t = $i
          for (i = 1; i <= NF; i++) if (h[i] == "time_unit") { u = $i; gsub(/"/, "", u) }
          print side, $1, t, u
        }
        NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); h[i] = $i } }' >> "$out/all"
  done
done
if [ ! -s "$out/all" ]; then
  echo "compare_editor.sh: the editor benchmark measured nothing: no panel showed on the X display $DISPLAY" >&2
  exit 1
fi
printf "%-24s %15s %15s %8s\n" benchmark "old" "new" ratio
awk -v digits=3 -f "$(dirname "$0")/medians.awk" "$out/all"
