// Registers the console's own tool windows with the hub: source editor, second console
// and the monitors. Every program built on the console starts its registry with these.
#pragma once

namespace vor {

struct Host;
class HostWindows;

void RegisterConsoleWindows(Host& host, HostWindows& windows);

}  // namespace vor
