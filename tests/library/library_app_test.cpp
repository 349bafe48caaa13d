// The library's interpreter and windows in one process with scripted dialogs: its
// statement set, its start-up and what closing its windows does.
#include <gtest/gtest.h>

#include "console_window.h"
#include "library_app.h"
#include "run_events.h"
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

TEST(LibraryStatementSet, SerialLineChannelsMeetTheLinesRefusals) {
  LiveLibrary lib;
  lib.Call("10 PRINT 1");
  for (const char* channel : {"VBTERM", "NODE2", "NODE7"}) {
    lib.Call("SAVE P:CAD X:RUN:NEW:DOSPROMPT:QBASIC", channel);
    lib.Call("INCERTLINE SAVE Q", channel);
  }
  EXPECT_FALSE(lib.temp.Exists("basic/P.COB"));
  EXPECT_FALSE(lib.temp.Exists("basic/Q.COB"));
  EXPECT_FALSE(lib.temp.Exists("CADOBJ.DAT"));
  EXPECT_TRUE(lib.launcher.started.empty());
  EXPECT_EQ(lib.st().ProgramLines[10], "PRINT 1 ");
  EXPECT_EQ(lib.st().ProgramRunning, 0);
}

TEST(LibraryStartUp, ConsoleSaysPathAndRamdiskWithoutBanner) {
  LiveLibrary lib(false);
  lib.temp.Write("ramdrives/disklist.txt", "R1,R2\r\n");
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
  LiveLibrary lib;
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
