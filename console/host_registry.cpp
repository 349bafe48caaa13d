#include "host_registry.h"

#include "host_windows.h"

namespace vor {

void RegisterHostWindows(Host&, HostWindows&) {}

}  // namespace vor
