// Stored programs run by the real heartbeat of a whole host under the offscreen platform.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include "console_window.h"
#include "host_app.h"
#include "live_host.h"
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

TEST(ProgramLive, LinesStoredByACallerKeepTheCallersLimits) {
  LiveHost h;
  h.st().NodeInput[2] = "10 DOSPROMPT\r\n20 SAVE X\r\n30 MOVE D 9 1\r\n";
  ASSERT_TRUE(h.RunUntil([&] { return h.st().NodeInput[2].empty(); }));
  EXPECT_EQ(h.st().ProgramLines[10], "DOSPROMPT ");
  h.Type("RUN");
  ASSERT_TRUE(h.RunUntil([&] { return h.st().ProgramRunning == 0; }));
  EXPECT_EQ(h.Var("D"), " 1");  // the program ran ...
  EXPECT_TRUE(h.launcher.started.empty());  // ... but started nothing
  EXPECT_FALSE(h.temp.Exists("basic/X.COB"));  // and wrote nothing

  h.Type("10 DOSPROMPT");  // the same lines typed by the operator
  h.Type("20 SAVE X");
  h.Type("RUN");
  ASSERT_TRUE(h.RunUntil([&] { return h.st().ProgramRunning == 0; }));
  EXPECT_EQ(h.Var("D"), " 2");
  EXPECT_EQ(h.launcher.started.size(), 1u);
  EXPECT_TRUE(h.temp.Exists("basic/X.COB"));
}

}  // namespace
}  // namespace vor
