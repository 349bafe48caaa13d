// Every statement word a caller can send (the fixture caller_words.txt), run from a
// serial line on a live host: none may show one of the operator's windows, a window of
// the protocol may come up only behind what the operator works in, and nothing of the
// operator's desk (settings, tools, what the operator runs) may change.
#pragma once

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dispatcher.h"
#include "host.h"
#include "host_windows.h"
#include "run_events.h"
#include "test_host.h"

namespace vor::test {

// The fixture's statements, one a line, comments left out.
inline std::vector<std::string> CallerWordLines() {
  std::ifstream in(VOR_FIXTURES_DIR "/caller_words.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}

// The words of a table the fixture does not send.
inline std::vector<std::string> WordsNotSent(const StatementTable& table) {
  std::set<std::string> sent;
  for (const std::string& line : CallerWordLines()) sent.insert(line.substr(0, line.find(' ')));
  std::vector<std::string> missing;
  for (const auto& [keyword, handler] : table)
    if (!sent.contains(keyword)) missing.push_back(keyword);
  std::sort(missing.begin(), missing.end());
  return missing;
}

// What of the operator's desk a caller must leave as it is, by name.
inline std::vector<std::pair<std::string, std::string>> DeskSnapshot(const HostState& st) {
  const WindowValues& w = st.win;
  std::string program, testColumn, macros;
  for (const auto& line : st.ProgramLines) program += line + "\n";
  for (const auto& row : st.NodeUserTable) testColumn += row[1] + "\n";
  for (const auto& macro : st.FunctionKeyMacros) macros += macro + "\n";
  auto n = [](long v) { return std::to_string(v); };
  return {{"console font", n(w.consoleFontPoints)},
          {"scene timer", n(w.sceneIntervalMs)},
          {"bridge timer", n(w.bridgeTimerOn)},
          {"clipboard", w.clipboardText},
          {"Port Open entry", n(w.portOpenEntryEnabled)},
          {"Force Login entry", n(w.forceLoginEntryEnabled)},
          {"source editor", w.sourceEditorText},
          {"joystick box", w.joystickTextBox},
          {"spreadsheet link", w.excelBoxes[0] + "|" + w.excelBoxes[1] + "|" + w.excelBoxes[2]},
          {"chat boxes", w.chatLineBox + "|" + w.chatMessageBox},
          {"listing", st.ListingFlag},
          {"status word", st.RunStatusWord},
          {"timer programs", n(st.TimerProgramsOn)},
          {"stored program running", n(st.ProgramRunning)},
          {"stored program", program},
          {"graphics target", st.GrconTarget},
          {"function keys", macros},
          {"drawing spin", n(st.CadSpin)},
          {"node list test column", testColumn}};
}

// Runs every fixture line on channel and returns what went wrong: a window that came up
// other than the protocol's (the BBS window, its menu bar, the login dialog, the graphics
// window), one of those raised or given the keyboard, a changed desk, a box, a program
// started. The host's windows but the console are hidden first, so every show is seen.
inline std::vector<std::string> CallerDeskFaults(Host& host, HostWindows& windows,
                                                 const ScriptedDialogs& dialogs,
                                                 const RecordingLauncher& launcher,
                                                 const std::string& channel) {
  std::vector<std::string> faults;
  QWidget* console = windows.Window(WindowId::Console);
  auto hideAllButConsole = [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != console && w->isVisible()) w->hide();
  };
  hideAllButConsole();
  RunEventsFor(20);
  auto desk = DeskSnapshot(host.state);
  const int own = channel == "VBTERM" ? 1 : KeywordNumber(channel, "NODE");
  for (const std::string& line : CallerWordLines()) {
    std::string text = line + "\r\n", reply;
    ExecuteCommandText(host, channel, text, reply);
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == console || !w->isVisible()) continue;
      const std::string name = w->windowTitle().toStdString();
      bool protocol = false;
      for (WindowId id : {WindowId::BbsWindow, WindowId::MenuBar, WindowId::LoginDialog,
                          WindowId::Graphics})
        protocol |= w == windows.Existing(id);
      if (!protocol)
        faults.push_back(channel + " " + line + ": showed \"" + name + "\"");
      else if (!w->testAttribute(Qt::WA_ShowWithoutActivating))
        faults.push_back(channel + " " + line + ": showed \"" + name + "\" in front");
    }
    hideAllButConsole();
    const auto now = DeskSnapshot(host.state);
    for (size_t i = 0; i < desk.size(); ++i)
      if (now[i] != desk[i]) faults.push_back(channel + " " + line + ": changed the " + desk[i].first);
    desk = now;
    for (int n = 0; n < kLineEntries; ++n)
      if (n != own && !host.state.NodeOutput[static_cast<size_t>(n)].empty())
        faults.push_back(channel + " " + line + ": wrote to line " + std::to_string(n));
    host.state.NodeOutput = {};
  }
  if (!dialogs.shown.empty()) faults.push_back(channel + ": a box was shown");
  if (!launcher.started.empty()) faults.push_back(channel + ": a program was started");
  return faults;
}

}  // namespace vor::test
