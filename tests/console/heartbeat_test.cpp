#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <functional>

#include "bridges.h"
#include "console_logic.h"
#include "console_window.h"
#include "host_app.h"
#include "live_host.h"
#include "qtext.h"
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

// The host's own notes, however many come in one tick, each take history lines of their
// own after the message, which keeps its single line; the line being typed stays.
TEST(Heartbeat, EachOfTheHostsNotesTakesHistoryLinesOfItsOwn) {
  struct NarrowConsole : WindowHub {
    size_t ConsoleLineFit(const std::string& line) override { return std::min<size_t>(line.size(), 20); }
  } console;
  test::TestHost t;
  t.host.hub = &console;
  HostState& st = t.host.state;
  st.ConsoleMessage = "version 1.00\r\npath is /board";
  for (int i = 0; i < 6; ++i) ConsoleHeartbeat(t.host);
  st.ConsoleInputLine = "PRI";
  for (const char* note :
       {"MON.TXT line 1 never fires", "MON.TXT line 2 never fires", "third", "third"})
    AppendConsoleLine(st, note);  // the same note twice before a repaint is said once
  for (int i = 0; i < 6; ++i) ConsoleHeartbeat(t.host);
  const std::vector<std::string> newestFirst(st.ConsoleHistory.begin(), st.ConsoleHistory.begin() + 6);
  EXPECT_EQ(newestFirst, (std::vector<std::string>{"third", "  fires", "MON.TXT line 2 never",
                                                   "  fires", "MON.TXT line 1 never",
                                                   "version 1.00\npath is /board"}));
  EXPECT_EQ(st.ConsoleInputLine, "PRI");
  EXPECT_TRUE(st.ConsoleNotes.empty());
}

