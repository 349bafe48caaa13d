// The library's interpreter and windows in one process with scripted dialogs: its
// statement set, its start-up and what closing its windows does.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "console_logic.h"
#include "console_window.h"
#include "library_app.h"
#include "library_profile.h"
#include "node_list.h"
#include "pty_pair.h"
#include "run_events.h"
#include "terminal_window.h"
#include "test_host.h"

namespace vor::test {
namespace {

struct LiveLibrary {
  TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  std::unique_ptr<LibraryApp> app;
  int midiClosed = 0;

  explicit LiveLibrary(bool start = true) {
    app = std::make_unique<LibraryApp>(temp.path(), &dialogs, &launcher);
    app->windows().hooks.closeMidiOutput = [this] { ++midiClosed; };
    if (start) app->Start();
  }
  HostState& st() { return app->state(); }
  Host& host() { return app->host(); }
  // One call of the class's method; "<failed>" when it failed.
  std::string Call(const std::string& text, const std::string& node = "PROMPT") {
    std::string t = text, out = "<unchanged>";
    if (!app->CallProc(node, t, out)) return "<failed>";
    return out;
  }
};

TEST(LibraryCall, RepliesAsTheClassMethodDoes) {
  LiveLibrary lib;
  struct Case {
    const char* text;
    const char* reply;
  } cases[] = {
      {"LET A=5", ""},
      {"PRINT A", "5 \r\n"},
      {"print 1:print 2", "2 \r\n"},
      {"PRINT 32767", "32767 \r\n"},
      {"BBS@OPEN", ""},
      {"PRINT FOO BAR BAZ", "FOO BAR BAZ \r\n"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lib.Call(c.text), c.reply) << c.text;
  EXPECT_EQ(lib.st().ConsoleMessage, "FOO BAR BAZ ") << "PRINT on PROMPT also writes the console";
  lib.Call("PRINT 4", "NODE2");
  EXPECT_EQ(lib.st().ConsoleMessage, "FOO BAR BAZ ");
}

TEST(LibraryCall, FailedCallKeepsOutAndTheEffectsBeforeIt) {
  LiveLibrary lib;
  std::string text = "LET B=2:PRINT 40000:LET C=3", out = "before";
  EXPECT_FALSE(lib.app->CallProc("PROMPT", text, out));
  EXPECT_EQ(out, "before");
  EXPECT_EQ(text, "");
  EXPECT_EQ(VariableValue(lib.st(), "B"), "2");
  EXPECT_EQ(VariableValue(lib.st(), "C"), "<unset>");
  // Every unguarded out-of-range word fails the whole text, also inside INCERTLINE and
  // past the eighth word of a print list.
  for (const char* failing : {"LET D=70000", "INCERTLINE PRINT -40000:LET E=1",
                              "PRINT 1 2 3 4 5 6 7 8 9 99999", "SAY 40000"})
    EXPECT_EQ(lib.Call(failing), "<failed>") << failing;
  EXPECT_EQ(VariableValue(lib.st(), "E"), "<unset>");
}

TEST(LibraryCall, QuotedWordsKeepTheirQuotesAndBlanks) {
  LiveLibrary lib;
  // The blank behind a closing quote is read as a word of its own: an empty one.
  EXPECT_EQ(lib.Call("PRINT \"A  B\" C"), "\"A  B\"  C \r\n");
  EXPECT_EQ(lib.Call("PRINT RAMDISK$"), "RAMDISK$ \r\n");
  EXPECT_EQ(lib.Call("PRINT \"X:Y\":PRINT 2"), "2 \r\n");
}

TEST(LibraryCall, LowerCaseTextIsStoredUpperCase) {
  LiveLibrary lib;
  lib.Call("10 let name=hello");
  lib.Call("let x=abc");
  EXPECT_EQ(lib.st().ProgramLines[10], "LET NAME=HELLO ");
  EXPECT_EQ(VariableValue(lib.st(), "X"), "ABC");
}

TEST(LibraryStatementSet, LeftOutStatementsDoNothing) {
  LiveLibrary lib;
  lib.Call("DEBUG HELLO:FONTSIZE 30:BBS@TEXT HI");
  EXPECT_EQ(lib.st().win.debugText, "");
  EXPECT_EQ(lib.st().win.consoleFontPoints, 0);
  EXPECT_EQ(lib.st().BbsWindowText, "");
  EXPECT_EQ(lib.app->windows().Existing(WindowId::BbsWindow), nullptr);
  lib.Call("SHOWSETTINGS 1:BBSSHOW:SHOWMENU");
  EXPECT_EQ(lib.app->windows().Existing(WindowId::PortSettings, 1), nullptr);
  EXPECT_EQ(lib.app->windows().Existing(WindowId::MenuBar), nullptr);
}

TEST(LibraryStatementSet, ByeAndExitOnlyCloseTheMidiOutput) {
  LiveLibrary lib;
  lib.st().ConsoleMessage.clear();
  lib.Call("BYE");
  lib.Call("EXIT");
  EXPECT_EQ(lib.midiClosed, 2);
  EXPECT_TRUE(lib.dialogs.shown.empty());
  EXPECT_EQ(lib.st().ConsoleMessage, "");
  EXPECT_EQ(lib.st().NodeOutput[1], "");
  EXPECT_TRUE(lib.app->console().isVisible());
  EXPECT_TRUE(lib.app->console().Heartbeat().isActive());
  EXPECT_EQ(lib.Call("PRINT 1"), "1 \r\n");
}

TEST(LibraryStatementSet, NodeOutNamesLinesByNumberOnly) {
  LiveLibrary lib;
  for (const char* text : {"NODEOUT 6 HELLO", "NODEOUT 7 THERE", "NODEOUT VBTERM NO",
                           "NODEOUT PROMPT NO", "NODEOUT 8 NO"})
    lib.Call(text);
  EXPECT_EQ(lib.st().NodeOutput[6], "HELLO \r");
  EXPECT_EQ(lib.st().NodeOutput[7], "THERE \r");
  EXPECT_EQ(lib.st().NodeOutput[1], "");
  EXPECT_EQ(lib.st().NodeOutput[8], "");
}

TEST(LibraryStatementSet, ExcelOnlyFillsTheLinkWindowsBoxes) {
  LiveLibrary lib;
  EXPECT_EQ(lib.Call("EXCEL R1 C1 HELLO WORLD:PRINT 1"), "1 \r\n");
  EXPECT_EQ(lib.st().win.excelBoxes[0], "R1");
  EXPECT_EQ(lib.st().win.excelBoxes[1], "C1");
  EXPECT_EQ(lib.st().win.excelBoxes[2], "HELLO WORLD:");
}

TEST(LibraryStatementSet, SayHandsOverTheEvaluatedList) {
  LiveLibrary lib;
  std::string said;
  lib.app->windows().hooks.say = [&said](const std::string& t) { said = t; };
  lib.Call("LET W=WORLD:SAY HELLO W");
  EXPECT_EQ(said, "HELLO WORLD ");
}

TEST(LibraryStatementSet, ChatIsTakenOnlyFromTheConsoleOrMainLine) {
  LiveLibrary lib;
  lib.Call("CHAT X HELLO", "NODE2");
  lib.Call("CHAT X HELLO", "PROMPT$");
  EXPECT_EQ(lib.st().ChatInbox, "");
  lib.Call("CHAT X HELLO", "PROMPT");
  EXPECT_EQ(lib.st().ChatInbox, "HELLO \r\n");
}

TEST(LibraryStatementSet, HostileCallerOnAnyLineChangesNothingOfTheHost) {
  LiveLibrary lib;
  lib.app->console().Heartbeat().stop();
  lib.temp.Write("basic/L.COB", " 20 PRINT 9\r\n");
  lib.Call("10 PRINT 1");
  const std::string status = lib.st().RunStatusWord;
  const char* hostile[] = {"SAVE P:CAD X:RUN:NEW:DOSPROMPT:QBASIC", "INCERTLINE SAVE Q",
                           "BYE", "EXIT", "SRUN", "RUNTIMER", "LOAD L", "INCERTTIMER L",
                           "GOTO 10", "NODEOUT 3 X", "SENDNODE3 X", "SENDNODE0 X"};
  for (const char* channel : {"VBTERM", "NODE2", "NODE7"})
    for (const char* text : hostile) lib.Call(text, channel);
  // The same texts arriving on the lines themselves, run by the heartbeat.
  for (const char* text : hostile) {
    for (size_t line = 1; line <= 7; ++line) lib.st().NodeInput[line] = std::string(text) + "\r";
    ConsoleHeartbeat(lib.host());
  }
  EXPECT_FALSE(lib.temp.Exists("basic/P.COB"));
  EXPECT_FALSE(lib.temp.Exists("basic/Q.COB"));
  EXPECT_FALSE(lib.temp.Exists("CADOBJ.DAT"));
  EXPECT_TRUE(lib.launcher.started.empty());
  EXPECT_TRUE(lib.dialogs.shown.empty());
  EXPECT_EQ(lib.midiClosed, 0);
  EXPECT_EQ(lib.st().ProgramLines[10], "PRINT 1 ");
  EXPECT_EQ(lib.st().ProgramLines[20], "");
  EXPECT_EQ(lib.st().ProgramRunning, 0);
  EXPECT_EQ(lib.st().TimerProgramsOn, 0);
  EXPECT_EQ(lib.st().RunStatusWord, status);
  EXPECT_EQ(lib.st().NodeOutput[0], "");
  for (size_t line = 1; line <= 7; ++line) EXPECT_EQ(lib.st().NodeOutput[line], "") << line;
}

TEST(LibraryStartUp, ConsoleSaysPathAndRamdiskWithoutBanner) {
  LiveLibrary lib(false);
  lib.temp.Write("ramdrives/disklist.txt", "R1,R2\r\n");
  lib.temp.Write("genmidi.txt", "Acoustic Grand Piano\r\n");
  lib.temp.Write("qbasic/incom.txt", "OLD");
  lib.app->Start();
  const std::string path = lib.temp.path().string();
  EXPECT_EQ(lib.st().ConsoleMessage, "path is " + path + "\r\nRamdisk is set to R1\r\nR2\r\n\r\n");
  EXPECT_EQ(lib.st().ConsoleScreenText, " \r\n ##\r\nBasic\r\n<empty>");
  EXPECT_EQ(lib.app->console().windowTitle(), "VorlashBBS");
  for (size_t line = 0; line <= 7; ++line) EXPECT_EQ(lib.st().NodeMode[line], "BBS");
  EXPECT_EQ(lib.temp.Read("qbasic/incom.txt"), " \r\n");
  EXPECT_TRUE(lib.temp.Read("qbasic/outcom.txt").starts_with("print bbs on"));
  EXPECT_EQ(lib.app->console().Heartbeat().interval(), 120);
  EXPECT_FALSE(lib.app->console().BridgeTimer().isActive());
  for (WindowId id : {WindowId::Midi, WindowId::Tone, WindowId::Graphics, WindowId::SourceEditor,
                      WindowId::NodeList, WindowId::Chat, WindowId::SpreadsheetLink,
                      WindowId::DrawingEditor, WindowId::Joystick}) {
    QWidget* w = lib.app->windows().Existing(id);
    ASSERT_NE(w, nullptr) << static_cast<int>(id);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->testAttribute(Qt::WA_QuitOnClose));
  }
  EXPECT_NE(lib.app->windows().Existing(WindowId::Terminal, 0), nullptr);
  EXPECT_EQ(lib.app->windows().Existing(WindowId::BbsWindow), nullptr);
  EXPECT_TRUE(lib.dialogs.shown.empty());
}

TEST(LibraryStartUp, MissingRamdiskListAddsNoRamdiskLine) {
  LiveLibrary lib(false);
  lib.temp.Write("genmidi.txt", "Acoustic Grand Piano\r\n");
  lib.app->Start();
  EXPECT_EQ(lib.st().ConsoleMessage, "path is " + lib.temp.path().string());
  EXPECT_EQ(lib.st().RamdiskList, "");
}

TEST(LibraryWindows, ClosingConsoleOrGraphicsOnlyClosesTheMidiOutput) {
  LiveLibrary lib;
  EXPECT_TRUE(lib.app->console().close());
  EXPECT_EQ(lib.midiClosed, 1);
  QWidget* gr = lib.app->windows().Existing(WindowId::Graphics);
  ASSERT_NE(gr, nullptr);
  gr->close();
  EXPECT_EQ(lib.midiClosed, 2);
  EXPECT_TRUE(lib.dialogs.shown.empty());
  EXPECT_EQ(lib.st().NodeOutput[1], "");
  EXPECT_EQ(lib.Call("PRINT 2"), "2 \r\n");
}

}  // namespace
}  // namespace vor::test

