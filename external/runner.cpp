#include "runner.h"

#include "bridges.h"
#include "host.h"
#include "mailbox.h"
#include "startup.h"
#include "tokens.h"

namespace vor {

namespace {

constexpr const char* kHostCommand = "\\EVORLASH\\OUTCOM.TXT";
constexpr const char* kOwnCommand = "\\EVORLASH\\incom.txt";

bool StNothing(Host&, Statement&, std::string&) { return true; }

bool StToVorBbs(Host& h, Statement& s, std::string&) {
  std::string text = s.rest;
  // The blank the interpreter puts at the end of every line is not part of the command.
  if (s.nextInLine == s.line.size() + 1 && text.ends_with(' ')) text.pop_back();
  std::string why = WriteHostCommand(h, text);
  if (!why.empty()) h.state.ConsoleMessage = "TOVORBBS: " + why;
  return true;
}

// SLOW is no sub-command here and SPEED only says so: the runner has no scene timer.
bool StSys(Host& h, Statement& s, std::string& reply) {
  if (s.words[0] == "SLOW") return true;
  if (s.words[0] == "SPEED") {
    h.state.ConsoleMessage = "SYS TIMER SET TO " + DecimalText(s.numbers[1]);
    return true;
  }
  return StandardStatements().at("SYS")(h, s, reply);
}

StatementTable BuildExternalTable() {
  StatementTable t = StandardStatements();
  for (const char* k : {"SHOWSETTINGS", "SAVENODESETTINGS", "FONTSIZE", "SHOWMENU", "SHOWTERMINAL",
                        "DEBUG", "DEBUGSHOW"})
    t.erase(k);
  // Kept as keywords (a stored program that uses them still runs) but with nothing to
  // act on: the runner has no lines, BBS, chat or these tool windows.
  for (const char* k : {"BBS@LOGIN", "BBS@LOGINHIDE", "BBSWINDOW", "BBSSHOW", "EXCEL", "NODELIST",
                        "VBTERMOPEN", "NODE1OPEN", "VBTERMLOGIN", "MSCOMM", "VBTERM", "NODE1SHOW",
                        "NODE2SHOW", "NODE3SHOW", "NODE4SHOW", "NODE5SHOW", "NODE6SHOW",
                        "NODE7SHOW", "CHATNODE", "CHAT", "SENDCHAT", "FILES", "KEYBOARD",
                        "CADDATABASE"})
    t[k] = StNothing;
  t["TOVORBBS"] = StToVorBbs;
  t["SYS"] = StSys;
  return t;
}

}  // namespace

const StatementTable& ExternalStatements() {
  static const StatementTable table = BuildExternalTable();
  return table;
}

std::string WriteHostCommand(Host& host, const std::string& text) {
  if (text.find_first_not_of(' ') == std::string::npos) return {};
  return WriteCommandFile(host.data.Resolve(kHostCommand), text + "\r\r\n");
}

void ExternalStartUp(Host& host) {
  HostState& st = host.state;
  WindowHub& hub = *host.hub;
  ShowSoundWindows(host);
  hub.Show(WindowId::SourceEditor);
  ReadRamdiskList(host);
  st.ConsoleMessage += "EXTERNALVORLASH version 1.00 (c) all rights reserved\r\nexternal path is " +
                       host.data.Root().string();
  hub.Show(WindowId::SourceEditor);
  hub.Show(WindowId::Joystick);
  st.ConsoleScreenText =
      " \r\n ##\r\nExternal Basic Interpriter Vorlash BBS\r\nconnected through " + st.RamdiskList;
  for (int n = 0; n <= host.profile.lineCount; ++n) st.NodeMode[static_cast<size_t>(n)] = "BBS";
  hub.Show(WindowId::DrawingEditor);
  st.BbsWindowText = "< not connected >";
  // The host's port settings files are the host's: the runner has no ports to apply them to.
}

void ExternalFeedTick(Host& host) {
  if (!host.state.RamdiskActive) return;
  std::string taken, reply;
  if (!RunCommandFile(host, "EVORLLASH", kOwnCommand, taken, reply)) return;
  if (!reply.empty()) WriteHostCommand(host, taken);
}

BuildProfile ExternalRunnerProfile() {
  BuildProfile p;
  p.programName = "EXTERNALVORLASH";
  p.programAbout = "The external runner: the BASIC console beside a host, on the host's data folder.";
  p.consoleCaption = "External Vorlash Project";
  p.statements = &ExternalStatements();
  // A serial line never writes the host's command file: the host would run it.
  p.refusedFromCaller.insert("TOVORBBS");
  p.lineCount = 7;
  p.loginRecordedLines = 7;
  p.trafficDumpLines = 7;
  p.nodeListRows = 7;
  // Taking OUTCOM.TXT here would swallow the commands meant for the host; no node list
  // chooses a line to dump.
  p.heartbeat.exchangeFolder = false;
  p.heartbeat.trafficDump = false;
  p.startUp = ExternalStartUp;
  p.bridgeFeed = ExternalFeedTick;
  return p;
}

}  // namespace vor
