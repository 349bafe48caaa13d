#include "graphics_registry.h"

#include "host_windows.h"

namespace vor {

void RegisterGraphicsWindows(Host&, HostWindows&) {}

}  // namespace vor