namespace vor::test {
namespace {

TEST(LibraryHeartbeat, RunsALineOnlyOnCrAndReplacesItsOutput) {
  LiveLibrary lib;
  lib.app->console().Heartbeat().stop();
  HostState& st = lib.st();
  lib.Call("LET A=5:SENDNODE3 QUEUED:SENDNODE4 WAITING");
  st.NodeInput[3] = "print a\r";
  st.NodeInput[4] = "BEEP\r";
  st.NodeInput[5] = "LET F=1\n";  // LF alone: waits for more
  st.NodeInput[6] = "PRINT 40000\r";
  st.NodeOutput[6] = "KEPT";
  st.NodeMode[8] = "BBS";
  st.NodeInput[8] = "LET G=1\r";  // no line 8 in the library
  ConsoleHeartbeat(lib.host());
  EXPECT_EQ(st.NodeOutput[3], "5 \r\n");
  EXPECT_EQ(st.NodeOutput[4], "");
  EXPECT_EQ(st.NodeInput[5], "LET F=1\n");
  EXPECT_EQ(st.NodeInput[6], "") << "a failed run is abandoned, its input emptied";
  EXPECT_EQ(st.NodeOutput[6], "KEPT");
  EXPECT_EQ(st.NodeInput[8], "LET G=1\r");
  EXPECT_EQ(VariableValue(st, "G"), "<unset>");
}

TEST(LibraryHeartbeat, LineRunsItsLastWordWithoutTheCr) {
  LiveLibrary lib;
  lib.app->windows().Hide(WindowId::NodeList, 0);
  lib.st().NodeInput[2] = "NODELIST\r";
  ConsoleHeartbeat(lib.host());
  EXPECT_TRUE(lib.app->windows().Existing(WindowId::NodeList)->isVisible());
}

TEST(LibraryHeartbeat, NeitherReadsTheExchangeFolderNorShowsAKey) {
  LiveLibrary lib;
  lib.app->console().Heartbeat().stop();
  lib.temp.Write("EVORLASH/OUTCOM.TXT", "LET Z=1");
  ConsoleKeyPress(lib.host(), 'Q');
  for (int i = 0; i < 6; ++i) ConsoleHeartbeat(lib.host());
  EXPECT_EQ(VariableValue(lib.st(), "Z"), "<unset>");
  EXPECT_EQ(lib.temp.Read("EVORLASH/OUTCOM.TXT"), "LET Z=1");
  EXPECT_EQ(lib.st().LastConsoleKey, "");
  EXPECT_TRUE(lib.st().ConsolePrinted.starts_with(lib.st().RunStatusWord + "\r\n"))
      << lib.st().ConsolePrinted;
}

TEST(LibraryHeartbeat, TrafficDumpHasSixteenDigitsPerCharacter) {
  LiveLibrary lib;
  lib.app->console().Heartbeat().stop();
  lib.st().win.nodeListNumber = 7;
  lib.st().NodeMode[7] = "CHAT";  // not run, only dumped
  lib.st().NodeInput[7] = "A";
  lib.st().NodeOutput[7] = "b\r";
  ConsoleHeartbeat(lib.host());
  EXPECT_EQ(lib.st().NodeTrafficDump,
            "Ab\r\r\n0000000001000001 A 65\r\n0000000001100010 b 98\r\n0000000000001101 \r 13\r\n");
}

TEST(LibraryNodeList, AllViewRowsHaveNoUserName) {
  HostState st;
  BuildProfile p = LibraryProfile();
  for (size_t n = 0; n <= 7; ++n) st.NodeMode[n] = "BBS";
  st.NodeLineSettings[2] = "9600,n,8,1";
  st.NodeInput[2] = "HELLO";
  st.NodeOutput[2] = "NOT SHOWN";
  st.NodeUserTable[2][5] = "SOMEONE";
  NodeListBoxes boxes;
  boxes.atCommands[2] = "ATZ";
  boxes.comPorts[2] = "2";
  const std::string view = NodeListAllView(st, boxes, p.nodeListRows, p.nodeListShowsUsers);
  EXPECT_NE(view.find("\r\n[2] 9600,n,8,1 ] BBS [ ATZ] PORT2 ] HELLO\r\n[3]  ] BBS [ ] PORT ] \r\n"),
            std::string::npos)
      << view;
  EXPECT_TRUE(view.ends_with("[7]  ] BBS [ ] PORT ] \r\n")) << view;
  EXPECT_EQ(view.find("SOMEONE"), std::string::npos);
}

TEST(LibraryWindows, LowerCaseKeySteersTheScene) {
  LiveLibrary lib;
  QWidget* gr = lib.app->windows().Existing(WindowId::Graphics);
  ASSERT_NE(gr, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k");
  QCoreApplication::sendEvent(gr, &press);
  EXPECT_EQ(lib.st().SceneDirectionH, "RIGHT");
}

TEST(LibraryTerminals, MainTerminalGreetsWhenItsPortOpens) {
  PtyPair com1, com2;
  LiveLibrary lib(false);
  lib.temp.Write("comports.ini", "COM1=" + com1.device() + "\nCOM2=" + com2.device() + "\n");
  lib.app->Start();
  auto terminal = [&lib](int n, int com) {
    lib.app->windows().Show(WindowId::Terminal, n);
    auto* w = qobject_cast<TerminalWindow*>(lib.app->windows().Existing(WindowId::Terminal, n));
    std::string error;
    EXPECT_TRUE(w->Comm().SetCommPort(com, error)) << error;
    return w;
  };
  TerminalWindow* main = terminal(0, 1);
  TerminalWindow* line2 = terminal(2, 2);
  main->MOpen_Click();
  line2->MOpen_Click();
  ASSERT_TRUE(main->Comm().PortOpen());
  ASSERT_TRUE(line2->Comm().PortOpen());
  EXPECT_EQ(com1.ReadFor(13), "port opened\r\n");
  RunEventsFor(100);
  EXPECT_EQ(com2.ReadAvailable(), "");
  main->MOpen_Click();  // closing sends nothing
  EXPECT_FALSE(main->Comm().PortOpen());
}

}  // namespace
}  // namespace vor::test
