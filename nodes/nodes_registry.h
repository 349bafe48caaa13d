// Registers the windows of the serial nodes with the host.
#pragma once

namespace vor {

struct Host;
class HostWindows;

void RegisterNodeWindows(Host& host, HostWindows& windows);

}  // namespace vor