// Lines that scroll out of the history's twelve go to a bounded back-log (the empty lines
// of a fresh console do not); scrolled back, the screen shows the same lines while more
// come, and a typed key shows the newest again.
TEST(Heartbeat, TheHistoryKeepsABackLogToScrollBackTo) {
  test::TestHost t;
  HostState& st = t.host.state;
  auto push = [&](int n) {
    st.ConsoleInputLine = "line " + std::to_string(n);
    PushConsoleHistory(st);
  };
  // The screen's history lines, oldest first.
  auto shown = [&] {
    const std::string screen = BuildConsoleScreen(st, false);
    std::vector<std::string> lines;
    for (size_t at = screen.find("QBoff//\r\n") + 9, end;
         (end = screen.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(screen.substr(at, end - at));
    lines.pop_back();  // the input line
    return lines;
  };
  auto lines = [](int from, int to) {
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back("line " + std::to_string(n));
    return out;
  };
  for (int n = 1; n <= 17; ++n) push(n);
  EXPECT_EQ(st.consoleBacklog.size(), 5u);
  EXPECT_EQ(shown(), lines(6, 17));
  ScrollConsoleHistory(st, 3);
  EXPECT_EQ(shown(), lines(3, 14));
  ScrollConsoleHistory(st, 100);  // no further than the oldest line
  EXPECT_EQ(shown(), lines(1, 12));
  push(18);
  EXPECT_EQ(shown(), lines(1, 12));  // still what the operator is reading
  ScrollConsoleHistory(st, -2);
  EXPECT_EQ(shown(), lines(3, 14));
  ConsoleKeyPress(t.host, 'x');
  EXPECT_EQ(shown(), lines(7, 18));
  for (int n = 19; n < 19 + static_cast<int>(kConsoleBacklogLines); ++n) push(n);
  EXPECT_EQ(st.consoleBacklog.size(), kConsoleBacklogLines);
  EXPECT_EQ(st.consoleBacklog.back(), "line 7");  // the oldest went
}

TEST(Heartbeat, ANoteWiderThanTheConsoleGoesOnOnIndentedLines) {
  struct Case {
    const char* note;
    size_t width;  // bytes that fit on a line
    std::vector<std::string> lines;
  } cases[] = {
      {"fits whole", 10, {"fits whole"}},
      {"abc defgh ijk lmnopqrstuvwxyz0123456789", 10,
       {"abc defgh", "  ijk", "  lmnopqrs", "  tuvwxyz0", "  12345678", "  9"}},
      {"its own\r\nline ends\r\n", 40, {"its own", "line ends"}},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 5,  // never cut inside a character
       {"\xC3\xA9\xC3\xA9", "  \xC3\xA9", "  \xC3\xA9"}},
      {"abc", 0, {"a", "  b", "  c"}},  // a console too narrow for anything still ends
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    const size_t width = c.width;
    EXPECT_EQ(ConsoleNoteLines(c.note, [width](const std::string& l) { return std::min(l.size(), width); }),
              c.lines);
  }
}

// On the console as it stands, a note wider than the window goes on on the lines after
// it, each of which the window shows whole.
TEST(Heartbeat, ANoteIsWrappedToTheConsolesWidth) {
  LiveHost h;
  const ConsoleWindow* console = h.app.windows().console;
  ASSERT_NE(console, nullptr);
  std::string note = "refused:";
  for (int i = 0; i < 40; ++i) note += " word" + std::to_string(i);
  AppendConsoleLine(h.st(), note);
  ASSERT_TRUE(h.RunUntil([&] { return h.st().ConsoleNotes.empty(); }));
  const auto& history = h.st().ConsoleHistory;
  const auto first = std::find_if(history.begin(), history.end(),
                                  [](const std::string& l) { return l.starts_with("refused:"); });
  ASSERT_NE(first, history.end());
  EXPECT_GT(first - history.begin(), 0);  // it took more than one line
  const QFontMetrics metrics(console->font());
  std::string joined;
  for (auto line = first + 1; line-- != history.begin();) {
    EXPECT_LE(metrics.horizontalAdvance(ToQString(*line)),
              console->width() - 2 * metrics.averageCharWidth())
        << *line;
    joined += (joined.empty() ? "" : " ") + line->substr(line->find_first_not_of(' '));
  }
  EXPECT_EQ(joined, note);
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

// An idle heartbeat rests: the ticks that would change nothing but the cursor's blink
// are counted instead of run, and anything a tick would act on wakes it.

// A host whose ticks have settled: the exchange folder watched and looked at once, the
// screen printed.
struct IdleTestHost : test::TestHost {
  IdleTestHost() {
    StartExchangeWatch(host);
    for (int i = 0; i < 6; ++i) ConsoleHeartbeat(host);
  }
};

TEST(HeartbeatRest, CountedTicksLeaveWhatRunTicksLeave) {
  IdleTestHost run, counted;
  ASSERT_TRUE(HeartbeatIdle(run.host));
  // Three rounds of the blink counter: each cursor change comes exactly where the
  // count says, and counting the ticks before it leaves the same state as running them.
  for (int change = 0; change < 6; ++change) {
    SCOPED_TRACE(change);
    const int ticks = TicksToCursorChange(run.host.state);
    ASSERT_EQ(TicksToCursorChange(counted.host.state), ticks);
    ASSERT_GE(ticks, 6);
    const std::string cursor = run.host.state.BlinkCursor;
    for (int i = 1; i < ticks; ++i) {
      ConsoleHeartbeat(run.host);
      ASSERT_EQ(run.host.state.BlinkCursor, cursor) << "tick " << i;
      ASSERT_TRUE(HeartbeatIdle(run.host)) << "tick " << i;
    }
    ConsoleHeartbeat(run.host);
    EXPECT_NE(run.host.state.BlinkCursor, cursor);
    CountIdleTicks(counted.host.state, ticks - 1);
    ConsoleHeartbeat(counted.host);
    EXPECT_TRUE(HeartbeatIdle(run.host));
    EXPECT_TRUE(HeartbeatIdle(counted.host));
    EXPECT_EQ(counted.host.state.BlinkCursor, run.host.state.BlinkCursor);
    EXPECT_EQ(counted.host.state.repaintCounter, run.host.state.repaintCounter);
    EXPECT_EQ(counted.host.state.blinkCounter, run.host.state.blinkCounter);
    EXPECT_EQ(counted.host.state.ConsolePrinted, run.host.state.ConsolePrinted);
  }
}

TEST(HeartbeatRest, WhatATickWouldActOnEndsTheRest) {
  struct Case {
    const char* name;
    std::function<void(IdleTestHost&)> change;
    bool idle;  // the heartbeat may still rest
  };
  const Case cases[] = {
      {"a typed key", [](IdleTestHost& t) { t.host.state.PendingKey = "A"; }, false},
      {"a listing", [](IdleTestHost& t) { t.Run("1 A"), t.Run("LIST"); }, false},
      {"a message", [](IdleTestHost& t) { t.host.state.ConsoleMessage = "note"; }, false},
      {"a note", [](IdleTestHost& t) { AppendConsoleLine(t.host.state, "note"); }, false},
      {"a stored program", [](IdleTestHost& t) { t.Run("10 LET A=1"), t.Run("RUN"); }, false},
      {"timer programs", [](IdleTestHost& t) { t.host.state.TimerProgramsOn = 1; }, false},
      {"a caller's line",
       [](IdleTestHost& t) {
         t.host.state.NodeMode[24] = "BBS";
         t.host.state.NodeInput[24] = "PRINT 1\r";
       },
       false},
      {"the screen text", [](IdleTestHost& t) { t.host.state.ConsoleScreenText = "new"; }, false},
      {"the screen cleared", [](IdleTestHost& t) { t.host.state.ConsolePrinted.clear(); }, false},
      {"the dumped line's traffic",
       [](IdleTestHost& t) {
         t.host.state.win.nodeListNumber = 3;
         t.host.state.NodeInput[3] = "BBS@W";
       },
       false},
      {"the exchange folder",
       [](IdleTestHost& t) {
         t.temp.Write("EVORLASH/OUTCOM.TXT", "PRINT 1\r\n");
         t.host.state.exchangeWatch.Drain();
       },
       false},
      // What waits for more leaves the ticks nothing to do.
      {"a caller's half line", [](IdleTestHost& t) { t.host.state.NodeInput[2] = "PRI"; }, true},
      {"a line not in BBS mode",
       [](IdleTestHost& t) {
         t.host.state.NodeMode[2] = "LOGIN";
         t.host.state.NodeInput[2] = "PRINT 1\r";
       },
       true},
      {"a line not dumped", [](IdleTestHost& t) { t.host.state.win.nodeListNumber = 9; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IdleTestHost t;
    ASSERT_TRUE(HeartbeatIdle(t.host));
    c.change(t);
    EXPECT_EQ(HeartbeatIdle(t.host), c.idle);
  }
}

TEST(HeartbeatRest, ARestingHeartbeatKeepsTheBlinkAndWakesAtOnceForACaller) {
  constexpr int kTickMs = 4;
  LiveHost h;
  QTimer& heartbeat = h.app.console().Heartbeat();
  auto resting = [&] {
    return heartbeat.interval() > kTickMs && heartbeat.remainingTime() > kTickMs;
  };
  ASSERT_TRUE(h.RunUntil(resting));
  // Resting, the cursor still blinks, on the console's screen too.
  const std::string cursor = h.st().BlinkCursor;
  ASSERT_TRUE(h.RunUntil([&] { return h.st().BlinkCursor != cursor; }, 1000));
  EXPECT_EQ(h.st().ConsolePrinted, BuildConsoleScreen(h.st()));
  // A caller's line is run without waiting for the rest to end, once a tick's time has
  // passed since the last tick.
  for (int tries = 0; tries < 20; ++tries) {
    ASSERT_TRUE(h.RunUntil(resting));
    h.Wait(kTickMs + 1);
    if (resting()) break;
  }
  ASSERT_TRUE(resting());
  const int restLeft = heartbeat.remainingTime();
  h.st().NodeInput[2] = "PRINT 7\r";
  QElapsedTimer passes;
  passes.start();
  while (h.st().NodeOutput[2].empty() && passes.elapsed() < restLeft - 1)
    QCoreApplication::processEvents();
  EXPECT_EQ(h.st().NodeOutput[2], "7 \r\n");
  EXPECT_EQ(heartbeat.interval(), 4);
}

}  // namespace
}  // namespace vor
