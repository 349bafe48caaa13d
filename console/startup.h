// Start-up and shut-down of the 24-line host.
#pragma once

#include <string>
#include <string_view>

namespace vor {

struct Host;

void StartUp(Host& host);
// The part of start-up both hosts share: the banner and program folder noted, the
// QBasic bridge files reset, the ramdisk list read, the source editor and joystick
// monitor shown and the console screen's title.
void AnnounceStartUp(Host& host);
// The ramdisk list's items, each followed by CR LF: items are separated by commas or
// line ends, leading blanks skipped, an item in double quotes without its quotes.
std::string RamdiskListText(std::string_view bytes);
// Tells lines 1 and 2 the host goes away, closes the MIDI output and ends the program.
void ShutdownAllNodes(Host& host);

}  // namespace vor
