#!/usr/bin/env bash
# Sets up what is missing, builds and runs the whole test suite:
#   1. the normal build with warnings as errors (build-test/), all tests (GUI tests under Xvfb);
#   2. the Release build (-O3, what packagers and most users build; build-release/), all tests;
#   3. the normal build's tests under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/);
#   4. the engine, MIDI and editor tests and a host's threads under ThreadSanitizer (scripts/tsan.sh, build-tsan/);
#   5. the fuzz targets, each for a short bounded time (clang, libFuzzer; build-fuzz/).
# Every build has a folder of its own, and build/ is left alone: it is what
# scripts/main.sh built and installed (Release without warnings as errors,
# only the plug-ins, the host and the data), and the README's commands use
# it. Building the tests there would change its configuration and so
# rebuild, and then no longer match, the files installed in ~/.vst/.
# Every step runs even when an earlier one failed; the end lists each step
# (passed, or failed with the failing tests' names) and the total line
# "Tests: N passed, M failed", and the exit status is non-zero when any
# step failed.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
if ! bash scripts/setup.sh; then
  echo "set-up: failed"
  echo "Tests: 0 passed, 1 failed"
  exit 1
fi

export TARVON_TEST_TMP="$(mktemp -d)"
jobs="$(nproc)"

passed=0
failed=0
status=0
steps=()   # one line per step for the closing report

# record <step> <exit status> [what failed]
record() {
  if [ "$2" -eq 0 ]; then
    steps+=("$1: passed")
  else
    steps+=("$1: failed${3:+: $3}")
    status=1
  fi
}

# The names of the tests ctest lists as failed, on one line.
ctest_failures() {
  sed -n '/The following tests FAILED:/,$p' "$1" | sed -nE 's/^[[:space:]]*[0-9]+ - (.*) \([^)]*\)[[:space:]]*$/\1/p' |
    paste -sd ' ' -
}

# run_ctest <step> <build-dir>; adds to the passed/failed totals
run_ctest() {
  local log="$TARVON_TEST_TMP/ctest-$(basename "$2").log" rc=0
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$2" --output-on-failure -j "$jobs" --timeout 300 \
      2>&1 | tee "$log" || rc=$?
  else
    ctest --test-dir "$2" --output-on-failure -j "$jobs" --timeout 300 -LE x11 2>&1 | tee "$log" || rc=$?
  fi
  local summary total bad
  summary="$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)"
  total="$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")"
  bad="$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$summary")"
  if [ -z "$summary" ]; then
    failed=$((failed + 1))
    record "$1" 1 "no test summary from $2"
  else
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    record "$1" "$rc" "$(ctest_failures "$log")"
  fi
}

# tests_after <build status> <step> <build-dir>: the tests of a build that
# failed cannot run, and count as one failure.
tests_after() {
  if [ "$1" -ne 0 ]; then
    failed=$((failed + 1))
    record "$2" 1 "not run, the build failed"
  else
    run_ctest "$2" "$3"
  fi
}

# build_step <step> <build-dir> <cmake options...>; its status in $built
build_step() {
  local name="$1"
  shift
  built=0
  bash scripts/build.sh "$@" || built=$?
  record "$name" "$built"
}

report() {
  echo "== summary"
  for line in "${steps[@]}"; do echo "$line"; done
  echo "Tests: $passed passed, $failed failed"
}
trap 'report; rm -rf "$TARVON_TEST_TMP"' EXIT

echo "== build (warnings as errors)"
build_step "build (warnings as errors)" build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVON_WERROR=ON
echo "== tests"
tests_after "$built" "tests" build-test

echo "== Release build (-O3)"
# The benchmarks are built once, above.
build_step "Release build (-O3)" build-release -DCMAKE_BUILD_TYPE=Release -DTARVON_WERROR=ON -DTARVON_BENCH=OFF
echo "== tests of the Release build"
tests_after "$built" "tests of the Release build" build-release

echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer"
build_step "sanitizer build" build-asan -DCMAKE_BUILD_TYPE=Debug -DTARVON_WERROR=ON -DTARVON_SANITIZE=ON -DTARVON_BENCH=OFF
echo "== tests under sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  tests_after "$built" "tests under sanitizers" build-asan

echo "== ThreadSanitizer: the engine, MIDI and editor tests with a rendering thread, and a host's threads"
tsan_log="$TARVON_TEST_TMP/tsan.log"
tsan_rc=0
bash scripts/tsan.sh build-tsan 2>&1 | tee "$tsan_log" || tsan_rc=$?
for n in $(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\./\1/p' "$tsan_log"); do passed=$((passed + n)); done
if [ "$tsan_rc" -ne 0 ]; then
  # tsan.sh names each program that failed (with its failed tests, where
  # gtest named them before a race report halted it) and each it could not run.
  tsan_failures="$(sed -nE -e 's/^tsan failed: (.*)$/\1/p' -e 's/^tsan not run: (.*)$/\1 (not run)/p' "$tsan_log")"
  if [ -n "$tsan_failures" ]; then
    failed=$((failed + $(wc -l <<<"$tsan_failures")))
  else
    failed=$((failed + 1))
    tsan_failures="tsan.sh ended before naming its runs"
  fi
  record "ThreadSanitizer" "$tsan_rc" "$(paste -sd ';' - <<<"$tsan_failures" | sed 's/;/; /g')"
else
  record "ThreadSanitizer" 0
fi

if [ -d fuzz ]; then
  echo "== fuzz targets (bounded)"
  built=0
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTARVON_FUZZ=ON -DTARVON_BENCH=OFF -DTARVON_GUI=OFF >/dev/null || built=$?
  # Only the fuzz targets: the rest of the tree is already tested above.
  if [ "$built" -eq 0 ]; then
    cmake --build build-fuzz --parallel "$jobs" --target $(tr ';' ' ' < build-fuzz/fuzz-targets.txt) || built=$?
  fi
  record "fuzz build" "$built"
  if [ "$built" -ne 0 ]; then
    failed=$((failed + 1))
    record "fuzz targets" 1 "not run, the build failed"
  else
    fuzz_log="$TARVON_TEST_TMP/fuzz.log"
    fuzz_rc=0
    bash scripts/fuzz.sh build-fuzz 20 2>&1 | tee "$fuzz_log" || fuzz_rc=$?
    # Each target that found something counts as a failed test.
    fuzz_failures="$(sed -nE 's/^FAILED: ([^ ]+) .*/\1/p' "$fuzz_log" | paste -sd ' ' -)"
    if [ "$fuzz_rc" -ne 0 ]; then
      bad="$(wc -w <<<"$fuzz_failures")"
      failed=$((failed + (bad > 0 ? bad : 1)))
    fi
    record "fuzz targets" "$fuzz_rc" "$fuzz_failures"
  fi
fi

exit "$status"
