// Joins the windows of the serial nodes to the host.
#include "nodes_registry.h"

#include "host.h"
#include "host_windows.h"
#include "terminal_window.h"

namespace vor {

void RegisterNodeWindows(Host& host, HostWindows& windows) {
  windows.Register(WindowId::Terminal, [&host, &windows](int n) -> QWidget* {
    if (n < 0 || n >= kTerminalCount) return nullptr;
    return new TerminalWindow(host, windows, n);
  });
  windows.hooks.portMenuChanged = [&windows] {
    if (auto* main = qobject_cast<TerminalWindow*>(windows.Existing(WindowId::Terminal, 0)))
      main->ApplyEntryEnables();
  };
}

}  // namespace vor
