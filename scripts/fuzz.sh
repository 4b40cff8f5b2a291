#!/usr/bin/env bash
# fuzz.sh <build-dir> <seconds-per-target>: runs every libFuzzer target of a
# -DTARVON_FUZZ=ON build for a bounded time, starting from the seed inputs in
# fuzz/corpus/<target>/. Fails on the first target that finds a crash, a leak
# or a timeout; the input that did it is left in <build-dir>/fuzz-artifacts/
# (copy it into fuzz/regressions/<target>/ so the test suite keeps it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
list="$build/fuzz-targets.txt"
[ -f "$list" ] || { echo "no fuzz targets in $build (configure with -DTARVON_FUZZ=ON)"; exit 1; }

artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
status=0
for target in $(tr ';' ' ' < "$list"); do
  bin="$build/fuzz/$target"
  [ -x "$bin" ] || { echo "missing $bin"; status=1; continue; }
  work="$build/fuzz-corpus/$target"
  mkdir -p "$work"
  seeds=()
  for d in "$root/fuzz/corpus/$target" "$root/fuzz/regressions/$target"; do
    [ -d "$d" ] && seeds+=("$d")
  done
  echo "== $target (${seconds}s)"
  if ! ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$artifacts/$target-" -print_final_stats=0 "$work" "${seeds[@]}" \
      > "$build/fuzz-$target.log" 2>&1; then
    echo "FAILED: $target (log: $build/fuzz-$target.log)"
    tail -n 40 "$build/fuzz-$target.log"
    status=1
  fi
done
exit $status
