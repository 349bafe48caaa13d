// Registers every window of the 24-line host with the hub. Each subsystem adds its
// windows in its own Register...Windows routine, called from here.
#pragma once

namespace vor {

struct Host;
class HostWindows;

void RegisterHostWindows(Host& host, HostWindows& windows);
// The console's own tool windows: source editor, second console and the monitors.
void RegisterConsoleWindows(Host& host, HostWindows& windows);

}  // namespace vor
