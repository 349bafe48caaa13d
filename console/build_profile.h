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
#include <utility>
#include <vector>

#include "dispatcher.h"
#include "host_state.h"
#include "tokens.h"
#include "window_hub.h"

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
  int portPump = 20;    // the port pump (each port's, or the one shared pump)
  int nodeList = 740;
  int chat = 70;
  int sourceEditor = 200;
  int secondConsole = 32;
  int variables = 100;
  int debug = 78;
  int bbsWindow = 234;
};

// The source editor's differences: its text at load, its "WIN" entries and a "Help" menu.
struct SourceEditorBuild {
  bool emptyAtLoad = false;   // else the design text
  bool terminalEntry = true;  // "WIN" > "Comterm"
  std::vector<std::pair<std::string, WindowId>> moreWindows;  // further "WIN" entries
  std::string helpFile;       // "Help" sets it as the program's help file; empty: no menu
};

// How the serial ports are pumped: a timer per open port, or one timer over all of them.
enum class PortPumpMode { PerPort, Single };

using SerialChannelTest = bool (*)(std::string_view channel);

// How the interpreter reads the numbers of a statement.
enum class NumberRule {
  // Operands, arguments 1-8 and a numbered line's number with 16-bit rounding; a value
  // out of range fails the statement.
  Int16,
  // The page previewer's: an operand is a number when its leading number, read as a
  // real, is not 0; arguments 1-3 read with 16-bit rounding from a value shorter than
  // eight characters and as 0 from a longer one; arguments 4-8 are real numbers that
  // never fail; a numbered line's number is its real number rounded, failing above
  // kShortRuleLastLine.
  ShortThenReal,
};
constexpr int kShortRuleLastLine = 5000;

struct BuildProfile {
  BuildProfile();

  std::string programName = "Vornodeterm";
  std::string programAbout = "The 24-line host: the console, its tool windows, 24 serial lines.";
  // "--open N" on the command line opens a port once started, as the operator would: N
  // numbers a terminal window (0, line 1's main one) or a line, from first to last. No
  // word: the program has no port to open, and no such option.
  struct CommandLineOpen {
    std::string numbers;  // "terminal", "line"
    int first = 0;
    int last = 0;
  };
  CommandLineOpen commandLineOpen{"terminal", 0, 24};  // terminals 0 to lastTerminal
  std::string consoleCaption = "Vorlash BASIC";
  // The console opens to the right of where a host's console stands, as far as the
  // screen allows, rather than in its place: a program that runs beside a host.
  bool consoleBesideHost = false;
  // Hears once that the sound device or the MIDI output is missing (the tone's notice
  // comes from its own thread). Empty: nobody is told, as in the library and tests.
  std::function<void(const std::string&)> deviceNotice;

  // Statements. The table lives as long as the program (a function static or a
  // member of the program's app object).
  const StatementTable* statements;
  QuoteRule quotes = QuoteRule::Drop;
  // Keywords refused on serial-line channels and in stored lines that came from one.
  std::set<std::string, std::less<>> refusedFromCaller;
  // SYS sub-command words (upper-cased) refused there alike: the scene timer's setting.
  std::set<std::string, std::less<>> sysRefusedFromCaller{"SPEED", "SLOW"};
  // Which channels are serial lines (their statements run under the refusals).
  SerialChannelTest isSerialChannel;
  // Built-in operands a build answers its own way (given upper-cased, never empty); true
  // when it answered. Empty: the shared built-ins only.
  bool (*builtinOperand)(std::string_view upperOperand, std::string& result) = nullptr;
  // Channels whose PRINT also goes to the console message.
  std::set<std::string, std::less<>> printToConsole{"PROMPT", "PROMPT$"};

