#include "keyboard_keys.h"

#include "bridges.h"
#include "console_logic.h"
#include "dispatcher.h"
#include "host.h"
#include "protocol.h"

namespace vor::host21 {

namespace {

void RunInputLine(Host& host) {
  std::string text = host.state.ConsoleInputLine, reply;
  ExecuteCommandText(host, "PROMPT", text, reply);
  host.state.ConsoleInputLine.clear();
}

}  // namespace

void RunFunctionKey(Host& host, int key) {
  if (key < 1 || key > kFunctionKeys) return;
  host.state.ConsoleInputLine = host.state.FunctionKeyMacros[static_cast<size_t>(key - 1)];
  RunInputLine(host);
}

void KeyboardEnter(Host& host, bool toQbasic) {
  HostState& st = host.state;
  if (!toQbasic) {
    PushConsoleHistory(st);
    RunInputLine(host);
    return;
  }
  st.RamdiskActive = true;
  WriteTextFile(host, "\\qbasic\\outcom.txt", "QBASIC " + st.ConsoleInputLine);
  st.ConsoleInputLine.clear();
}

void KeyboardBbsEnter(Host& host) {
  HostState& st = host.state;
  st.BbsWindowText += st.ConsoleInputLine + "\r\n";
  // As the BBS window's Enter, the line goes only to the window and the menu: it is not
  // run in front of whatever the host sends next on line 1.
  RequestMenuChoice(host, "VBTERM", st.ConsoleInputLine);
  st.ConsoleInputLine.clear();
}

void KeyboardBreak(Host& host) {
  HostState& st = host.state;
  st.RunStatusWord = "Break";
  st.ProgramRunning = 0;
  st.ConsoleMessage += "Break\r\n";
}

}  // namespace vor::host21
