// Stored programs run by the real heartbeat of a whole host under the offscreen platform.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <functional>

#include "console_logic.h"
#include "console_window.h"
#include "host_app.h"
#include "live_host.h"
#include "protocol.h"
#include "test_host.h"

namespace vor {
namespace {

struct LiveHost : test::LiveHost {
  LiveHost() : test::LiveHost(false) {
    std::filesystem::create_directories(temp.path() / "basic");
    Start();
  }
  // The operator types a line and presses Enter.
  void Type(const std::string& line) {
    st().ConsoleInputLine = line;
    QTest::keyClick(&app.console(), Qt::Key_Return);
  }
};

TEST(ProgramLive, LoopRunsUntilEscAndKeepsItsVariable) {
  LiveHost h;
  h.Type("10 MOVE Y 5 1");
  h.Type("20 GOTO 10");
  h.Type("RUN");
  ASSERT_EQ(h.st().ProgramRunning, 1);
  ASSERT_TRUE(h.RunUntil([&] { return h.Var("Y") == " 5"; }));
  h.Wait(100);  // the loop goes on: MOVE holds Y at its limit
  EXPECT_EQ(h.st().ProgramRunning, 1);
  EXPECT_EQ(h.Var("Y"), " 5");
  QTest::keyClick(&h.app.console(), Qt::Key_Escape);
  EXPECT_EQ(h.st().ProgramRunning, 0);
  EXPECT_EQ(h.st().RunStatusWord, "Pause");
  ASSERT_TRUE(h.RunUntil([&] { return h.st().ConsoleInputLine == "\x1b"; }));
  h.Type("PRINT Y");
  ASSERT_TRUE(h.RunUntil([&] { return h.st().ConsoleHistory[0] == " 5 "; }));
  EXPECT_EQ(h.st().ConsoleHistory[1], "PRINT Y");
}

TEST(ProgramLive, DownloadedProgramLoopsUnderRunAndKeepsEveryOtherRefusal) {
  LiveHost h;
  AddMenuChoice(h.st(), "R", "LOOP.COB", "RUPLOAD");
  RequestMenuChoice(h.host(), "NODE2", "R");
  h.st().NodeInput[2] =
      "BBS@TEXT RETRIVINGLOOP.COB\r\n 10 MOVE C 3 1\r\n 20 DOSPROMPT\r\n 30 SAVE X\r\n"
      " 40 NEW\r\n 50 GOTO 10\r\n\r\n";
  ASSERT_TRUE(h.RunUntil([&] { return h.st().NodeInput[2].empty(); }));
  ASSERT_EQ(h.st().ProgramLines[50], "GOTO 10 ");
  h.st().NodeInput[2] = "GOTO 40\r\n";  // typed on the line, GOTO stays refused
  ASSERT_TRUE(h.RunUntil([&] { return h.st().NodeInput[2].empty(); }));
  EXPECT_EQ(h.st().GotoTarget, "");

  h.Type("RUN");
  // Each row: what a downloaded line does under the operator's RUN.
  struct Row { const char* line; std::function<bool()> done; } rows[] = {
      {"50 GOTO 10 loops", [&] { return h.Var("C") == " 3" && h.st().ProgramRunning == 1; }},
      {"20 DOSPROMPT starts nothing", [&] { return h.launcher.started.empty(); }},
      {"30 SAVE X writes nothing", [&] { return !h.temp.Exists("basic/X.COB"); }},
      {"40 NEW clears nothing", [&] { return h.st().ProgramLines[10] == "MOVE C 3 1 "; }},
  };
  ASSERT_TRUE(h.RunUntil(rows[0].done));
  h.Wait(100);  // several more turns of the loop
  for (const Row& r : rows) EXPECT_TRUE(r.done()) << r.line;
  ConsoleKeyPress(h.host(), 27);  // Esc stops it
  EXPECT_EQ(h.st().ProgramRunning, 0);
}

}  // namespace
}  // namespace vor
