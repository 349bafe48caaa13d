// The library's interpreter and windows in one process with scripted dialogs: its
// statement set, its start-up and what closing its windows does.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <filesystem>

#include "caller_desk.h"
#include "cansend_dialog.h"

#include "console_logic.h"
#include "console_window.h"
#include "library_app.h"
#include "library_profile.h"
#include "library_statements.h"
#include "monitors.h"
#include "node_list.h"
#include "node_list_window.h"
#include "port_settings_dialog.h"
#include "pty_pair.h"
#include "run_events.h"
#include "terminal_window.h"
#include "test_host.h"
#include "variables_window.h"

namespace vor::test {
namespace {

// Runs the library in the test's own process on a temporary folder, with scripted dialogs and a
// recording launcher in place of real ones. The app is declared after the three objects it is
// given, so it is destroyed first and they outlive it.
struct LiveLibrary {
  TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  std::unique_ptr<LibraryApp> app;
  int midiClosed = 0;

  // Pass false when a test has to put files into the data folder before start-up reads them, then
  // call Start by hand. The hook is set before Start and captures this, so the fixture must stay
  // where it was built.
  explicit LiveLibrary(bool start = true) {
    app = std::make_unique<LibraryApp>(temp.path(), &dialogs, &launcher);
    app->windows().hooks.closeMidiOutput = [this] { ++midiClosed; };
    if (start) app->Start();
  }
  HostState& st() { return app->state(); }
  Host& host() { return app->host(); }
  // One call of the class's method; "<failed>" when it failed.
  std::string Call(const std::string& text, const std::string& node = "PROMPT") {
    // CallProc takes both strings by reference and may change the text, hence the copy. A reply of
    // "<unchanged>" would mean that the call succeeded without writing its output.
    std::string t = text, out = "<unchanged>";
    if (!app->CallProc(node, t, out)) return "<failed>";
    return out;
  }
};

// The cases share one library and run in order: PRINT A answers 5 because the case before it set
// A. A text with two PRINTs replies with the last one's output, so "print 1:print 2" gives "2
// \r\n". Words that name no variable print as themselves.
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
  // The same statement from a serial line leaves the console's text alone, so FOO BAR BAZ from the
  // last PROMPT call must still stand there.
  lib.Call("PRINT 4", "NODE2");
  EXPECT_EQ(lib.st().ConsoleMessage, "FOO BAR BAZ ");
}

// Statements run from left to right until one fails, and nothing is rolled back: B is 2 because it
// was set before PRINT 40000 failed, while LET C=3 is not reached. The caller's output keeps its
// old value, but the text is emptied all the same.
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
  // LET E=1 stood behind the failing PRINT in the INCERTLINE text, so E staying unset shows that
  // the rest of such a text is dropped too.
  EXPECT_EQ(VariableValue(lib.st(), "E"), "<unset>");
}

TEST(LibraryCall, QuotedWordsKeepTheirQuotesAndBlanks) {
  LiveLibrary lib;
  // The blank behind a closing quote is read as a word of its own: an empty one.
  EXPECT_EQ(lib.Call("PRINT \"A  B\" C"), "\"A  B\"  C \r\n");
  EXPECT_EQ(lib.Call("PRINT RAMDISK$"), "RAMDISK$ \r\n");
  // The reply holds the last PRINT's output, so this shows that a colon inside quotes does not
  // keep the statement behind the quoted word from running.
  EXPECT_EQ(lib.Call("PRINT \"X:Y\":PRINT 2"), "2 \r\n");
}

