// Every window a program can show, shown at once, and what an operator sees of them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "cad_toolbox_window.h"
#include "cad_window.h"
#include "host_windows.h"
#include "run_events.h"
#include "window_checks.h"

namespace vor::test {

// Each window of the registry (terminals and settings dialogs 0 and 1), and the drawing
// editor's tool box, which only its button shows.
inline void ShowEveryWindow(HostWindows& windows) {
  for (int id = int(WindowId::Console); id <= int(WindowId::HelpViewer); ++id) {
    windows.Show(WindowId(id), 0);
    if (WindowId(id) == WindowId::Terminal || WindowId(id) == WindowId::PortSettings)
      windows.Show(WindowId(id), 1);
  }
  auto* cad = dynamic_cast<CadWindow*>(windows.Existing(WindowId::DrawingEditor));
  if (cad && cad->ToolBox()) cad->ToolBox()->show();
  QApplication::processEvents();
}

// Every window shown: the shown-window checks find nothing amiss; a picture of each
// window is kept as PREFIX-PLATFORM-TITLE.png.
inline void ExpectEveryWindowRight(HostWindows& windows, const std::string& prefix) {
  ShowEveryWindow(windows);
  RunEventsFor(50);
  EXPECT_EQ(ShownWindowFaults(), std::vector<std::string>{}) << "every window shown";
  KeepShownWindows(prefix);
}

}  // namespace vor::test
