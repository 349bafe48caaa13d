#include "nodes_registry.h"

#include "host_windows.h"
#include "listener_window.h"

namespace vor {

void RegisterNodeWindows(Host& host, HostWindows& windows) {
  windows.Register(WindowId::Listener, [&host](int) -> QWidget* { return new ListenerWindow(host); });
}

}  // namespace vor
