#!/usr/bin/env bash
# Every window of each program, shown at once on a virtual display with a window manager
# and the X fonts: no control over another, every caption whole, every menu opening with
# Alt and its letter and giving the keys back after Escape (the programs' ShownWindows
# tests, run here on the screen instead of offscreen). A picture of each window is kept.
# Arguments: the test programs that hold those tests.
source "$(dirname "$0")/desktop_lib.sh"

own_desktop
for tests in "$@"; do
  QT_QPA_PLATFORM=xcb "$tests" --gtest_filter='ShownWindows.*' >"$work/layout.log" 2>&1 || {
    grep -v "^\[ *\(RUN\|OK\) " "$work/layout.log" | tail -n 40 >&2
    fault "$(basename "$tests"): its windows are not all laid out and keyed on the screen"
  }
done
screenshot layout.png
pass
