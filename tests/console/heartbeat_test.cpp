#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include "console_logic.h"
#include "console_window.h"
#include "host_app.h"
#include "live_host.h"
#include "test_host.h"

namespace vor {
namespace {

using test::LiveHost;

TEST(Heartbeat, RunsCompleteSerialInputAndAppendsTheReply) {
  LiveHost h;
  h.st().NodeInput[2] = "PRINT 7\r";
  ASSERT_TRUE(h.RunUntil([&] { return !h.st().NodeOutput[2].empty(); }));
  EXPECT_EQ(h.st().NodeOutput[2], "7 \r\n");
  EXPECT_EQ(h.st().NodeInput[2], "");

  h.st().NodeInput[3] = "PRINT 8";  // no line end yet: it waits
  h.RunUntil([] { return false; }, 100);
  EXPECT_EQ(h.st().NodeInput[3], "PRINT 8");
  EXPECT_EQ(h.st().NodeOutput[3], "");

  h.st().NodeInput[3] = "DOSPROMPT:PRINT 3\r";  // refused, the rest still runs
  ASSERT_TRUE(h.RunUntil([&] { return !h.st().NodeOutput[3].empty(); }));
  EXPECT_EQ(h.st().NodeOutput[3], "3 \r\n");
  EXPECT_TRUE(h.launcher.started.empty());

  h.st().NodeInput[1] = "PRINT 1\r\nPRINT 2\r\n";  // two lines, one call, one reply
  ASSERT_TRUE(h.RunUntil([&] { return !h.st().NodeOutput[1].empty(); }));
  EXPECT_EQ(h.st().NodeOutput[1], "2 \r\n");
}

TEST(Heartbeat, TypedLineShowsItsOutputAtTheNextRepaint) {
  LiveHost h;
  // Start-up's banner goes into the history first.
  ASSERT_TRUE(h.RunUntil([&] { return h.st().ConsoleMessage.empty(); }));
  // One key a tick: a key that comes before the last one was taken replaces it.
  for (char c : std::string("LET A=5:PRINT A")) {
    QTest::keyClick(&h.app.console(), c);
    ASSERT_TRUE(h.RunUntil([&] { return h.st().PendingKey.empty(); }));
  }
  ASSERT_TRUE(h.RunUntil([&] { return h.st().ConsoleInputLine == "LET A=5:PRINT A"; }));
  QTest::keyClick(&h.app.console(), Qt::Key_Return);
  ASSERT_TRUE(h.RunUntil([&] { return h.st().ConsoleHistory[0] == "5 "; }));
  EXPECT_EQ(h.st().ConsoleHistory[1], "LET A=5:PRINT A");
  EXPECT_NE(h.st().ConsolePrinted.find("\r\n5 \r\n"), std::string::npos);
  QImage shot = h.app.console().grab().toImage();
  shot.save(QString::fromStdString(test::ArtifactPath("console.png").string()));
}

TEST(Heartbeat, PasswordsStayOutOfDumpAndHistory) {
  LiveHost h;
  h.st().win.nodeListNumber = 2;
  h.st().NodeInput[2] = "BBS@USERNAME bob secret";  // no line end: stays for the dump
  ASSERT_TRUE(h.RunUntil([&] { return !h.st().NodeTrafficDump.empty(); }));
  EXPECT_EQ(h.st().NodeTrafficDump.find("secret"), std::string::npos);
  EXPECT_EQ(h.st().NodeTrafficDump.substr(0, 18), "BBS@USERNAME bob\r\n");
  EXPECT_EQ(h.st().NodeTrafficDump.find(" s 115"), std::string::npos);

  h.st().ConsoleInputLine = "bbs@username alice pw2";
  QTest::keyClick(&h.app.console(), Qt::Key_Return);
  EXPECT_EQ(h.st().ConsoleHistory[0], "bbs@username alice");
  EXPECT_EQ(h.st().LastCommandText, "bbs@username alice");
  for (const auto& line : h.st().ConsoleHistory) EXPECT_EQ(line.find("pw2"), std::string::npos);
}

TEST(Heartbeat, ExchangeFolderCommandIsRunAndAnswered) {
  LiveHost h;
  h.temp.Write("EVORLASH/OUTCOM.TXT", "PRINT 5\r\n");
  ASSERT_TRUE(h.RunUntil([&] { return h.temp.Exists("EVORLASH/INTXT.TXT"); }));
  EXPECT_EQ(h.temp.Read("EVORLASH/INTXT.TXT"), "5 \r\n\r\n");
  EXPECT_EQ(h.temp.Read("EVORLASH/OUTCOM.TXT"), " \r\n");
}

TEST(Heartbeat, ExchangeFolderLeavesATakenFileAlone) {
  test::TestHost t;
  t.temp.Write("EVORLASH/OUTCOM.TXT", "X");
  ConsoleHeartbeat(t.host);
  EXPECT_EQ(t.temp.Read("EVORLASH/OUTCOM.TXT"), "X");
  EXPECT_FALSE(t.temp.Exists("EVORLASH/INTXT.TXT"));
}

TEST(Heartbeat, IntervalIsFourMillisecondsExceptAfterAListing) {
  test::TestHost t;
  HostState& st = t.host.state;
  t.Run("1 A");
  t.Run("2 B");
  EXPECT_EQ(ConsoleHeartbeat(t.host).nextIntervalMs, 4);
  t.Run("LIST");
  st.PendingKey = "Z";
  std::vector<int> intervals;
  for (int i = 0; i < 4; ++i) intervals.push_back(ConsoleHeartbeat(t.host).nextIntervalMs);
  EXPECT_EQ(intervals, (std::vector<int>{4, 4, 120, 4}));
  EXPECT_EQ(st.ConsoleHistory[1], " 1 A ");
  EXPECT_EQ(st.ConsoleHistory[0], " 2 B ");
  EXPECT_EQ(st.ConsoleInputLine, "");  // the key typed while listing was dropped
}

TEST(Heartbeat, MessageReplacesAHalfTypedLine) {
  test::TestHost t;
  HostState& st = t.host.state;
  st.ConsoleInputLine = "half";
  st.ConsoleMessage = "note";
  for (int i = 0; i < 6; ++i) ConsoleHeartbeat(t.host);
  EXPECT_EQ(st.ConsoleHistory[0], "note");
  EXPECT_EQ(st.ConsoleInputLine, "");
}

TEST(Heartbeat, StoredProgramRunsOneLinePerTickUntilEsc) {
  test::TestHost t;
  HostState& st = t.host.state;
  t.Run("10 MOVE Y 5 1");
  t.Run("20 GOTO 10");
  t.Run("RUN");
  for (int i = 0; i < 20; ++i) ConsoleHeartbeat(t.host);
  EXPECT_EQ(st.ProgramRunning, 1);
  ConsoleKeyPress(t.host, 27);
  EXPECT_EQ(st.ProgramRunning, 0);
  EXPECT_EQ(st.RunStatusWord, "Pause");
  ConsoleHeartbeat(t.host);
  EXPECT_EQ(st.ConsoleInputLine, "\x1b");
  EXPECT_EQ(t.Run("PRINT Y"), " 5 \r\n");
}

TEST(Heartbeat, GotoOutsideTheTableEndsTheRun) {
  test::TestHost t;
  t.Run("10 GOTO 5000");
  t.Run("RUN");
  for (int i = 0; i < 15; ++i) ConsoleHeartbeat(t.host);
  EXPECT_EQ(t.host.state.ProgramRunning, 0);
  t.Run("10 GOTO -3");
  t.Run("RUN");
  for (int i = 0; i < 15; ++i) ConsoleHeartbeat(t.host);
  EXPECT_EQ(t.host.state.ProgramRunning, 0);
}

TEST(Heartbeat, CallerStoredLinesRunWithCallerRights) {
  test::TestHost t;
  t.Run("10 DOSPROMPT", "NODE2");
  t.Run("RUN");
  for (int i = 0; i < 15; ++i) ConsoleHeartbeat(t.host);
  EXPECT_TRUE(t.launcher.started.empty());
  t.Run("10 DOSPROMPT");
  t.Run("RUN");
  for (int i = 0; i < 15; ++i) ConsoleHeartbeat(t.host);
  EXPECT_EQ(t.launcher.started.size(), 1u);
}

TEST(Heartbeat, TimerProgramRowsRunOnePerTick) {
  test::TestHost t;
  HostState& st = t.host.state;
  auto& rows = st.TimerPrograms[0];
  rows[kMaxProgramLine + 2] = "T";
  rows[kMaxProgramLine + 1] = "0";
  rows[1] = "LET N=1";
  rows[2] = "LET N=2";
  rows[3] = "LET N=3";
  st.TimerProgramsOn = 1;
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    ConsoleHeartbeat(t.host);
    seen.push_back(t.Var("N"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3", "3", "1"}));
}

}  // namespace
}  // namespace vor
