#!/usr/bin/env bash
# tsan.sh [build-dir]: builds the engine, render core, MIDI and editor tests with
# ThreadSanitizer and runs them; any race report fails the run. The thread
# stress tests are the ones that matter here: the engine's (ThreadStress.*)
# render on one thread while others press keys, load patches and chunks,
# automate parameters, change the block size and panic; the editor's
# (RenderingWhileEditing.*) render with MIDI while the editor edits the live
# pattern, the cords and the states, loads patches and finishes its
# dialogs' commands; the editor hand-over test sends from several threads
# while one takes. The editor's event, menu and dialog tests run whole, so
# every path they drive is looked at with the render thread's reads.
# The editor tests draw off-screen and need no display. Of the window tests,
# the host threads' (two threads opening editors and asking for them in ids
# that are no windows while the host's main thread makes failing requests of
# its own) run too, on an X server they start themselves, and so do two
# plug-in files' editors on two threads, with every change of the process's
# X handlers held open while the other thread's requests fail (there alone,
# cairo's pools and fontconfig's caches, which hand objects between threads
# unseen by ThreadSanitizer, are let pass:
# tests/platform/x11/drawing-libraries.tsan.supp); editors whose
# connection breaks while the host calls them on two threads (the close and
# a reopen on another thread than the one that met the break, two hundred
# times over) run too, and so do the host's handler orders (editors of one
# file or two on two threads, a trap ended on one thread while the other
# waits); at their end the tests' host breaks its own Xlib
# connection, and libX11's release of that display's lock is let pass there
# (tests/platform/x11/libx11-host-broken-display.tsan.supp). In all of them
# libXau's static buffer for the authority file's name, written by
# connections opening on two threads, is let pass
# (tests/platform/x11/libxau-file-name.tsan.supp). A host's second thread
# calling the editor while the first is inside one of its calls runs too:
# the gate's own cases (test_vst, run whole), and the window cases of the
# test plug-in and of both files with the panel (the instance closed inside
# a callback, the editor closed and opened over and over during a drag,
# calls while the menu is open), with the drawing libraries' and libXau's
# suppressions above. The other window tests stay out.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build-tsan}"
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVON_BENCH=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread >/dev/null
tests=(test_engine test_render test_midi test_editor_handover test_editor_events test_editor_menus test_editor_dialogs
  test_vst)
cmake --build "$dir" --parallel "$(nproc)" --target "${tests[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
for t in "${tests[@]}"; do
  echo "== $t under ThreadSanitizer"
  "$dir/tests/$t" --gtest_brief=1
done
cmake --build "$dir" --parallel "$(nproc)" --target test_x11 tarvon_test_editor_plugin tarvon_test_editor_plugin2
# libXau's one buffer for the authority file's name, which connections made
# on two threads at once both write: let pass in every window test here.
xau="$root/tests/platform/x11/libxau-file-name.tsan.supp"
both="$dir/x11-drawing-libraries-and-libxau.supp"
cat "$root/tests/platform/x11/drawing-libraries.tsan.supp" "$xau" > "$both"
echo "== test_x11 (the host threads) under ThreadSanitizer"
TSAN_OPTIONS="$TSAN_OPTIONS suppressions=$xau" \
  "$dir/tests/test_x11" --gtest_brief=1 --gtest_filter='EditorThreads.*'
echo "== test_x11 (two files' editors on two threads) under ThreadSanitizer"
TSAN_OPTIONS="$TSAN_OPTIONS suppressions=$both" \
  "$dir/tests/test_x11" --gtest_brief=1 --gtest_filter='TwoFilesOnTwoThreads.*'
echo "== test_x11 (a second host thread calling while the first is inside the editor) under ThreadSanitizer"
TSAN_OPTIONS="$TSAN_OPTIONS suppressions=$both" \
  "$dir/tests/test_x11" --gtest_brief=1 --gtest_filter='TwoThreadHostCalls*'
cmake --build "$dir" --parallel "$(nproc)" --target test_editor_window
echo "== test_editor_window (a second host thread calling while the first is inside the panel) under ThreadSanitizer"
TSAN_OPTIONS="$TSAN_OPTIONS suppressions=$both" \
  "$dir/tests/test_editor_window" --gtest_brief=1 \
  --gtest_filter='Panel/CloseInsidePanelCallback.*:Panel/ReopenWhilePanelDrags.*:Panel/CallWhilePatchMenuIsOpen.*:Panel/RectangleWhilePanelOpens.*'
echo "== test_x11 (broken connections met on one thread, closed on another) under ThreadSanitizer"
hostBreak="$dir/x11-host-broken-display-and-libxau.supp"
cat "$root/tests/platform/x11/libx11-host-broken-display.tsan.supp" "$xau" > "$hostBreak"
TSAN_OPTIONS="$TSAN_OPTIONS suppressions=$hostBreak" \
  "$dir/tests/test_x11" --gtest_brief=1 --gtest_filter='HostThreads/*:BrokenEditorLeftovers.*'
echo "== test_x11 (the host's handler orders, editors on two threads among them) under ThreadSanitizer"
orders="$dir/x11-orders.supp"
cat "$root/tests/platform/x11/drawing-libraries.tsan.supp" "$hostBreak" > "$orders"
TSAN_OPTIONS="$TSAN_OPTIONS suppressions=$orders" \
  "$dir/tests/test_x11" --gtest_brief=1 --gtest_filter='HostHandlers/HostHandlerOrdersTest.*'
