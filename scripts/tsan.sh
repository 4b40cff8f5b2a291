#!/usr/bin/env bash
# tsan.sh [build-dir]: builds the engine, render core and MIDI tests with ThreadSanitizer
# and runs them; any race report fails the run. Not part of the main test job:
# ThreadSanitizer needs a build of its own and a run takes a few minutes.
# The thread stress tests (ThreadStress.*) are the ones that matter here; they
# render on one thread while others press keys, load patches and chunks,
# automate parameters, change the block size and panic; the render gate's
# tests close it from other threads while one renders; the editor hand-over
# test sends from several threads while one takes.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build-tsan}"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVON_GUI=OFF -DTARVON_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
cmake --build "$dir" --parallel "$(nproc)" --target test_engine test_render test_midi test_editor_handover
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
"$dir/tests/test_engine" --gtest_brief=1
"$dir/tests/test_render" --gtest_brief=1
"$dir/tests/test_midi" --gtest_brief=1
"$dir/tests/test_editor_handover" --gtest_brief=1
