/*
 * Runs command texts on a test host and checks the replies, the host state and the calls made to
 * the windows. A text is split into lines and then into statements at unquoted colons; handlers
 * change the state or the reply, and a failing statement ends the text. The channel given with the
 * text decides what is refused and whether the console message is written. State carries over
 * between runs on one host, so the order of runs inside a test matters.
 */
#include <gtest/gtest.h>

#include "dispatcher.h"
#include "protocol.h"
#include "test_host.h"
#include "tokens.h"

namespace vor {
namespace {

// A hub that records what the interpreter asked of the windows.
struct RecordingHub : WindowHub {
  std::vector<std::string> calls;
  void Show(WindowId id, int n) override {
    calls.push_back("show " + std::to_string(static_cast<int>(id)) + " " + std::to_string(n));
  }
  void Beep() override { calls.push_back("beep"); }
  void GraphicsLine(int a, int b, int c, int d, int e) override {
    calls.push_back("line " + std::to_string(a) + "," + std::to_string(b) + "," +
                    std::to_string(c) + "," + std::to_string(d) + "," + std::to_string(e));
  }
  void RunDraw(const std::string& s, DrawPen& pen) override {
    calls.push_back("draw " + s + " from " + std::to_string(int(pen.x)));
    // Moving the shared pen makes the next DRAW show whether it continued from there or started
    // again at 0.
    pen.x += 10;
  }
};

TEST(Dispatcher, PrintRepliesAndWritesTheConsoleMessage) {
  test::TestHost t;
  // Each PRINT sets the reply anew, so only the second one's text comes back.
  EXPECT_EQ(t.Run("PRINT 1: PRINT 2"), "2 \r\n");
  EXPECT_EQ(t.host.state.ConsoleMessage, "2 ");
  EXPECT_EQ(t.Run("? 5", "NODE2"), "5 \r\n");
  EXPECT_EQ(t.host.state.ConsoleMessage, "2 ");  // only the console channels write it
}

TEST(Dispatcher, NumberedLinesAreStored) {
  test::TestHost t;
  // The number claims just the first statement, which is stored with its colon. PRINT B runs at
  // once and, B being unset, prints its name.
  EXPECT_EQ(t.Run("10 PRINT A: PRINT B"), "B \r\n");
  EXPECT_EQ(t.host.state.ProgramLines[10], "PRINT A:");
  EXPECT_EQ(t.host.state.LastProgramLine, 10);
  t.Run("0 BEEP");
  EXPECT_EQ(t.host.state.ProgramLines[0], "BEEP ");
  t.Run("00 PRINT 9");
  EXPECT_EQ(t.host.state.ProgramLines[0], "BEEP ");
  // A line number above 800 fails the statement and ends the text.
  EXPECT_EQ(t.Run("801 X:PRINT 1"), "");
  EXPECT_EQ(t.Run("40000 X:PRINT 1"), "");
  EXPECT_EQ(t.host.state.LastProgramLine, 10);
}

TEST(Dispatcher, LetMoveAndFailures) {
  test::TestHost t;
  // In "A = 5" the blank ends the name and the equals sign then ends an empty value, while "B=5"
  // has a single separator. MOVE goes towards 10 by 3: 13 becomes 10, but 9 stays, as 12 would be
  // past the target. Its results carry a leading blank in the sign's place, unlike the text LET
  // stores.
  struct Case {
    const char* text;
    const char* var;
    const char* value;
  } cases[] = {
      {"LET A = 5", "A", ""},  {"LET B=5", "B", "5"},  {"LET C 5", "C", "5"},
      {"LET X=9:MOVE X 10 3", "X", " 9"}, {"LET Y=13:MOVE Y 10 3", "Y", " 10"},
      {"LET Z=1:MOVE z 10 3", "Z", " 3"},  // z names no variable: it counts 0
  };
  for (const Case& c : cases) {
    t.Run(c.text);
    EXPECT_EQ(t.Var(c.var), c.value) << c.text;
  }
  // A resolved number beyond 16 bits fails the statement: nothing after it runs.
  SetVariable(t.host.state, "BIG", "40000");  // LET cannot: 40000 resolves to nothing
  EXPECT_EQ(t.Run("PRINT BIG:LET AFTER=1"), "");
  EXPECT_EQ(t.Var("AFTER"), "<unset>");
}

TEST(Dispatcher, LinesAndStatementsSplitAsReceived) {
  test::TestHost t;
  RecordingHub hub;
  t.host.hub = &hub;
  t.Run("BEEP\rBEEP");  // four characters after the CR: both lines run
  EXPECT_EQ(hub.calls.size(), 2u);
  hub.calls.clear();
  t.Run("BEEP\rX");
  EXPECT_EQ(hub.calls.size(), 1u);
  t.Run("LET Q=1\r\nLET R=2");
  EXPECT_EQ(t.Var("R"), "2");
  t.Run("LET S=\"A:B\"");
  EXPECT_EQ(t.Var("S"), "A:B");  // a quoted ":" does not split
  hub.calls.clear();
  t.Run("LINE 100 0 200 0 4");
  EXPECT_EQ(hub.calls, (std::vector<std::string>{"line 100,0,200,0,4"}));
  hub.calls.clear();
  t.Run("DRAW U5:DRAW R5");
  // Each drawing text keeps the character that ended it, a colon for the first and a blank for the
  // last. Both belong to one text, so the second starts where the pen was left.
  EXPECT_EQ(hub.calls, (std::vector<std::string>{"draw U5: from 0", "draw R5  from 10"}));
  hub.calls.clear();
  t.Run("DRAW U5");  // a new text starts at 0
  EXPECT_EQ(hub.calls, (std::vector<std::string>{"draw U5  from 0"}));
}

TEST(Dispatcher, SerialLinesAreRefusedWhatCouldHarmTheHost) {
  test::TestHost t;
  const char* refused[] = {"DOSPROMPT", "QBASIC", "NEW", "RUN", "SRUN", "RUNTIMER", "CAD X",
                           "SAVE X", "GOTO 10", "NODEOUT 2 hi", "SENDNODE3 hi", "SENDNODE0 hi",
                           "CHATNODE NODE2", "SENDCHAT hi"};
  for (const char* text : refused) {
    std::string reply = t.Run(std::string(text) + ":PRINT 1", "NODE3");
    EXPECT_EQ(reply, "1 \r\n") << text;  // refused, and the rest of the text runs
  }
  // The replies only show that the text went on. These checks follow the whole loop, so a trace
  // left by any of the refused statements would appear here.
  EXPECT_TRUE(t.launcher.started.empty());
  EXPECT_TRUE(t.dialogs.shown.empty());
  EXPECT_EQ(t.host.state.ProgramRunning, 0);
  EXPECT_EQ(t.host.state.GotoTarget, "");
  EXPECT_EQ(t.host.state.NodeOutput[2], "");
  EXPECT_EQ(t.host.state.NodeOutput[0], "");
  EXPECT_EQ(t.host.state.win.chatLineBox, "");
  EXPECT_EQ(t.host.state.win.chatMessageBox, "");
  EXPECT_FALSE(t.temp.Exists("CADOBJ.DAT"));
  // INCERTLINE carries the refusal into its text.
  t.Run("INCERTLINE DOSPROMPT", "VBTERM");
  EXPECT_TRUE(t.launcher.started.empty());
  // The console may.
  t.Run("DOSPROMPT");
  EXPECT_EQ(t.launcher.started.size(), 1u);
  EXPECT_EQ(t.host.state.ConsoleMessage, "DOS #  1234\r\n");
}

TEST(Dispatcher, LinesStoredFromACallerKeepTheirOrigin) {
  test::TestHost t;
  QueueNodeOutput(t.host, "NODE2", "BBS@REQUESTRBASIC A.COB");  // lines are awaited from line 2
  t.Run("10 DOSPROMPT", "NODE2");
  t.Run("20 DOSPROMPT");
  // The mark is kept for each stored line and follows the channel that stored it: 10 came from
  // NODE2, 20 from the console.
  EXPECT_TRUE(t.host.state.ProgramLineFromCaller[10]);
  EXPECT_FALSE(t.host.state.ProgramLineFromCaller[20]);
}

TEST(Dispatcher, LoginLinesAreRecordedWithoutThePassword) {
  // The record is cut after the user name up to the end of that line. That hides PRINT 2, which
  // shares the line with the login, but keeps PRINT 3 on the next one. Equals signs and commas
  // separate words just as blanks do, so the password is found behind them as well.
  struct Case {
    const char* text;
    const char* recorded;
  } cases[] = {
      {"BBS@USERNAME bob secret", "BBS@USERNAME bob"},
      {"bbs@username bob secret", "bbs@username bob"},
      {"PRINT 1:BBS@USERNAME bob secret:PRINT 2", "PRINT 1:BBS@USERNAME bob"},
      {"PRINT 1\r\nBBS@USERNAME=bob,secret\r\nPRINT 3", "PRINT 1\r\nBBS@USERNAME=bob\r\nPRINT 3"},
  };
  for (const Case& c : cases) {
    test::TestHost t;
    t.Run(c.text, "NODE2");
    EXPECT_EQ(t.host.state.LastCommandText, c.recorded);
    EXPECT_EQ(t.host.state.LastCommandText.find("secret"), std::string::npos);
  }
}

TEST(Dispatcher, StatementsChangeWindowStateWhileWindowsAreAbsent) {
  test::TestHost t;
  HostState& st = t.host.state;
  t.Run("DEBUG A B");
  EXPECT_EQ(st.win.debugText, "A B \r\n");
  t.Run("MATHINVAL 1+2");
  EXPECT_EQ(st.win.calcExpression, "1+2 ");
  t.Run("SYS SPEED 50");
  EXPECT_EQ(st.win.sceneIntervalMs, 50);
  // The second blank before 50 is the number's sign place.
  EXPECT_EQ(st.ConsoleMessage, "SYS TIMER SET TO  50");
  t.Run("sys pause");
  EXPECT_EQ(st.SceneMode, 0);  // the sub-word is compared as written
  t.Run("SYS PAUSE");
  EXPECT_EQ(st.SceneMode, 1);
  t.Run("TONE 440 100");
  EXPECT_EQ(st.PendingToneFrequency, 440);
  EXPECT_EQ(st.PendingToneDuration, 100);
  t.Run("MIDI 200");
  // A note above 127 is held at 127, the highest MIDI note.
  EXPECT_EQ(st.win.midiNoteLabel, " 127");
  t.Run("CLS");
  EXPECT_EQ(st.ConsoleScreenText, "READY\r\n");
  t.Run("CHAT 1 hello", "VBTERM");
  // Chat from NODE2 must not reach the inbox, which afterwards holds only the VBTERM line.
  t.Run("CHAT 1 nope", "NODE2");
  EXPECT_EQ(st.ChatInbox, "hello \r\n");  // a rest keeps the blank that ended it
  t.Run("SENDNODE0 a");
  t.Run("SENDNODE0 b");
  // A second text for the same line is appended, each ending in its own CR, so one still waiting
  // is not lost.
  EXPECT_EQ(st.NodeOutput[0], "a \rb \r");
  t.Run("QBASICFEED");
  EXPECT_TRUE(st.win.bridgeTimerOn);
  t.Run("QBFEEDOFF");
  EXPECT_FALSE(st.win.bridgeTimerOn);
}

TEST(Dispatcher, CadWritesItsFileInTheCurrentFolder) {
  test::TestHost t;
  t.Run("CAD SHIP");
  // The numbers are written with a blank on each side and the name in quotes, without the blank
  // that ends a statement's rest.
  EXPECT_EQ(t.temp.Read("CADOBJ.DAT"), " 0 \r\n 0 \r\n\"SHIP\"\r\n");
}

TEST(Dispatcher, IncertLineRunsItsTextOnTheSameChannel) {
  test::TestHost t;
  t.Run("INCERTLINE 10 PRINT X");
  EXPECT_EQ(t.host.state.ProgramLines[10], "PRINT X  ");  // its rest's blank, and the line's
  EXPECT_EQ(t.Run("INCERTLINE PRINT 4"), "4  \r\n");
}

// A failed text says which statement failed and why, whatever failed: what its caller
// (the library) hands on. The statements before it keep their effects.
TEST(Dispatcher, AFailureNamesItsStatementAndItsCause) {
  test::TestHost t;
  t.host.profile.failuresReachCaller = true;  // as in the library
  t.launcher.nextTaskNumber = std::nullopt;   // no terminal starts
  SetVariable(t.host.state, "BIG", "40000");
  // Writing an empty file creates the basic folder, so LOAD fails on the missing program and not
  // on a missing folder.
  t.temp.Write("basic/.keep", "");
  // The statement is reported without its colon and outer blanks. For a variable, the cause gives
  // both name and value, as in BIG (40000), and for INCERTLINE it wraps the inner statement's own
  // cause.
  const struct Case {
    const char* text;
    const char* statement;
    const char* why;
  } cases[] = {
      {"PRINT 1:PRINT 40000:PRINT 2", "PRINT 40000", "40000 is outside -32768 to 32767"},
      {"SYS MF BIG", "SYS MF BIG", "BIG (40000) is outside -32768 to 32767"},
      {"801 PRINT 1", "801 PRINT 1", "line 801 is beyond the program store's last, 800"},
      {"PRINT 1: DOSPROMPT :PRINT 2", "DOSPROMPT", "no terminal could be started"},
      {"INCERTLINE DOSPROMPT", "INCERTLINE DOSPROMPT",
       "its statement \"DOSPROMPT\" failed: no terminal could be started"},
      {"LOAD NOPE", "LOAD NOPE", "basic/NOPE.COB cannot be read"},
      {"BBS@REQUESTPAGE NOPE.TXT", "BBS@REQUESTPAGE NOPE.TXT", "no such page"},
      // A login's password stays out of what is said.
      {"BBS@USERNAME DEMO secret", "BBS@USERNAME DEMO", "the users file or the page bbs/MAINMENU.TXT cannot be read"},
  };
  for (const Case& c : cases) {
    std::string text = c.text, reply;
    StatementFailure failure;
    // The failure is filled in through the last argument when the call returns false; a fresh one
    // for each case keeps an earlier cause from passing for a new one.
    EXPECT_FALSE(ExecuteCommandText(t.host, "PROMPT", text, reply, false, *t.host.profile.statements,
                                    &failure))
        << c.text;
    EXPECT_EQ(failure.statement, c.statement) << c.text;
    EXPECT_EQ(failure.why, c.why) << c.text;
  }
  // The console still hears why DOSPROMPT failed.
  t.host.state.ConsoleMessage.clear();
  t.Run("DOSPROMPT");
  EXPECT_EQ(t.host.state.ConsoleMessage, "DOSPROMPT: no terminal could be started");
}

TEST(Dispatcher, ShowBasicErrorAppendsTheReport) {
  test::TestHost t;
  ShowBasicError(t.host, 11);
  // Error 11 is BASIC's division by zero. The whole screen text is compared, so the blanks before
  // the report count too.
  EXPECT_EQ(t.host.state.ConsoleScreenText,
            std::string(395, ' ') + "ERROR > 11  ##  ERROR DIVISION BY ZERO");
}

}  // namespace
}  // namespace vor
