#!/usr/bin/env bash
# compare.sh <old-build-dir> <new-build-dir> [rounds]: runs the two builds'
# bench/bench_plugin one after the other, round by round (the machine's
# load then weighs on both alike), and prints each benchmark's median
# real-time factor for both and the ratio new / old.
set -euo pipefail
old="$1/bench/bench_plugin"
new="$2/bench/bench_plugin"
rounds="${3:-5}"
for b in "$old" "$new"; do
  [ -x "$b" ] || { echo "no benchmark at $b" >&2; exit 1; }
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for ((r = 1; r <= rounds; r++)); do
  for side in old new; do
    bin="$old"; [ "$side" = new ] && bin="$new"
    "$bin" --benchmark_min_time=1 --benchmark_format=csv 2>/dev/null |
      awk -F, -v side="$side" 'NR > 1 && $1 ~ /^"BM_/ {
          gsub(/"/, "", $1)
          for (i = 1; i <= NF; i++) if (h[i] == "realtime_x") print side, $1, $i
        }
        NR == 1 { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); h[i] = $i } }' >> "$out/all"
  done
done
printf "%-24s %15s %15s %8s\n" benchmark "old x rt" "new x rt" ratio
awk -f "$(dirname "$0")/medians.awk" "$out/all"
