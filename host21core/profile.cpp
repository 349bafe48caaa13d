#include "profile.h"

#include "bridges.h"
#include "conversation.h"
#include "digest.h"
#include "host.h"
#include "statements.h"
#include "sys_command.h"

namespace vor::host21 {

BuildProfile Profile() {
  BuildProfile p;
  p.programName = "VorlashBBS";
  p.programAbout = "The 21-line host: the console and 21 serial lines.";
  p.consoleCaption = "Vorlash BBS basic prompt";
  p.statements = &Statements();
  p.quotes = QuoteRule::Keep;
  p.refusedFromCaller = Refusals();
  p.sysRefusedFromCaller = SysWordsRefusedFromCaller();
  p.printToConsole = {"PROMPT", "PROMPT$", "TIMER"};
  p.lineCount = kLines;
  p.loginRecordedLines = kLines;
  p.loginNotesUnreadable = true;
  p.trafficDumpLines = kLines;
  p.nodeListRows = kLines;
  p.nodeListComPortRows = 7;
  p.nodeListTelnetMenu = false;  // no listener in this build
  p.ramdiskFailureNoted = true;
  p.consoleShowsGrcon = true;
  p.escapeNotesBreak = true;
  p.portPump = PortPumpMode::Single;  // one timer over lines 1..21, no terminal windows
  p.timers.heartbeat = 120;
  p.timers.bridge = 240;
  p.timers.portPump = 300;
  p.timers.nodeList = 880;
  p.timers.chat = 2050;
  p.timers.secondConsole = 98;
  p.timers.debug = 1050;
  p.startUp = ConsoleLoad;
  p.shutDown = ShutdownAllNodes;
  p.bridgeFeed = BridgeTick;
  p.bridgeTimerAtLoad = true;
  // The desk: the BBS window carries its own menus, the second console runs its line
  // from a drawn CR key, the source editor starts empty with this build's windows.
  p.bbsWindowMenuBar = false;
  p.secondConsoleCommandKeys = true;
  p.sourceEditor.emptyAtLoad = true;
  p.sourceEditor.terminalEntry = false;
  p.sourceEditor.moreWindows = {{"Cadshow", WindowId::DrawingPreview},
                                {"Living Actor", WindowId::Character}};
  p.sourceEditor.helpFile = kHelpFile;
  p.lineNamesAnyCase = true;
  return p;
}

void ConsoleLoad(Host& host) {
  HostState& st = host.state;
  st.win.helpFile = kHelpFile;  // F1 in the console opens it
  StartUp(host);
  std::string greeting;
  ReadTextFile(host, "\\greeting.txt", greeting);
  // The self-test runs on the placeholder account, never a stored one, and says its
  // answer on the console: a box would hold an unattended start.
  st.ConsoleMessage += "digest self-test " + DigestSelfTestResponse(DigestAccount{}) + "\r\n";
  st.AgentSpeechQueue = greeting;
  st.ConsoleMessage += " press <F1> for help.\r\n";
}

void BridgeTick(Host& host) {
  // The old build's bridge folder setting is never set; an empty one would name the
  // root of the drive, so the bridge keeps to the data folder's "qbasic" folder.
  QbasicFeedTick(host);
  HostState& st = host.state;
  if (st.AgentSpeechQueue.empty()) return;
  const std::string text = std::move(st.AgentSpeechQueue);
  st.AgentSpeechQueue.clear();
  host.hub->AgentSpeak(text);
}

}  // namespace vor::host21
