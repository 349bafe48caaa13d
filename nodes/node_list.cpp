#include "node_list.h"

#include <algorithm>

#include "datafolder.h"
#include "dispatcher.h"
#include "host.h"
#include "line_output.h"
#include "protocol.h"
#include "tokens.h"

namespace vor {

namespace {

bool IsMusicName(const std::string& fileName) {
  std::string name;
  RemoveSpaces(fileName, name);
  name = UpperAscii(name);
  return name.ends_with(".MID") || name.ends_with(".MP3");
}

}  // namespace

void PumpMusicShares(Host& host) {
  for (auto& share : host.state.MusicShareTable) {
    if (share.state != "OPEN") continue;
    std::string line;
    bool got = false, more = false;
    if (share.file && *share.file) {
      got = ReadFileLine(*share.file, line) == FileLine::Read;
      more = got && !share.file->bad() &&
             share.file->peek() != std::char_traits<char>::eof();
    }
    std::string text;
    if (got && IsMusicName(share.fileName)) text = "BBS@MUSICDATA " + line + "\r\n";
    const std::string channel = share.channel;
    if (!more) {
      // The end marker rides with the last line; the slot is free for the next request.
      text += "BBS@MUSICEND\r\n";
      CloseMusicShare(share);
    }
    // A line of a name that is no music is read but not sent.
    if (!text.empty()) QueueNodeOutput(host, channel, text);
  }
}

namespace {

// A line's waiting text as the ALL view shows it: redacted whole, then its latest
// characters only, so that a flood on a line cannot make the view slow to lay out.
std::string Shown(const std::string& entry) {
  constexpr size_t kShownChars = 1024;
  std::string text = RedactLogin(entry);
  if (text.size() > kShownChars) text.erase(0, text.size() - kShownChars);
  return text;
}

}  // namespace

std::string NodeListAllView(const HostState& st, const NodeListBoxes& boxes, int rows,
                            bool showUsers) {
  std::string out;
  out += "winsock [" + DecimalText(st.ListeningSocketNumber) + "\r\n\r\n";
  out += std::string("Ramdisk Currently ") + (st.RamdiskActive ? "is Active" : "Off") + "\r\n";
  out += "ramdisk1 [ " + st.RamdiskList + "\r\n";
  out += " [0 QBASIC ] " + st.NodeMode[0] + " ] " + (st.win.bridgeTimerOn ? "active" : "off") +
         " ] " + " [ " + st.NodeLineSettings[0] + "[ " + Shown(st.NodeInput[0]) + " : " +
         Shown(st.NodeOutput[0]) + "\r\n";
  const size_t last = static_cast<size_t>(std::clamp(rows, 0, kLineEntries - 1));
  for (size_t n = 1; n <= last; ++n) {
    if (showUsers) out += st.NodeUserTable[n][5] + " ";
    out += "[" + std::to_string(n) + "] " + st.NodeLineSettings[n] +
           " ] " + st.NodeMode[n] + " [ " + boxes.atCommands[n] + "] PORT" + boxes.comPorts[n] +
           " ] " + Shown(st.NodeInput[n]);
    if (n == 2 && showUsers) out += " " + Shown(st.NodeOutput[2]);
    out += "\r\n";
  }
  return out;
}

std::string NodeListNodeView(const HostState& st, const std::string& lineNumberBox) {
  // The heartbeat builds the dump redacted already; whatever else wrote it, the view
  // still shows no password.
  return "node " + DecimalText(LineNumberOfBox(lineNumberBox)) + "\r\n\r\n" +
         RedactLogin(st.NodeTrafficDump);
}

std::string NodeListMusicView(const HostState& st) {
  std::string out = " Current music transfers \r\n";
  for (const auto& s : st.MusicShareTable)
    out += s.channel + " _ " + s.fileName + " _ " + s.slot + " _ " + s.state + " < \r\n";
  return out;
}

NodeListView NodeListViewOf(std::string_view word) {
  if (word == "ALL") return NodeListView::All;
  if (word == "NODE") return NodeListView::Node;
  if (word == "MUSIC") return NodeListView::Music;
  return NodeListView::None;
}

int LineNumberOfBox(const std::string& box) { return LeadingInt16(box).value_or(0); }

std::string LineNumberUp(const std::string& box) {
  int n = LineNumberOfBox(box) - 1;
  return DecimalText(n < 0 ? 0 : n);
}

std::string LineNumberDown(const std::string& box) {
  int n = LineNumberOfBox(box) + 1;
  return DecimalText(n > 120 ? 120 : n);
}

bool SetRamdiskLetter(Host& host, const std::string& answer) {
  if (!host.data.WriteAll(kRamdiskListFile, answer + "\r\n")) return false;
  host.state.RamdiskList += answer + "\r\n";
  return true;
}

}  // namespace vor