TEST(LibraryCall, LowerCaseTextIsStoredUpperCase) {
  LiveLibrary lib;
  lib.Call("10 let name=hello");
  lib.Call("let x=abc");
  // A text that begins with a number is stored under that number instead of being run. The number
  // itself is cut off and a blank follows the last word.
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

TEST(LibraryStatementSet, NoWordFromALineReachesTheOperatorsDesk) {
  LiveLibrary lib;
  // Comparing whole lists rather than their sizes makes a failure print the entries that should
  // not be there.
  EXPECT_EQ(WordsNotSent(LibraryStatements()), std::vector<std::string>{});
  for (const char* channel : {"VBTERM", "NODE2"})
    EXPECT_EQ(CallerDeskFaults(lib.host(), lib.app->windows(), lib.dialogs, lib.launcher, channel),
              std::vector<std::string>{});
}

TEST(LibraryStatementSet, ByeAndExitOnlyCloseTheMidiOutput) {
  LiveLibrary lib;
  // Start-up leaves its path line in the console text, so it is cleared first; otherwise the check
  // for an empty message after BYE and EXIT could not hold.
  lib.st().ConsoleMessage.clear();
  lib.Call("BYE");
  lib.Call("EXIT");
  // Each of the two words runs the hook once. The checks below show that the console stays
  // visible, its heartbeat keeps ticking and later calls are still answered.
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
  for (const char* text : {"NODEOUT 6 HELLO", "NODEOUT 6 AGAIN", "NODEOUT 7 THERE",
                           "NODEOUT VBTERM NO", "NODEOUT PROMPT NO", "NODEOUT 8 NO"})
    lib.Call(text);
  EXPECT_EQ(lib.st().NodeOutput[6], "HELLO \rAGAIN \r") << "queued output is kept, not replaced";
  EXPECT_EQ(lib.st().NodeOutput[7], "THERE \r");
  EXPECT_EQ(lib.st().NodeOutput[1], "");
  EXPECT_EQ(lib.st().NodeOutput[8], "");
}

TEST(LibraryStatementSet, ExcelOnlyFillsTheLinkWindowsBoxes) {
  LiveLibrary lib;
  EXPECT_EQ(lib.Call("EXCEL R1 C1 HELLO WORLD:PRINT 1"), "1 \r\n");
  EXPECT_EQ(lib.st().win.excelBoxes[0], "R1");
  EXPECT_EQ(lib.st().win.excelBoxes[1], "C1");
  // The first two words fill boxes 0 and 1 and the remainder goes into box 2, including the colon
  // that ends the statement. PRINT 1 behind that colon still runs and gives the reply.
  EXPECT_EQ(lib.st().win.excelBoxes[2], "HELLO WORLD:");
}

TEST(LibraryStatementSet, SayHandsOverTheEvaluatedList) {
  LiveLibrary lib;
  std::string said;
  lib.app->windows().hooks.say = [&said](const std::string& t) { said = t; };
  lib.Call("LET W=WORLD:SAY HELLO W");
  // The hook gets the list after evaluation: HELLO has no value and stays as it is, W becomes
  // WORLD, and a blank follows each word.
  EXPECT_EQ(said, "HELLO WORLD ");
}

TEST(LibraryStatementSet, ChatIsTakenOnlyFromTheConsoleOrMainLine) {
  LiveLibrary lib;
  lib.Call("CHAT X HELLO", "NODE2");
  // PROMPT$ differs from PROMPT by its last character and is still refused, so comparing just the
  // beginning of the channel name would not be enough.
  lib.Call("CHAT X HELLO", "PROMPT$");
  EXPECT_EQ(lib.st().ChatInbox, "");
  lib.Call("CHAT X HELLO", "PROMPT");
  // The first word after CHAT does not reach the inbox: of X HELLO just HELLO is kept, with its
  // blank and a line end.
  EXPECT_EQ(lib.st().ChatInbox, "HELLO \r\n");
}

TEST(LibraryStatementSet, HostileCallerOnAnyLineChangesNothingOfTheHost) {
  LiveLibrary lib;
  // With the timer stopped, the lines are run by the direct ConsoleHeartbeat calls below, once for
  // each text.
  lib.app->console().Heartbeat().stop();
  lib.temp.Write("basic/L.COB", " 20 PRINT 9\r\n");
  // Entered from PROMPT, where it is accepted, so that NEW, RUN, SAVE and GOTO have a program they
  // could act on. It must still be there unchanged at the end.
  lib.Call("10 PRINT 1");
  const std::string status = lib.st().RunStatusWord;
  const char* hostile[] = {"SAVE P:CAD X:RUN:NEW:DOSPROMPT:QBASIC", "INCERTLINE SAVE Q",
                           "BYE", "EXIT", "SRUN", "RUNTIMER", "LOAD L", "INCERTTIMER L",
                           "GOTO 10", "NODEOUT 3 X", "SENDNODE3 X", "SENDNODE0 X"};
  for (const char* channel : {"VBTERM", "NODE2", "NODE7"})
    for (const char* text : hostile) lib.Call(text, channel);
  // The same texts arriving on the lines themselves, run by the heartbeat.
  for (const char* text : hostile) {
    // The CR is what makes the heartbeat run a line's input; without it the texts would just wait
    // and the checks below would pass without having tested anything.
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
  // The comma in the list file becomes a line break: "R1,R2" is shown as R1 and R2 on lines of
  // their own, followed by an empty line.
  EXPECT_EQ(lib.st().ConsoleMessage, "path is " + path + "\r\nRamdisk is set to R1\r\nR2\r\n\r\n");
  EXPECT_EQ(lib.st().ConsoleScreenText, " \r\n ##\r\nBasic\r\n<empty>");
  EXPECT_EQ(lib.app->console().windowTitle(), "VorlashBBS");
  for (size_t line = 0; line <= 7; ++line) EXPECT_EQ(lib.st().NodeMode[line], "BBS");
  // The file held OLD before Start, so this shows that start-up overwrites what an earlier session
  // left there instead of adding to it.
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
    // Qt ends an application when the last visible window with this attribute closes. The
    // library's windows live inside a client's application, so they must not carry it, or closing
    // them could end the client.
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
  // Without the list file the message stops right after the path, with no line break behind it,
  // unlike the message of a start that finds the list.
  EXPECT_EQ(lib.st().ConsoleMessage, "path is " + lib.temp.path().string());
  EXPECT_EQ(lib.st().RamdiskList, "");
}

TEST(LibraryWindows, ClosingConsoleOrGraphicsOnlyClosesTheMidiOutput) {
  LiveLibrary lib;
  // close() returns true when the window accepted the close event. The count then goes to 1, and
  // to 2 when the graphics window closes, while calls are still answered with both windows gone.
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
  // Start-up has already shown this window, so it is hidden first; otherwise its being visible
  // would not prove that GR ran. The word is recognised only if the CR behind it has been taken
  // off.
  lib.app->windows().Hide(WindowId::Graphics, 0);
  lib.st().NodeInput[2] = "GR\r";
  ConsoleHeartbeat(lib.host());
  EXPECT_TRUE(lib.app->windows().Existing(WindowId::Graphics)->isVisible());
}

TEST(LibraryHeartbeat, NeitherReadsTheExchangeFolderNorShowsAKey) {
  LiveLibrary lib;
  lib.app->console().Heartbeat().stop();
  lib.temp.Write("EVORLASH/OUTCOM.TXT", "LET Z=1");
  ConsoleKeyPress(lib.host(), 'Q');
  // Several beats instead of one, so that something done on just some of the beats would show as
  // well.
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
  // Input and output are joined to "Ab\r" and dumped first as they are, then one line follows for
  // each character with its binary code, the character and its decimal code. For example A is 65,
  // binary 1000001, filled with zeros on the left to sixteen digits.
  EXPECT_EQ(lib.st().NodeTrafficDump,
            "Ab\r\r\n0000000001000001 A 65\r\n0000000001100010 b 98\r\n0000000000001101 \r 13\r\n");
}

TEST(LibraryNodeList, AllViewByteForByteAndNoMusicView) {
  LiveLibrary lib;
  lib.app->console().Heartbeat().stop();
  HostState& st = lib.st();
  st.NodeLineSettings[2] = "9600,n,8,1";
  st.NodeInput[2] = "HELLO";
  st.NodeOutput[2] = "NOT SHOWN";
  st.NodeUserTable[2][5] = "SOMEONE";
  // The list must show this input as "BBS@USERNAME ANN": the word behind the name is held back, so
  // what a caller types there does not appear on the operator's screen.
  st.NodeInput[5] = "BBS@USERNAME ANN SECRET";
  st.NodeInput[0] = "IN0";
  st.NodeOutput[0] = "OUT0";
  for (int line = 1; line <= 7; ++line) {
    auto* d = NodeSettingsDialog(lib.app->windows(), line == 1 ? 0 : line);
    ASSERT_NE(d, nullptr) << line;
    d->SetComPortText(std::to_string(line + 10));
    d->SetAtCommandsText(line == 2 ? "ATZ" : "");
  }
  lib.app->windows().Show(WindowId::NodeList, 0);
  auto* list = qobject_cast<NodeListWindow*>(lib.app->windows().Existing(WindowId::NodeList));
  ASSERT_NE(list, nullptr);
  list->NodeListTick();
  EXPECT_EQ(list->StatusText(),
            "winsock [ 0\r\n\r\n"
            "Ramdisk Currently Off\r\n"
            "ramdisk1 [ \r\n"
            " [0 QBASIC ] BBS ] off ]  [ [ IN0 : OUT0\r\n"
            "[1]  ] BBS [ ] PORT11 ] \r\n"
            "[2] 9600,n,8,1 ] BBS [ ATZ] PORT12 ] HELLO\r\n"
            "[3]  ] BBS [ ] PORT13 ] \r\n"
            "[4]  ] BBS [ ] PORT14 ] \r\n"
            "[5]  ] BBS [ ] PORT15 ] BBS@USERNAME ANN\r\n"
            "[6]  ] BBS [ ] PORT16 ] \r\n"
            "[7]  ] BBS [ ] PORT17 ] \r\n");
  // No music view: its word leaves the list as it was, and the menu does not offer it.
  const std::string all = list->StatusText();
  list->ViewWordBox()->setText("MUSIC");
  list->NodeListTick();
  EXPECT_EQ(list->StatusText(), all);
  EXPECT_EQ(list->Entry("MUSIC SHARRING"), nullptr);
  list->ViewWordBox()->setText("NODE");
  list->LineNumberBox()->setText("3");
  // The heartbeat writes this dump itself, so it has to stay stopped here; a beat before the tick
  // could replace the text that the view is expected to show.
  st.NodeTrafficDump = "DUMP";
  list->NodeListTick();
  EXPECT_EQ(list->StatusText(), "node  3\r\n\r\nDUMP");
}

TEST(LibraryWindows, LowerCaseKeySteersTheScene) {
  LiveLibrary lib;
  QWidget* gr = lib.app->windows().Existing(WindowId::Graphics);
  ASSERT_NE(gr, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, "k");
  // sendEvent delivers the key before it returns, so the direction can be checked at once without
  // running the event loop.
  QCoreApplication::sendEvent(gr, &press);
  EXPECT_EQ(lib.st().SceneDirectionH, "RIGHT");
}

TEST(LibraryTerminals, MainTerminalGreetsWhenItsPortOpens) {
  // Declared before the library so that the pseudo-terminals outlive the windows that have them
  // open.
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
  // Thirteen bytes are the eleven letters and blank of "port opened" plus CR and LF.
  EXPECT_EQ(com1.ReadFor(13), "port opened\r\n");
  // Gives a greeting from the second terminal time to arrive before its absence is checked;
  // looking at once could miss one that comes late.
  RunEventsFor(100);
  EXPECT_EQ(com2.ReadAvailable(), "");
  main->MOpen_Click();  // closing sends nothing
  EXPECT_FALSE(main->Comm().PortOpen());
}

}  // namespace
}  // namespace vor::test

