/*
 * Describes the library build to the shared host: LibraryProfile returns a filled-in BuildProfile
 * whose startUp and shutDown point to LibraryStartUp and CloseMidiOutput. LibraryStartUp opens the
 * tool windows and fills the console texts and line modes through the Host it is given. It reads
 * the line count back from that host's profile instead of repeating it.
 */
#include "library_profile.h"

#include "bridges.h"
#include "host.h"
#include "library_statements.h"
#include "startup.h"

namespace vor {

void LibraryStartUp(Host& host) {
  HostState& st = host.state;
  WindowHub& hub = *host.hub;
  ShowStartUpWindows(host);

  st.ConsoleScreenText = " \r\n ##\r\nBasic\r\n<empty>";
  // The bound is inclusive: with lineCount 7 this sets eight entries, 0 to 7, so NodeMode must
  // hold at least lineCount + 1.
  for (int line = 0; line <= host.profile.lineCount; ++line)
    st.NodeMode[static_cast<size_t>(line)] = "BBS";
  hub.Show(WindowId::DrawingEditor);

  st.ConsoleMessage += "path is " + host.data.Root().string();
  ResetQbasicBridgeFiles(host);
  // Without a ramdisk list the console says nothing of it.
  if (std::optional<std::string> list = host.data.ReadAll("\\ramdrives\\disklist.txt")) {
    st.RamdiskList += RamdiskListText(*list);
    st.ConsoleMessage += "\r\nRamdisk is set to " + st.RamdiskList + "\r\n";
  }

  hub.Show(WindowId::SourceEditor);
  hub.Show(WindowId::Joystick);
}

BuildProfile LibraryProfile() {
  BuildProfile p;
  p.programName = "vorlashbbs";
  p.consoleCaption = "VorlashBBS";
  // Points to a static table, so copies of the profile can share it.
  p.statements = &LibraryStatements();
  p.quotes = QuoteRule::Keep;
  p.upperCaseWholeText = true;
  p.failuresReachCaller = true;
  p.printListRemovesBlanks = false;
  p.ramdiskBuiltin = false;
  p.sayEvaluatesList = true;
  p.promptNamesLineOne = false;
  p.bitStringWidth = 16;
  p.consoleShowsLastKey = false;
  p.sourceEditorExitEnds = false;
  p.sceneKeysUpperCased = true;
  p.lineCount = 7;
  p.lineRunsOnlyOnCr = true;
  p.lineReplyReplacesOutput = true;
  p.nodeListShowsUsers = false;
  p.mainPortGreeting = "port opened\r\n";
  p.lastTerminal = 7;
  p.secondMainTerminal = false;
  p.terminalFiles = true;
  p.forceLoginEntry = false;
  p.mainSettingsShowText = false;
  p.nodeListMusic = false;
  p.variablesModeWord = false;
  p.heartbeat.exchangeFolder = false;  // the library has no exchange-folder mailbox
  p.startUp = LibraryStartUp;
  p.shutDown = CloseMidiOutput;
  return p;
}

}  // namespace vor
