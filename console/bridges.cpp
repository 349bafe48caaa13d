#include "bridges.h"

#include "dispatcher.h"
#include "host.h"

namespace vor {

bool RunCommandFile(Host& host, const std::string& channel, const std::string& path,
                    std::string& taken, std::string& reply) {
  taken.clear();
  std::optional<std::string> bytes = host.data.ReadAll(path);
  if (!bytes) return false;
  if (bytes->empty()) return true;
  std::string joined;
  joined.reserve(bytes->size());
  for (char c : *bytes)
    if (c != '\r' && c != '\n') joined.push_back(c);
  if (joined.size() > 1) {
    std::string text = joined;
    ExecuteCommandText(host, channel, text, reply);
    host.data.WriteAll(path, " \r\n");
  }
  taken = std::move(joined);
  return true;
}

void WriteTextFile(Host& host, const std::string& path, const std::string& text) {
  if (text.empty()) return;
  host.data.WriteAll(path, text + "\r\r\n");
}

void QbasicFeedTick(Host& host) {
  HostState& st = host.state;
  if (!st.RamdiskActive) return;
  std::string taken, reply;
  if (!RunCommandFile(host, "QBASIC", "\\qbasic\\incom.txt", taken, reply)) return;
  if (reply.empty()) return;
  if (st.NodeMode[0] == "BBS") {
    st.NodeOutput[0] += reply;
    WriteTextFile(host, "\\qbasic\\outcom.txt", "QBASIC " + st.NodeOutput[0]);
    st.NodeOutput[0].clear();
  }
  const auto& j = st.win.joystickLabels[0];
  WriteTextFile(host, "\\qbasic\\joyout.txt", j[0] + "\r" + j[1] + "\r" + "B" + j[2]);
}

void ExchangeFolderStep(Host& host) {
  static constexpr const char* kCommand = "\\EVORLASH\\OUTCOM.TXT";
  std::optional<std::string> bytes = host.data.ReadAll(kCommand);
  if (!bytes || bytes->size() <= 1) return;
  std::string joined;
  for (char c : *bytes)
    if (c != '\r' && c != '\n') joined.push_back(c);
  // Only a real command is taken; the blank left by the last take stays as it is.
  if (joined.size() <= 1) return;
  std::string reply;
  ExecuteCommandText(host, "EVORLASH", joined, reply);
  host.data.WriteAll(kCommand, " \r\n");
  if (!reply.empty()) host.data.WriteAll("\\EVORLASH\\INTXT.TXT", reply + "\r\n");
}

}  // namespace vor