namespace vor::test {
namespace {

// The library's seven terminals on pseudo-terminal pairs: terminal n on COMn, the far
// end of each read into a text whenever events run, unless the test holds it (then what
// a terminal sends waits in its buffers).
struct LibraryLines : LiveLibrary {
  PtyPair com[8];
  std::string far[8];
  // Setting an entry to false leaves that line's data unread. Once the buffers between the two
  // ends are full, the terminal cannot finish sending, which lets a test catch a transmission
  // halfway.
  bool reading[8] = {true, true, true, true, true, true, true, true};
  QTimer reader;

  LibraryLines() {
    std::string ini;
    for (int n = 0; n < 8; ++n) ini += "COM" + std::to_string(n) + "=" + com[n].device() + "\n";
    temp.Write("comports.ini", ini);
    // The far ends are read by a timer on the same thread, so far[n] grows only while events run.
    // A test has to run events before it looks for what a terminal sent.
    QObject::connect(&reader, &QTimer::timeout, [this] {
      for (int n = 0; n < 8; ++n)
        if (reading[n]) far[n] += com[n].ReadAvailable();
    });
    reader.start(1);
  }
  // Shows terminal n, puts it on COMn and opens the port. The number must be one that has a
  // terminal, 0 or 2 to 7, because the window is used without a further check.
  TerminalWindow* Open(int n) {
    app->windows().Show(WindowId::Terminal, n);
    auto* w = qobject_cast<TerminalWindow*>(app->windows().Existing(WindowId::Terminal, n));
    std::string error;
    EXPECT_TRUE(w->Comm().SetCommPort(n, error)) << error;
    w->MOpen_Click();
    EXPECT_TRUE(w->Comm().PortOpen());
    return w;
  }
  std::string WriteFile(const std::string& name, size_t size) {
    std::string bytes(size, '\0');
    // The letters step by 7 and shift by one more after each 251 bytes, so the pattern repeats
    // only after 251 * 26 = 6526 bytes. As 65536 is no multiple of that, a piece that is lost,
    // doubled or out of order changes the received text.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
    temp.Write(name, bytes);
    return bytes;
  }
  std::string PathOf(const std::string& name) { return (temp.path() / name).string(); }
};

TEST(LibraryTerminals, OnlyTheSevenLinesHaveTerminalsAndEachHasItsFiles) {
  LiveLibrary lib;
  HostWindows& w = lib.app->windows();
  for (int n : {1, 8, 24}) {
    EXPECT_EQ(w.Window(WindowId::Terminal, n), nullptr) << n;
    EXPECT_EQ(w.Window(WindowId::PortSettings, n), nullptr) << n;
  }
  lib.Call("NODE8SHOW:NODE1SHOW");
  EXPECT_EQ(w.Existing(WindowId::Terminal, 1), nullptr);
  EXPECT_EQ(w.Existing(WindowId::Terminal, 8), nullptr);
  for (int n : {0, 2, 3, 4, 5, 6, 7}) {
    auto* t = qobject_cast<TerminalWindow*>(w.Window(WindowId::Terminal, n));
    ASSERT_NE(t, nullptr) << n;
    // findChild returns the first menu it finds, which is expected to be the one whose first entry
    // opens a log file.
    QMenu* file = t->menuBar()->findChild<QMenu*>();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions().front()->text(), "&Open Log File...") << n;
    EXPECT_EQ(t->Action("Force Login"), nullptr) << n;
  }
}

TEST(LibraryTerminals, LogAsksBeforeReplacingAndKeepsWhatTheTerminalShows) {
  LibraryLines lib;
  lib.app->Start();
  TerminalWindow* t = lib.Open(2);
  std::string error;
  ASSERT_TRUE(t->Comm().SetRThreshold(1, error));
  lib.temp.Write("a.log", "OLD\r\n");
  struct Case {
    std::deque<DialogAnswer> answers;  // to "Replace existing file - ...?"
    const char* logged;
  } cases[] = {
      {{DialogAnswer::No}, "OLD\r\nHI\r\n"},
      {{DialogAnswer::Yes}, "HI\r\n"},
      {{DialogAnswer::Cancel, DialogAnswer::No}, "OLD\r\nHI\r\n"},  // Cancel: the dialog again
  };
  for (const Case& c : cases) {
    // Written anew for each case, because the case before it has added to the file or replaced it.
    lib.temp.Write("a.log", "OLD\r\n");
    lib.dialogs.shown.clear();
    lib.dialogs.answers = c.answers;
    // One path is needed for each answer, since Cancel brings the file dialog back: the case with
    // Cancel and No asks for a file twice and therefore queues the path twice.
    for (size_t i = 0; i < c.answers.size(); ++i) lib.dialogs.texts.push_back(lib.PathOf("a.log"));
    t->OpenLogFile();
    ASSERT_TRUE(t->LogOpen());
    EXPECT_EQ(lib.dialogs.shown.front().title, "Open Communications Log File");
    EXPECT_EQ(lib.dialogs.shown.front().text, "Log Files (*.LOG)|*.log|All Files (*.*)|*.*");
    EXPECT_EQ(lib.dialogs.shown[1].text, "Replace existing file - " + lib.PathOf("a.log") + "?");
    EXPECT_EQ(t->windowTitle(), "MSComm Terminal - a.log");
    EXPECT_FALSE(t->Action("&Open Log File...")->isEnabled());
    // The line end is sent as LF CR but is expected in the log as CR LF, so the log follows what
    // the terminal makes of the bytes and not their order on the line.
    lib.com[2].Write("HI\n\r");
    ASSERT_TRUE(RunEventsUntil([&] { return lib.temp.Read("a.log") == c.logged; }))
        << lib.temp.Read("a.log");
    t->Action("&Close Log File")->trigger();
    EXPECT_FALSE(t->LogOpen());
    EXPECT_EQ(t->windowTitle(), "MSComm Terminal");
    EXPECT_TRUE(t->Action("&Open Log File...")->isEnabled());
    EXPECT_FALSE(t->Action("&Close Log File")->isEnabled());
  }
  // A log that takes no more: Retry writes again, Cancel gives the log up.
  std::filesystem::create_symlink("/dev/full", lib.temp.path() / "full.log");
  lib.dialogs.texts.push_back(lib.PathOf("full.log"));
  lib.dialogs.answers = {DialogAnswer::No, DialogAnswer::Retry, DialogAnswer::Cancel};
  lib.dialogs.shown.clear();
  t->OpenLogFile();
  ASSERT_TRUE(t->LogOpen());
  lib.com[2].Write("X");
  ASSERT_TRUE(RunEventsUntil([&] { return !t->LogOpen(); }));
  // The four are the file dialog, the question about replacing, the box for the first failed write
  // and, after Retry, the box for the second. Index 3 is thus the one answered with Cancel.
  ASSERT_EQ(lib.dialogs.shown.size(), 4u);
  EXPECT_EQ(lib.dialogs.shown[3].buttons, DialogButtons::RetryCancel);
  EXPECT_EQ(lib.dialogs.shown[3].icon, DialogIcon::Critical);
  EXPECT_EQ(t->windowTitle(), "MSComm Terminal");
  EXPECT_TRUE(t->Action("&Open Log File...")->isEnabled());
}

TEST(LibraryTerminals, TransmitSendsTheFilesExactBytes) {
  LibraryLines lib;
  lib.app->Start();
  TerminalWindow* t = lib.Open(3);
  const std::string bytes = lib.WriteFile("send.txt", 65536 * 2 + 32768);  // 2.5 pieces
  // Cancelling the dialog leaves the entry enabled; a missing file is named and asked again.
  lib.dialogs.texts = {std::nullopt};
  t->TransmitTextFile();
  EXPECT_TRUE(t->Action("&Transmit Text File...")->isEnabled());
  EXPECT_EQ(lib.dialogs.shown.back().title, "Send Text File");
  EXPECT_EQ(lib.dialogs.shown.back().text, "Text Files (*.TXT)|*.txt|All Files (*.*)|*.*");
  lib.dialogs.shown.clear();
  lib.dialogs.texts = {lib.PathOf("none.txt"), lib.PathOf("send.txt")};
  bool shownWhileSending = false;
  // TransmitTextFile runs events while it sends and returns when it is done, so the state during
  // sending can be seen only from a timer armed before the call. The result is kept in a variable
  // and checked afterwards.
  QTimer::singleShot(0, [&] {
    shownWhileSending = t->CancelWindow() && t->CancelWindow()->isVisible() &&
                        t->CancelWindow()->Message()->text() ==
                            QString::fromStdString("Transmitting Text File - " + lib.PathOf("send.txt")) &&
                        !t->Action("&Transmit Text File...")->isEnabled();
  });
  t->TransmitTextFile();
  EXPECT_EQ(lib.dialogs.shown[1].text, lib.PathOf("none.txt") + " not found!");
  EXPECT_EQ(lib.dialogs.shown[1].icon, DialogIcon::Exclamation);
  EXPECT_TRUE(shownWhileSending);
  ASSERT_TRUE(RunEventsUntil([&] { return lib.far[3].size() >= bytes.size(); }));
  // Waits a little longer after the expected size is reached, so that surplus bytes would arrive
  // and make the comparison fail.
  RunEventsFor(50);
  EXPECT_TRUE(lib.far[3] == bytes) << lib.far[3].size() << " of " << bytes.size();
  EXPECT_FALSE(t->Transmitting());
  EXPECT_FALSE(t->CancelWindow()->isVisible());
  EXPECT_TRUE(t->Action("&Transmit Text File...")->isEnabled());
}

TEST(LibraryTerminals, EachTerminalHasItsOwnCancel) {
  LibraryLines lib;
  lib.app->Start();
  TerminalWindow* two = lib.Open(2);
  TerminalWindow* five = lib.Open(5);
  const std::string long2 = lib.WriteFile("two.txt", 65536 * 3);
  lib.WriteFile("five.txt", 65536 * 4);
  lib.dialogs.texts = {lib.PathOf("two.txt"), lib.PathOf("five.txt")};
  lib.reading[5] = false;  // line 5 is still sending when its Cancel comes
  // Line 5's transmission starts while line 2's runs, and its cancel ends it alone.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(20, [&] {
      ASSERT_TRUE(five->Transmitting());
      five->CancelWindow()->findChild<QPushButton*>()->click();
    });
    five->TransmitTextFile();
  });
  two->TransmitTextFile();
  EXPECT_FALSE(five->Transmitting());
  ASSERT_TRUE(RunEventsUntil([&] { return lib.far[2].size() >= long2.size(); }));
  EXPECT_TRUE(lib.far[2] == long2) << lib.far[2].size();
}

