// A program file of any bytes: loading runs its lines as console commands, so it may do
// what the console may; it must not crash, hang or leave the program table out of range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "program_store.h"

using namespace vor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::FuzzHost* fh = [] {
    auto* h = new fuzz::FuzzHost;
    std::filesystem::create_directories(h->root / "basic");
    return h;
  }();
  Host& host = *fh->host;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  LoadProgramText(host, bytes);
  HostState& st = host.state;
  if (st.LastProgramLine < 0 || st.LastProgramLine > kMaxProgramLine + 1) {
    fprintf(stderr, "LastProgramLine out of range: %d\n", st.LastProgramLine);
    abort();
  }
  // What SAVE writes of it loads again.
  const std::string saved = ProgramFileText(host);
  LoadProgramText(host, saved);
  for (auto& l : st.ProgramLines) l.clear();
  st.ProgramLineFromCaller.fill(false);
  st.LastProgramLine = 0;
  st.ProgramRunning = 0;
  for (auto& o : st.NodeOutput) o.clear();
  st.ConsoleMessage.clear();
  st.win.debugText.clear();
  st.win.sourceEditorText.clear();
  st.BbsWindowText.clear();
  st.ChatInbox.clear();
  return 0;
}
