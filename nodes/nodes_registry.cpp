#include "nodes_registry.h"

#include "host_windows.h"

namespace vor {

void RegisterNodeWindows(Host&, HostWindows&) {}

}  // namespace vor