TEST(LibraryTerminals, TransmitEndsWhenThePortWindowOrFileGoesAway) {
  enum class Gone { Port, Window, File };
  for (Gone gone : {Gone::Port, Gone::Window, Gone::File}) {
    LibraryLines lib;
    lib.app->Start();
    TerminalWindow* t = lib.Open(4);
    const std::string bytes = lib.WriteFile("send.txt", 65536 * 3);
    lib.reading[4] = false;  // the first piece waits for the far end
    lib.dialogs.texts = {lib.PathOf("send.txt")};
    // A QPointer turns null when its object is deleted, so it can still be asked after the window
    // is gone. The raw pointer t must not be used then, which is why that case leaves the loop
    // early.
    QPointer<TerminalWindow> window(t);
    QTimer::singleShot(30, [&] {
      if (gone == Gone::Port) t->MOpen_Click();
      // Deletes the window while its own TransmitTextFile is still on the call stack, so that
      // method must notice the loss and return without touching its members.
      if (gone == Gone::Window) delete t;
      if (gone == Gone::File) {
        // The file shrinks below what is left to send, and only then is the far end read again.
        // The first piece of 65536 bytes is followed by the remaining 4464, so exactly the first
        // 70000 bytes must arrive and the sending must end there.
        std::filesystem::resize_file(lib.temp.path() / "send.txt", 70000);
        lib.reading[4] = true;
      }
    });
    t->TransmitTextFile();
    if (gone == Gone::Window) {
      EXPECT_TRUE(window.isNull());
      continue;
    }
    EXPECT_FALSE(t->Transmitting());
    if (gone == Gone::Port) {
      EXPECT_FALSE(t->Comm().PortOpen());
      EXPECT_FALSE(t->Action("&Transmit Text File...")->isEnabled());
    } else {
      RunEventsFor(50);
      EXPECT_TRUE(lib.far[4] == bytes.substr(0, 70000)) << lib.far[4].size();
    }
  }
}

TEST(LibraryWindows, VariablesListedWithoutModeWordAndSettingsWithoutText) {
  LiveLibrary lib;
  lib.Call("LET A=5:VARIABLES");
  auto* vars = qobject_cast<VariablesWindow*>(lib.app->windows().Window(WindowId::Variables));
  ASSERT_NE(vars, nullptr);
  vars->ModeWord()->setText("BBS");  // not the library's: it always lists variables
  vars->VariablesMonitorTick();
  // The list must match the text for the word BASIC although the box says BBS, which shows that
  // the tick ignores the box.
  EXPECT_EQ(vars->ListText(), VariablesMonitorText(lib.st(), "BASIC"));
  EXPECT_NE(vars->ListText().find("A >-< 5\r\n"), std::string::npos);
  EXPECT_FALSE(vars->ModeWord()->isVisible());
  EXPECT_TRUE(vars->findChildren<QMenu*>().isEmpty());
  QWidget* lineOne = lib.app->windows().Window(WindowId::PortSettings, 0);
  ASSERT_NE(lineOne, nullptr);
  auto* status = lineOne->findChild<QLabel*>("Label1");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->text(), "");
}

}  // namespace
}  // namespace vor::test
