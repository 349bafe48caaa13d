/*
 * Calls the four registration routines in turn, console first, handing each the same host and the
 * same windows.
 */
#include "host_registry.h"

#include "console_registry.h"
#include "graphics_registry.h"
#include "media_registry.h"
#include "nodes_registry.h"

namespace vor {

void RegisterHostWindows(Host& host, HostWindows& windows) {
  RegisterConsoleWindows(host, windows);
  RegisterNodeWindows(host, windows);
  RegisterGraphicsWindows(host, windows);
  RegisterMediaWindows(host, windows);
}

}  // namespace vor
