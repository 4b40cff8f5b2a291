#!/usr/bin/env bash
# tsan.sh [build-dir]: builds with ThreadSanitizer the test programs whose
# code runs on more than one thread (the engine rendering while others edit
# it, the editor beside a rendering thread, a host's threads calling the
# editor's window) and runs them, as the table below lists them. A race
# report or a failed test fails a program. Every program runs whatever the
# others did; the end names each one that failed or did not run (its build
# failed), and then the exit status is non-zero. The window tests among
# them start X servers of their own; the other window tests stay out.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# One row a run: test program | its gtest filter (empty: all its tests) |
# the suppression files it runs with (tests/platform/x11/<name>.tsan.supp;
# each file says what it lets pass and why) | what the run looks at.
tsan_programs=(
  "test_engine | | | the engine rendering while threads press keys, load patches and chunks, automate, resize and panic"
  "test_render | | | the render core"
  "test_midi | | | MIDI input"
  "test_editor_handover | | | the editor's hand-over, sent to from several threads while one takes"
  "test_editor_events | | | the editor's events, sockets and cords with a rendering thread"
  "test_editor_menus | | | the editor's menus with a rendering thread"
  "test_editor_dialogs | | | the editor's dialogs and their commands with a rendering thread"
  "test_vst | | | the host call gate's own cases"
  "test_x11 | EditorThreads.* | libxau-file-name | the host threads"
  "test_x11 | TwoFilesOnTwoThreads.* | drawing-libraries libxau-file-name | two files' editors on two threads"
  "test_x11 | TwoThreadHostCalls* | drawing-libraries libxau-file-name | a second host thread calling while the first is inside the editor"
  "test_editor_window | Panel/CloseInsidePanelCallback.*:Panel/ReopenWhilePanelDrags.*:Panel/CallWhilePatchMenuIsOpen.*:Panel/RectangleWhilePanelOpens.* | drawing-libraries libxau-file-name | a second host thread calling while the first is inside the panel"
  "test_x11 | HostThreads/*:BrokenEditorLeftovers.* | libx11-host-broken-display libxau-file-name | broken connections met on one thread, closed on another"
  "test_x11 | HostHandlers/HostHandlerOrdersTest.* | drawing-libraries libx11-host-broken-display libxau-file-name | the host's handler orders, editors on two threads among them"
)
# What a program loads at run time, built with it.
declare -A tsan_needs=([test_x11]="tarvon_test_editor_plugin tarvon_test_editor_plugin2")
tsan_suppressions="$root/tests/platform/x11"
declare -A tsan_unbuilt=()   # programs whose build failed: not run

# tsan_row <row>: splits a row of the table into program, filter, supps, about.
tsan_row() {
  local f v
  IFS='|' read -r program filter supps about <<<"$1"
  for f in program filter supps about; do
    v="${!f}"
    v="${v#"${v%%[![:space:]]*}"}"
    v="${v%"${v##*[![:space:]]}"}"
    printf -v "$f" '%s' "$v"
  done
}

# tsan_build <build-dir>: configures and builds every program of the table;
# those that fail to build go into tsan_unbuilt.
tsan_build() {
  local dir="$1" row program filter supps about targets=() t
  for row in "${tsan_programs[@]}"; do
    tsan_row "$row"
    [[ " ${targets[*]} " == *" $program "* ]] || targets+=("$program")
  done
  if ! cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVON_BENCH=OFF \
    -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null; then
    for t in "${targets[@]}"; do tsan_unbuilt[$t]=1; done
    return
  fi
  local all=()
  for t in "${targets[@]}"; do all+=("$t" ${tsan_needs[$t]:-}); done
  cmake --build "$dir" --parallel "$(nproc)" --target "${all[@]}" -- -k 0 && return
  # Which ones failed: each is built again alone (at once where it did build).
  for t in "${targets[@]}"; do
    cmake --build "$dir" --parallel "$(nproc)" --target "$t" ${tsan_needs[$t]:-} >/dev/null 2>&1 || tsan_unbuilt[$t]=1
  done
}

# tsan_run <build-dir>: runs every row of the table, its program from
# <build-dir>/tests/; names each that failed or did not run at the end, and
# returns non-zero when any did.
tsan_run() {
  local dir="$1" row program filter supps about name s options log rc
  local passed=() failed=() notRun=()
  export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
  log="$dir/tsan-program.log"
  for row in "${tsan_programs[@]}"; do
    tsan_row "$row"
    name="$program${filter:+ [$filter]}"
    echo "== $program ($about) under ThreadSanitizer"
    if [ -n "${tsan_unbuilt[$program]:-}" ] || [ ! -x "$dir/tests/$program" ]; then
      echo "not run: it was not built"
      notRun+=("$name")
      continue
    fi
    options="$TSAN_OPTIONS"
    if [ -n "$supps" ]; then
      local file="$dir/tsan-${supps// /+}.supp"
      : >"$file"
      for s in $supps; do cat "$tsan_suppressions/$s.tsan.supp" >>"$file"; done
      options="$options suppressions=$file"
    fi
    rc=0
    TSAN_OPTIONS="$options" "$dir/tests/$program" --gtest_brief=1 ${filter:+"--gtest_filter=$filter"} 2>&1 |
      tee "$log" || rc=$?
    if [ "$rc" -eq 0 ]; then
      passed+=("$name")
    else
      # The failed tests by name; a race report halts a program before
      # gtest names one.
      local tests
      tests="$(sed -nE 's/^\[  FAILED  \] ([^ ]+)( \(.*\))?$/\1/p' "$log" | sort -u | paste -sd ' ' -)"
      failed+=("$name (exit status $rc${tests:+: $tests})")
    fi
  done
  echo "== ThreadSanitizer: ${#tsan_programs[@]} runs, ${#passed[@]} passed, ${#failed[@]} failed, ${#notRun[@]} not run"
  for name in ${failed[@]+"${failed[@]}"}; do echo "tsan failed: $name"; done
  for name in ${notRun[@]+"${notRun[@]}"}; do echo "tsan not run: $name"; done
  [ "${#failed[@]}" -eq 0 ] && [ "${#notRun[@]}" -eq 0 ]
}

# Sourced (by the script's own test), it only defines the above.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  dir="${1:-$root/build-tsan}"
  tsan_build "$dir"
  tsan_run "$dir"
fi
