// Registers the windows of the serial nodes with the host.
#pragma once

namespace vor {

struct Host;
class HostWindows;

void RegisterNodeWindows(Host& host, HostWindows& windows);
// What every build with serial lines has: the port pool and its output hooks, the chat
// window and the caller's windows (no terminals, dialogs or node list).
void RegisterSharedNodeWindows(Host& host, HostWindows& windows);

}  // namespace vor
