// Registers every window of the 24-line host with the hub: the console's, then each
// subsystem's, each from its own Register...Windows routine. A HostApp whose profile
// names no registry of its own gets these.
#pragma once

namespace vor {

struct Host;
class HostWindows;

void RegisterHostWindows(Host& host, HostWindows& windows);

}  // namespace vor
