// Whatever text the dispatcher runs as a login, no view, dump, history, LastCommandText
// or file shows its password. The input's one 0xFF byte becomes the password "zzzz", and
// every other z is taken out, so a z anywhere it is shown is the password showing.
#include <algorithm>
#include <cstdint>
#include <string>

#include "console_logic.h"
#include "digest.h"
#include "dispatcher.h"
#include "fuzz_support.h"
#include "host_state.h"
#include "node_list.h"
#include "receive_display.h"

using namespace vor;
using fuzz::Check;

namespace {

bool ShowsPassword(const std::string& shown) {
  return shown.find_first_of("zZ") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::FuzzHost* fh = [] {
    auto* h = new fuzz::FuzzHost;
    h->data->WriteAll("\\USERS\\mainusers.txt", "visitor zzzz\r\n");
    h->data->WriteAll("\\BBS\\MAINMENU.TXT", "BBS@CLS\r\n");
    return h;
  }();
  std::string text;
  bool placed = false;
  for (size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == 'z' || c == 'Z') continue;
    if (static_cast<uint8_t>(c) == 0xFF) {
      if (!placed) text += "zzzz";
      placed = true;
      continue;
    }
    text += c;
  }
  Host& host = *fh->host;
  HostState& st = host.state;
  st.NodeUserTable[3][5].clear();
  st.loginThrottle = {};
  st.NodeOutput[3].clear();
  std::string run = text, reply;
  ExecuteCommandText(host, "NODE3", run, reply);
  if (st.NodeUserTable[3][5] != "VISITOR") return 0;  // no login with that password ran

  // The text as every view of a line's traffic would show it.
  Check(!ShowsPassword(st.LastCommandText), "the password reached LastCommandText");
  Check(!ShowsPassword(RedactLogin(text)), "the password shows in a line's view");
  Check(!ShowsPassword(BuildTrafficDump(text)), "the password shows in the traffic dump");
  st.NodeInput[3] = text;
  Check(!ShowsPassword(NodeListAllView(st, NodeListBoxes{})), "the password shows in the ALL view");
  st.NodeInput[3].clear();
  st.ConsoleInputLine = text;
  PushConsoleHistory(st);
  Check(!ShowsPassword(st.ConsoleHistory[0]), "the password reached the console history");
  st.ConsoleInputLine.clear();
  // The terminal's display, in pieces of any size the first byte gives.
  const size_t piece = size ? 1 + data[0] % 97 : 1;
  ReceiveDisplay d;
  std::string message;
  for (size_t i = 0; i < text.size(); i += piece) {
    bool beep = false;
    AppendReceivedText(d, std::string_view(text).substr(i, piece), message, beep);
  }
  Check(!ShowsPassword(d.box) && !ShowsPassword(message), "the password shows in a terminal");
  Check(SaveCalculatorWindowFile(host), "the settings file could not be written");
  std::string file = fh->data->ReadAll("\\TISET.WND").value_or("");
  Check(!ShowsPassword(file), "the password reached a file");
  return 0;
}
