#!/usr/bin/env bash
# Sets up what is missing, builds and runs the whole test suite:
#   1. the normal build with warnings as errors, all tests (GUI tests under Xvfb);
#   2. the Release build (-O3, what packagers and most users build), all tests;
#   3. the normal build's tests under AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. the engine, MIDI and editor tests under ThreadSanitizer (scripts/tsan.sh);
#   5. the fuzz targets, each for a short bounded time (clang, libFuzzer).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
bash scripts/setup.sh

export TARVON_TEST_TMP="$(mktemp -d)"
jobs="$(nproc)"

passed=0
failed=0
run_ctest() {   # run_ctest <build-dir>; adds to the passed/failed totals
  local log="$TARVON_TEST_TMP/ctest-$(basename "$1").log" rc=0
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 300 \
      2>&1 | tee "$log" || rc=$?
  else
    ctest --test-dir "$1" --output-on-failure -j "$jobs" --timeout 300 -LE x11 2>&1 | tee "$log" || rc=$?
  fi
  local summary total bad
  summary="$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)"
  total="$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")"
  bad="$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$summary")"
  if [ -z "$summary" ]; then
    echo "no test summary from $1"
    failed=$((failed + 1))
  else
    passed=$((passed + total - bad))
    failed=$((failed + bad))
  fi
  return $rc
}
report() { echo "Tests: $passed passed, $failed failed"; }
trap 'report; rm -rf "$TARVON_TEST_TMP"' EXIT

echo "== build (warnings as errors)"
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVON_WERROR=ON
echo "== tests"
run_ctest build

echo "== Release build (-O3)"
# The benchmarks are built once, above.
bash scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DTARVON_WERROR=ON -DTARVON_BENCH=OFF
echo "== tests of the Release build"
run_ctest build-release

echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer"
bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DTARVON_WERROR=ON -DTARVON_SANITIZE=ON -DTARVON_BENCH=OFF
echo "== tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_ctest build-asan

echo "== ThreadSanitizer: the engine, MIDI and editor tests with a rendering thread"
tsan_log="$TARVON_TEST_TMP/tsan.log"
tsan_rc=0
bash scripts/tsan.sh build-tsan 2>&1 | tee "$tsan_log" || tsan_rc=$?
for n in $(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\./\1/p' "$tsan_log"); do passed=$((passed + n)); done
if [ "$tsan_rc" -ne 0 ]; then
  failed=$((failed + 1))
  exit "$tsan_rc"
fi

if [ -d fuzz ]; then
  echo "== fuzz targets (bounded)"
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTARVON_FUZZ=ON -DTARVON_BENCH=OFF -DTARVON_GUI=OFF >/dev/null
  # Only the fuzz targets: the rest of the tree is already tested above.
  cmake --build build-fuzz --parallel "$jobs" --target $(tr ';' ' ' < build-fuzz/fuzz-targets.txt)
  bash scripts/fuzz.sh build-fuzz 20
fi
