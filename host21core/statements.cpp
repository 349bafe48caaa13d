/*
 * Builds the table that leads from a statement word to its handler, and the set of words refused
 * to a serial line. Both start from the standard ones and are then changed for this build. A
 * handler receives a parsed Statement, does its work through the hub, the state or a helper, and
 * returns true, or fails with a cause. Drawing and speech handlers pass on fromCaller, so the
 * origin of a statement is not lost on the way.
 */
#include "statements.h"

#include <cmath>
#include <random>

#include "conversation.h"
#include "forwarded_graphics.h"
#include "host.h"
#include "monitors.h"
#include "protocol.h"
#include "program_store.h"
#include "sys_command.h"
#include "tokens.h"

namespace vor::host21 {

namespace {

// Also answers "GR?", the word PrintAtOrSend puts at the head of a forwarded line, so text sent
// from another host arrives here and is drawn.
bool StGrPrint(Host& h, Statement& s, std::string&) {
  PrintAtOrSend(h, s.numbers[0], s.numbers[1], s.numbers[2], std::string(s.rest3),
                s.fromCaller);
  return true;
}

bool StRnd(Host& h, Statement& s, std::string&) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double r = unit(h.state.randomNumbers);
  // The random number is at least 0 and below 1, so a limit of 6 gives 1 to 6: 0.5 makes 3, plus 1
  // is 4.
  std::optional<int> v = Round16(std::floor(r * s.numbers[1]) + 1);
  if (!v) return Fails(s, "its number is outside -32768 to 32767");
  SetVariable(h.state, s.words[0], DecimalText(*v));
  return true;
}

bool StIncVar(Host& h, Statement& s, std::string&) {
  const long sum = static_cast<long>(s.numbers[0]) + s.numbers[1];
  // Checked before the variable is set: 32767 plus 1 fails and the old value stays, unless the
  // profile allows larger sums.
  if (!h.profile.sumsBeyond16Bits && !Round16(static_cast<double>(sum)))
    return Fails(s, "its result " + std::to_string(sum) + " is outside -32768 to 32767");
  SetVariable(h.state, s.words[0], DecimalText(sum));
  return true;
}

bool StCls(Host& h, Statement&, std::string&) {
  h.state.ConsoleScreenText = "READY\r\n";
  // Entry 0 is kept. The others are emptied, not removed, so the history keeps its size.
  for (size_t i = 1; i < h.state.ConsoleHistory.size(); ++i) h.state.ConsoleHistory[i].clear();
  return true;
}

// MSCOMM, VBTERM and NODE1SHOW show line 1's settings dialog, NODEnSHOW line n's.
bool StNodeDialogShow(Host& h, Statement& s, std::string&) {
  const int n = s.keyword.starts_with("NODE")
                    ? KeywordNumber(std::string_view(s.keyword).substr(0, s.keyword.size() - 4), "NODE")
                    : 1;
  h.hub->Show(WindowId::PortSettings, n);
  return true;
}

bool StPortOpen(Host& h, Statement&, std::string&) {
  h.hub->TogglePortOpen(1);
  return true;
}

// Line 1's dialog's "login": the BBS window shown and BBS@OPEN queued for line 1.
bool StForceLogin(Host& h, Statement&, std::string&) {
  ForceLogin(h);
  return true;
}

// Reports success even when the name reaches no line and nothing is queued.
bool StNodeOut(Host& h, Statement& s, std::string&) {
  host21::QueueNodeOutput(h, s.words[0], std::string(s.rest1));
  return true;
}

bool StSay(Host& h, Statement& s, std::string&) {
  std::string text;
  EvaluatePrintList(h, s.rest + " ", text);
  h.state.win.debugText += "SAY " + text;
  BoundDebugText(h.state.win.debugText);
  h.hub->TextChanged(WindowId::Debug);
  // The text and its origin are stored before the hub is called, so whatever Say sets off finds
  // them in the state.
  h.state.win.speechText = text;
  h.state.win.speechFromCaller = s.fromCaller;
  h.hub->Say(text);
  return true;
}

bool StSys(Host& h, Statement& s, std::string&) {
  std::string why;
  return FailsUnless(
      s, RunSysCommand(h, s.words[0], s.words[1], s.rest, std::string(s.rest1), &why), why);
}

bool StCircle(Host& h, Statement& s, std::string&) {
  const auto& n = s.numbers;
  DrawCircleOrSend(h, n[0], n[1], n[2], n[3], s.fromCaller);
  return true;
}

bool StLine(Host& h, Statement& s, std::string&) {
  const auto& n = s.numbers;
  DrawLineOrSend(h, n[0], n[1], n[2], n[3], n[4], s.fromCaller);
  return true;
}

bool StIncertTimer(Host& h, Statement& s, std::string&) {
  std::string why;
  if (LoadTimerProgram(h, s.rest, &why)) return true;
  std::string bare;
  RemoveSpaces(s.rest, bare);
  h.state.ConsoleMessage += " error " + ProgramFileName(bare) + " not found.\r\n";
  return Fails(s, std::move(why));
}

StatementTable BuildTable() {
  StatementTable t = StandardStatements();
  for (const char* gone : {"SHOWSETTINGS", "SAVENODESETTINGS", "SHOWMENU", "SHOWTERMINAL"})
    t.erase(gone);
  // Assigns, so a word the standard table already holds gets this build's handler. The handler is
  // taken by value, so the one copied from SENDNODE1 stays valid while the table grows.
  auto add = [&t](std::initializer_list<const char*> keys, StatementHandler fn) {
    for (const char* k : keys) t[k] = fn;
  };
  add({"GRPRINT", "GR?"}, StGrPrint);
  add({"RND"}, StRnd);
  add({"INCVAR"}, StIncVar);
  add({"CLS", "TEXT", "AUDIO"}, StCls);
  add({"BBSTIMER", "BBSTIMERSHOW"}, [](Host& h, Statement&, std::string&) {
    h.hub->Show(WindowId::BbsTimer);
    return true;
  });
  // The 24-line host's SENDNODE reads the whole number.
  add({"SENDNODE8", "SENDNODE9", "SENDNODE10", "SENDNODE11"}, t.at("SENDNODE1"));
  add({"MSCOMM", "VBTERM"}, StNodeDialogShow);
  for (int n = 1; n <= kLines; ++n) t["NODE" + std::to_string(n) + "SHOW"] = StNodeDialogShow;
  add({"VBTERMOPEN", "NODE1OPEN"}, StPortOpen);
  add({"VBTERMLOGIN"}, StForceLogin);
  add({"NODEOUT"}, StNodeOut);
  add({"SAY", "SPEECH"}, StSay);
  add({"SYS"}, StSys);
  add({"CIRCLE", "CIRC", "C"}, StCircle);
  add({"L", "LINE"}, StLine);
  add({"INCERTTIMER", "LOADTIMER"}, StIncertTimer);
  return t;
}

}  // namespace

// Built on the first call and kept until the program ends; Profile stores its address, so it must
// not be a temporary.
const StatementTable& Statements() {
  static const StatementTable table = BuildTable();
  return table;
}

std::set<std::string, std::less<>> Refusals() {
  std::set<std::string, std::less<>> words = StandardRefusals();
  words.insert({"SENDNODE8", "SENDNODE9", "SENDNODE10", "SENDNODE11",
                // The operator's schedule window and every line's settings dialog.
                "BBSTIMER", "BBSTIMERSHOW"});
  // Runs to the same limit as the loop in BuildTable, so each NODEnSHOW word added there is
  // refused here; keep the two in step.
  for (int n = 1; n <= kLines; ++n) words.insert("NODE" + std::to_string(n) + "SHOW");
  return words;
}

}  // namespace vor::host21
