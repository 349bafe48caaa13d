// The node list's work without its window: the music-share pump, the three status
// views, the line number box and the ramdisk list. The window calls these on its tick.
#pragma once

#include <array>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "host_state.h"

namespace vor {

struct Host;
struct HostState;

// Every 740 ms: one line of each open share goes to its line. Music names (".MID",
// ".MP3") send "BBS@MUSICDATA " + line; after the last line "BBS@MUSICEND" follows in
// the same queued text and the slot is freed ("CLOSED", channel and slot emptied).
void PumpMusicShares(Host& host);

// What the ALL view reads from windows other than the node list itself.
struct NodeListBoxes {
  // "AT commands" and "Com port" boxes of the settings dialog shown for each listed
  // line (dialog 0 for line 1, dialog n for line n); index 0 unused.
  std::array<std::string, kLineEntries> atCommands, comPorts;
};

// Lists the bridge's entry and lines 1..rows (the profile's node list rows).
// showUsers: each row starts with its user name, and line 2's row ends with its output.
std::string NodeListAllView(const HostState& st, const NodeListBoxes& boxes, int rows = 7,
                            bool showUsers = true);
std::string NodeListNodeView(const HostState& st, const std::string& lineNumberBox);
std::string NodeListMusicView(const HostState& st);

enum class NodeListView { None, All, Node, Music };
// The view a view word names, compared exactly; None leaves the text as it was.
NodeListView NodeListViewOf(std::string_view word);

// The buttons "/\" (one lower, not below 0) and "\/" (one higher, not above 120);
// the number is written as decimal text with a leading blank.
std::string LineNumberUp(const std::string& box);
std::string LineNumberDown(const std::string& box);
// The number the heartbeat dumps for what the box holds.
int LineNumberOfBox(const std::string& box);

inline constexpr std::string_view kRamdiskListFile = "\\ramdrives\\disklist.txt";
// "Setramdisk1" with the operator's answer: the file becomes the answer as its one
// line; RamdiskList gets the answer appended only when the file was written.
bool SetRamdiskLetter(Host& host, const std::string& answer);

}  // namespace vor
