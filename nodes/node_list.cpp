#include "node_list.h"

#include <algorithm>

#include "datafolder.h"
#include "dispatcher.h"
#include "host.h"
#include "protocol.h"
#include "tokens.h"

namespace vor {

bool ReadFileLine(std::istream& in, std::string& line) {
  line.clear();
  int c = in.get();
  if (c == std::char_traits<char>::eof()) return false;
  while (c != std::char_traits<char>::eof() && c != '\r' && c != '\n') {
    line.push_back(static_cast<char>(c));
    c = in.get();
  }
  if (c == '\r' && in.peek() == '\n') in.get();
  return true;
}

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
      got = ReadFileLine(*share.file, line);
      more = got && !share.file->bad() &&
             share.file->peek() != std::char_traits<char>::eof();
    }
    std::string text;
    if (got && IsMusicName(share.fileName)) text = "BBS@MUSICDATA " + line + "\r\n";
    const std::string channel = share.channel;
    if (!more) {
      // The end marker rides with the last line; the slot is free for the next request.
      text += "BBS@MUSICEND\r\n";
      share.file.reset();
      share.state = "CLOSED";
      share.channel.clear();
      share.slot.clear();
    }
    // A line of a name that is no music is read but not sent.
    if (!text.empty()) QueueNodeOutput(host, channel, text);
  }
}

std::string NodeListAllView(const HostState& st, const NodeListBoxes& boxes, int rows) {
  std::string out;
  out += "winsock [" + DecimalText(st.ListeningSocketNumber) + "\r\n\r\n";
  out += std::string("Ramdisk Currently ") + (st.RamdiskActive ? "is Active" : "Off") + "\r\n";
  out += "ramdisk1 [ " + st.RamdiskList + "\r\n";
  out += " [0 QBASIC ] " + st.NodeMode[0] + " ] " + (st.win.bridgeTimerOn ? "active" : "off") +
         " ] " + " [ " + st.NodeLineSettings[0] + "[ " + RedactLogin(st.NodeInput[0]) + " : " +
         RedactLogin(st.NodeOutput[0]) + "\r\n";
  const size_t last = static_cast<size_t>(std::clamp(rows, 0, kLineEntries - 1));
  for (size_t n = 1; n <= last; ++n) {
    out += st.NodeUserTable[n][5] + " [" + std::to_string(n) + "] " + st.NodeLineSettings[n] +
           " ] " + st.NodeMode[n] + " [ " + boxes.atCommands[n] + "] PORT" + boxes.comPorts[n] +
           " ] " + RedactLogin(st.NodeInput[n]);
    if (n == 2) out += " " + RedactLogin(st.NodeOutput[2]);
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
