#!/usr/bin/env bash
# scripts/tsan.sh's runner over a table of fake programs: one passes, one
# fails a test, one halts as a race report does, one was never built, one
# is missing; every run of the table happens whatever the earlier ones did,
# each failed or unrun program is named, and the status is non-zero. Then
# a table of passing programs passes, and the real table's suppression
# files all exist.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/tsan.sh"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The real table first: a suppression file it names that is not there would
# leave a program's known races unsuppressed.
for row in "${tsan_programs[@]}"; do
  tsan_row "$row"
  for s in $supps; do
    [ -f "$tsan_suppressions/$s.tsan.supp" ] || fail "$program: no suppression file $s.tsan.supp"
  done
done

mkdir -p "$work/build/tests" "$work/supp"
ran="$work/ran"
fake() {   # fake <name> <body>: a program that notes its run, then does <body>
  printf '#!/usr/bin/env bash\necho "$(basename "$0") $*" >>"%s"\n%s\n' "$ran" "$2" >"$work/build/tests/$1"
  chmod +x "$work/build/tests/$1"
}
fake fake_pass 'echo "[  PASSED  ] 1 test."'
fake fake_fail 'echo "[  FAILED  ] Fake.Breaks (1 ms)"; echo "[  FAILED  ] Fake.Breaks"; exit 1'
fake fake_race 'echo "WARNING: ThreadSanitizer: data race"; exit 66'
fake fake_unbuilt 'exit 0'
fake fake_options 'echo "$TSAN_OPTIONS" >"'"$work"'/options"'
echo "race:one" >"$work/supp/one.tsan.supp"
echo "race:two" >"$work/supp/two.tsan.supp"

tsan_suppressions="$work/supp"
tsan_unbuilt=([fake_unbuilt]=1)
tsan_programs=(
  "fake_pass | | | first"
  "fake_fail | Fake.* | | failing"
  "fake_race | | | racing"
  "fake_missing | | | missing"
  "fake_unbuilt | | | unbuilt"
  "fake_options | Opt.*:Other.* | one two | options"
  "fake_pass | Last.* | | last"
)
rc=0
tsan_run "$work/build" >"$work/out" 2>&1 || rc=$?
[ "$rc" -ne 0 ] || fail "a table with failures returned 0"
for about in first failing racing missing unbuilt options last; do
  grep -q "^== fake_[a-z]* ($about) under ThreadSanitizer$" "$work/out" || fail "no heading of the run '$about'"
done
expected_runs="fake_pass --gtest_brief=1
fake_fail --gtest_brief=1 --gtest_filter=Fake.*
fake_race --gtest_brief=1
fake_options --gtest_brief=1 --gtest_filter=Opt.*:Other.*
fake_pass --gtest_brief=1 --gtest_filter=Last.*"
[ "$(cat "$ran")" = "$expected_runs" ] || fail "the programs ran as: $(cat "$ran")"
expected_names="tsan failed: fake_fail [Fake.*] (exit status 1: Fake.Breaks)
tsan failed: fake_race (exit status 66)
tsan not run: fake_missing
tsan not run: fake_unbuilt"
[ "$(grep '^tsan ' "$work/out")" = "$expected_names" ] || fail "the runs named: $(grep '^tsan ' "$work/out")"
grep -q "^== ThreadSanitizer: 7 runs, 3 passed, 2 failed, 2 not run$" "$work/out" || fail "no count of the runs"
options="$(cat "$work/options")"
[[ "$options" == "halt_on_error=1 second_deadlock_stack=1 suppressions="* ]] || fail "TSAN_OPTIONS were: $options"
supp="${options##*suppressions=}"
[ "$(cat "$supp" 2>/dev/null)" = "race:one
race:two" ] || fail "the suppressions given were: $(cat "$supp" 2>/dev/null)"

tsan_unbuilt=()
tsan_programs=("fake_pass | | | first" "fake_options | | one | options")
rc=0
tsan_run "$work/build" >"$work/out" 2>&1 || rc=$?
[ "$rc" -eq 0 ] || fail "a table of passing programs returned $rc"
! grep -q '^tsan ' "$work/out" || fail "a passing table named: $(grep '^tsan ' "$work/out")"

if [ "$failures" -ne 0 ]; then
  echo "--- the last run's output:"
  cat "$work/out"
  exit 1
fi
echo "tsan.sh's runner: every run happens and each failure is named"
