// What one program makes of the shared console and interpreter: its statements, its
// serial lines, its heartbeat steps and timers, its start and end, its windows. Every
// program (and every test) holds one in its Host; the default is the 24-line host.
//
// A variant build changes fields of a default profile; a new difference is a new field
// whose default keeps the 24-line host as it is. The shared routines read the profile
// where the builds differ, so no routine is copied for a variant.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "dispatcher.h"
#include "host_state.h"
#include "tokens.h"

namespace vor {

struct Host;
class HostWindows;

// The heartbeat's steps that a build may leave out (the repaint, the keys and the
// listing always run).
struct HeartbeatSteps {
  bool storedProgram = true;
  bool timerPrograms = true;
  bool trafficDump = true;     // the dump of the line chosen in the node list
  bool exchangeFolder = true;  // runs "\EVORLASH\OUTCOM.TXT" on the channel "EVORLASH"
  bool serialLines = true;     // runs what the serial lines sent
};

// Window timers in milliseconds.
struct TimerIntervals {
  int heartbeat = 120;  // at load; the heartbeat then sets its own pace
  int bridge = 240;     // the console's second timer (the bridge feed)
  int portPump = 20;    // per terminal window
  int nodeList = 740;
  int chat = 70;
  int sourceEditor = 200;
  int secondConsole = 32;
  int variables = 100;
  int debug = 78;
  int bbsWindow = 234;
};

using SerialChannelTest = bool (*)(std::string_view channel);

struct BuildProfile {
  BuildProfile();

  std::string programName = "Vornodeterm";
  std::string consoleCaption = "Vorlash BASIC";

  // Statements. The table lives as long as the program (a function static or a
  // member of the program's app object).
  const StatementTable* statements;
  QuoteRule quotes = QuoteRule::Drop;
  // Keywords refused on serial-line channels and in stored lines that came from one.
  std::set<std::string, std::less<>> refusedFromCaller;
  // Which channels are serial lines (their statements run under the refusals).
  SerialChannelTest isSerialChannel;
  // Channels whose PRINT also goes to the console message.
  std::set<std::string, std::less<>> printToConsole{"PROMPT", "PROMPT$"};

  // Serial lines. Line n (1..lineCount) is "VBTERM" for 1, else "NODEn"; the line
  // tables hold kLineEntries entries whatever the count.
  int lineCount = kLineEntries - 1;
  int loginRecordedLines = 7;  // lines 1..n whose login is recorded in NodeUserTable
  int trafficDumpLines = 7;    // lines 0..n the node list's dump may show
  int nodeListRows = 7;        // lines 1..n in the node list's ALL view

  HeartbeatSteps heartbeat;
  TimerIntervals timers;

  // Start-up (the console window's load, before the heartbeat starts), shut-down
  // (BYE, EXIT, closing the console) and the bridge timer's tick.
  std::function<void(Host&)> startUp;
  std::function<void(Host&)> shutDown;
  std::function<void(Host&)> bridgeFeed;

  // Registers the program's windows; empty: the 24-line host's windows.
  std::function<void(Host&, HostWindows&)> registerWindows;
};

}  // namespace vor
