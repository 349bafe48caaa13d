// Every window a program can show, shown at once.
#pragma once

#include <QApplication>

#include "cad_toolbox_window.h"
#include "cad_window.h"
#include "host_windows.h"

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

}  // namespace vor::test
