// Start-up and shut-down of the 24-line host.
#pragma once

namespace vor {

struct Host;

void StartUp(Host& host);
// Tells lines 1 and 2 the host goes away, closes the MIDI output and ends the program.
void ShutdownAllNodes(Host& host);

}  // namespace vor
