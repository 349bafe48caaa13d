/*
 * Passes the host and its hub to the node windows' registration.
 */
#include "host_registry.h"

#include "host_windows.h"
#include "nodes_registry.h"

namespace vor {

void RegisterHostWindows(Host& host, HostWindows& windows) {
  RegisterNodeWindows(host, windows);
}

}  // namespace vor