  // The interpreter's reading of a text.
  bool upperCaseWholeText = false;  // else only keywords are compared upper-cased
  NumberRule numberRule = NumberRule::Int16;
  bool sumsBeyond16Bits = false;    // MOVE and INCVAR store any whole sum instead of failing
  // The interpreter guards nothing itself: a word that reads as a number outside the
  // 16-bit range fails the statement, and a failure inside INCERTLINE fails its caller.
  bool failuresReachCaller = false;
  bool printListRemovesBlanks = true;  // else a quoted word keeps its inner blanks
  bool ramdiskBuiltin = true;          // "RAMDISK$" reads as empty
  bool sayEvaluatesList = false;       // SAY speaks the print list's values, not the raw rest
  // QueueNodeOutput: "PROMPT" and "VBTERM" name line 1 (else only "1" does).
  bool promptNamesLineOne = true;
  int bitStringWidth = 21;             // CharToBitString's digits (the traffic dump)
  // The console's first screen line shows the last key and its code before the status.
  bool consoleShowsLastKey = true;
  // The second screen line begins with "GR Con " and where graphics draw.
  bool consoleShowsGrcon = false;
  bool escapeNotesBreak = false;       // Esc in the console also notes "Break"
  bool sourceEditorExitEnds = true;    // the source editor's EXIT runs the shut-down
  bool sceneKeysUpperCased = false;    // the graphics window's keys steer in lower case too

  // Serial lines. Line n (1..lineCount) is "VBTERM" for 1, else "NODEn"; the line
  // tables hold kLineEntries entries whatever the count.
  int lineCount = kLineEntries - 1;
  bool lineRunsOnlyOnCr = false;        // else an input ending in LF runs too
  bool lineReplyReplacesOutput = false; // else the reply queues behind waiting output
  bool nodeListShowsUsers = true;       // ALL rows: the user name first, line 2's output
  std::string mainPortGreeting;         // written when the main terminal opens its port
  // Terminal windows: 0 (line 1's main terminal) to lastTerminal; terminal 1, a second
  // window on line 1, only where there is one.
  int lastTerminal = 24;
  bool secondMainTerminal = true;
  // Every terminal keeps a log of what it shows and transmits text files; else only
  // lines 2-4 show the log entry, and the log and transmit entries do nothing.
  bool terminalFiles = false;
  bool forceLoginEntry = true;      // the main terminal's "Force Login"
  bool mainSettingsShowText = true; // line 1's settings dialog shows the control's settings
  bool nodeListMusic = true;        // the node list's music view and its pump
  // The variables window has its mode word and "veiw" menu; else it lists variables only.
  bool variablesModeWord = true;
  int loginRecordedLines = 7;  // lines 1..n whose login is recorded in NodeUserTable
  // A build without lines: the bridge's channels ("0", "QBASIC") record their login in
  // row 0, and a login sets no line mode.
  bool loginRecordsBridgeRow = false;
  // An unreadable users file or main menu is a console note instead of a failure of
  // the login statement.
  bool loginNotesUnreadable = false;
  int trafficDumpLines = 7;    // lines 0..n the node list's dump may show
  int nodeListRows = 7;        // lines 1..n in the node list's ALL view
  int nodeListComPortRows = 7; // lines 1..n whose com port the ALL view shows
  bool nodeListTelnetMenu = true;   // the node list's "Telnet" menu (the listener)
  // "Setramdisk1" notes a failed write of the ramdisk list in the console message.
  bool ramdiskFailureNoted = false;
  PortPumpMode portPump = PortPumpMode::PerPort;  // at timers.portPump

  HeartbeatSteps heartbeat;
  TimerIntervals timers;

  // Start-up (the console window's load, before the heartbeat starts), shut-down
  // (BYE, EXIT, closing the console) and the bridge timer's tick.
  std::function<void(Host&)> startUp;
  std::function<void(Host&)> shutDown;
  std::function<void(Host&)> bridgeFeed;
  bool bridgeTimerAtLoad = false;  // the bridge timer runs from the console's load on

  // Registers the program's windows; empty: the 24-line host's windows.
  std::function<void(Host&, HostWindows&)> registerWindows;

  // Desk windows. The BBS window shows the menu-bar window above it (else it has
  // menus of its own); the second console draws a CR key that runs its line and a
  // space bar.
  bool bbsWindowMenuBar = true;
  bool secondConsoleCommandKeys = false;
  SourceEditorBuild sourceEditor;
  // QueueNodeOutput reads a line's name in any letter case.
  bool lineNamesAnyCase = false;
};

}  // namespace vor
