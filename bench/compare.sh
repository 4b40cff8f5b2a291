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
printf "%-24s %12s %12s %8s\n" benchmark "old x rt" "new x rt" ratio
awk '
  { v[$1 " " $2] = v[$1 " " $2] " " $3; names[$2] = 1 }
  function median(list,   a, n, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    for (b in names) {
      o = median(v["old " b]); n = median(v["new " b])
      printf "%-24s %12.1f %12.1f %7.2fx\n", b, o, n, n / o
    }
  }' "$out/all" | sort
