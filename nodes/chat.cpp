#include "chat.h"

#include <algorithm>

#include "host.h"
#include "protocol.h"

namespace vor {

namespace {

// CHATNODE fills the line box with the rest of its statement, which still carries the
// blank or ":" that ended it; the line's name is what stands before.
std::string LineName(const std::string& lineBox) {
  size_t end = lineBox.find_last_not_of(" :");
  return end == std::string::npos ? std::string() : lineBox.substr(0, end + 1);
}

// Where the lines the log keeps begin; npos when it keeps them all.
size_t KeptLinesStart(const std::string& log) {
  // One pass from the end, so a log of many lines costs no more than its length.
  int ends = 0;
  for (size_t i = log.size(); i-- > 0;) {
    if (log[i] != '\r' || ++ends <= kChatLogLineEnds) continue;
    size_t cut = i + 1;
    if (cut < log.size() && log[cut] == '\n') ++cut;
    return cut;
  }
  return std::string::npos;
}

bool DropOldestLines(std::string& log) {
  const size_t cut = KeptLinesStart(log);
  if (cut == std::string::npos) return false;
  log.erase(0, cut);
  return true;
}

}  // namespace

void SendChat(Host& host, const std::string& lineBox, std::string& messageBox, std::string& log) {
  const std::string name = LineName(lineBox);
  if (!name.empty()) QueueNodeOutput(host, name, "CHAT," + name + "," + messageBox);
  log += messageBox + "\r\n";
  messageBox.clear();
}

bool ChatInboxTick(Host& host, std::string& log, const std::string& speechLabel) {
  HostState& st = host.state;
  const bool incoming = !st.ChatInbox.empty();
  if (incoming) {
    std::string text = std::move(st.ChatInbox);
    st.ChatInbox.clear();
    log += text + "\r\n";
    if (speechLabel == "TTS") {
      st.win.speechText = text;
      st.win.speechFromCaller = true;  // a caller's chat text
      host.hub->Say(text);
    }
  }
  // Every extra line goes on the same tick, not one a tick, so the log never grows.
  const bool dropped = DropOldestLines(log);
  return incoming || dropped;
}

bool ChatInboxTickIdle(const HostState& st, const std::string& log) {
  return st.ChatInbox.empty() && KeptLinesStart(log) == std::string::npos;
}

}  // namespace vor
