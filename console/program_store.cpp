#include "program_store.h"

#include "dispatcher.h"
#include "host.h"
#include "tokens.h"

namespace vor {

bool StoreProgramLine(Host& host, int n, const std::string& text, bool fromCaller) {
  if (n < 0 || n > kMaxProgramLine) return false;
  HostState& st = host.state;
  st.ProgramLines[static_cast<size_t>(n)] = text;
  st.ProgramLineFromCaller[static_cast<size_t>(n)] = fromCaller;
  if (st.LastProgramLine < n) st.LastProgramLine = n;
  return true;
}

void StartProgramRun(Host& host) {
  host.hub->ClearConsoleWindow();
  host.state.ProgramCounter = 0;
  host.state.ProgramRunning = 1;
}

bool SaveProgramFile(Host&, const std::string&) { return true; }
bool LoadProgramFile(Host&, const std::string&) { return true; }

namespace {

bool StRun(Host& h, Statement&, std::string&) {
  StartProgramRun(h);
  return true;
}

bool StGoto(Host& h, Statement& s, std::string&) {
  h.state.GotoTarget = s.rest;
  return true;
}

bool StList(Host& h, Statement&, std::string&) {
  h.state.ListingFlag = "1";
  return true;
}

bool StNew(Host& h, Statement&, std::string&) {
  HostState& st = h.state;
  for (auto& line : st.ProgramLines) line.clear();
  st.ProgramLineFromCaller.fill(false);
  st.LastProgramLine = 0;
  h.dialogs.Message("PROGRAM CLEARED", "", DialogButtons::Ok, DialogIcon::None);
  return true;
}

bool StRunTimer(Host& h, Statement&, std::string&) {
  h.state.TimerProgramsOn = 1;
  return true;
}

bool StStopTimer(Host& h, Statement&, std::string&) {
  h.state.TimerProgramsOn = 0;
  return true;
}

}  // namespace

void AddProgramStatements(StatementTable& t) {
  t["RUN"] = StRun;
  t["GOTO"] = StGoto;
  t["LIST"] = StList;
  t["NEW"] = StNew;
  t["RUNTIMER"] = StRunTimer;
  t["STOPTIMER"] = StStopTimer;
}

}  // namespace vor
