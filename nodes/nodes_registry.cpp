#include "nodes_registry.h"

#include "caller_windows.h"
#include "host_windows.h"

namespace vor {

void RegisterNodeWindows(Host& host, HostWindows& windows) {
  RegisterCallerWindows(host, windows);
}

}  // namespace vor
