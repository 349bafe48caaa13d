#include "library_statements.h"

#include "host.h"
#include "protocol.h"
#include "tokens.h"

namespace vor {

void CloseMidiOutput(Host& host) { host.hub->CloseMidiOutput(); }

namespace {

bool StBye(Host& h, Statement&, std::string&) {
  CloseMidiOutput(h);
  return true;
}

// The speech window is handed the evaluated list, so a variable's name speaks its value.
bool StSay(Host& h, Statement& s, std::string&) {
  std::string list;
  EvaluatePrintList(h, s.rest, list);
  h.state.win.speechText = list;
  h.hub->Say(list);
  return true;
}

// Lines are named by their number only, and only the library's lines 0 to 7 exist.
bool StNodeOut(Host& h, Statement& s, std::string&) {
  const std::string& name = s.words[0];
  if (name == "PROMPT" || name == "VBTERM") return true;
  int line = LineIndexOfName(name);
  if (line < 0 || line > 7) return true;
  QueueNodeOutput(h, name, s.rest1);
  return true;
}

StatementTable BuildLibraryTable() {
  StatementTable t = StandardStatements();
  for (const char* k : {"SHOWSETTINGS", "SAVENODESETTINGS", "FONTSIZE", "SHOWMENU",
                        "SHOWTERMINAL", "DEBUG", "DEBUGSHOW", "BBSWINDOW", "BBSSHOW",
                        "VBTERMOPEN", "NODE1OPEN", "VBTERMLOGIN"})
    t.erase(k);
  std::erase_if(t, [](const auto& entry) { return entry.first.starts_with("BBS@"); });
  t["BYE"] = t["EXIT"] = StBye;
  t["SAY"] = t["SPEECH"] = StSay;
  t["NODEOUT"] = StNodeOut;
  return t;
}

}  // namespace

const StatementTable& LibraryStatements() {
  static const StatementTable table = BuildLibraryTable();
  return table;
}

}  // namespace vor
