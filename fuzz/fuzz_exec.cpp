// Any text a caller sends on a serial line: the host must not crash, and must keep its
// promises to the operator whatever the text is.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "dispatcher.h"
#include "fuzz_support.h"
#include "tokens.h"

using namespace vor;

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::FuzzHost* fh = [] {
    auto* h = new fuzz::FuzzHost;
    h->data->WriteAll("\\USERS\\mainusers.txt", "demo demo\r\n");
    h->data->WriteAll("\\bbs\\welcome.txt", "BBS@TEXT hello\r\nBBS@LOGIN\r\n");
    h->data->WriteAll("\\BBS\\MAINMENU.TXT", "BBS@CLS\r\nBBS@CHOICE A a.txt PAGE\r\n");
    std::filesystem::create_directories(h->root / "QBASIC");
    std::filesystem::create_directories(h->root / "BASIC");
    std::filesystem::create_directories(h->root / "MUSIC");
    return h;
  }();
  Host& host = *fh->host;
  const auto before = fuzz::FilesOutsideDownloads(fh->root);
  std::string text(reinterpret_cast<const char*>(data), size), reply;
  ExecuteCommandText(host, "NODE3", text, reply);
  // Drive the stored program a little: a caller's lines keep caller rights.
  host.state.ProgramCounter = 0;
  for (int i = 0; i <= kMaxProgramLine; ++i)
    if (!host.state.ProgramLines[static_cast<size_t>(i)].empty())
      Check(host.state.ProgramLineFromCaller[static_cast<size_t>(i)],
            "a line stored by a caller runs with console rights");
  Check(host.state.ProgramRunning == 0, "a caller started the stored program");
  Check(fh->launcher.started.empty(), "a caller started an outside program");
  Check(fuzz::FilesOutsideDownloads(fh->root) == before,
        "a caller changed a file outside the download folders");
  Check(RedactLogin(host.state.LastCommandText) == host.state.LastCommandText,
        "a password reached LastCommandText");
  // Keep the host's tables from growing across inputs.
  for (auto& l : host.state.ProgramLines) l.clear();
  host.state.ProgramLineFromCaller.fill(false);
  for (auto& o : host.state.NodeOutput) o.clear();
  host.state.win.debugText.clear();
  host.state.BbsWindowText.clear();
  host.state.ChatInbox.clear();
  return 0;
}
