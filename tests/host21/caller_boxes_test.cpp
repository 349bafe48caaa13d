// Nobody answers a box on VorlashBBS for a caller or a scheduled row: neither raises one
// on the host's screen, the console message says what it would have said, and the rows
// after it run on time.
#include <gtest/gtest.h>

#include <filesystem>

#include "bbs_timer_window.h"
#include "dispatcher.h"
#include "line_host_app.h"
#include "live_host.h"
#include "media_remote_window.h"
#include "no_box_table.h"
#include "test_host.h"

namespace vor {
namespace {

// The program with no player on the bus, on its own clock.
struct Program {
  FakeClock clock;  // made before the host, which keeps it
  test::LiveHost live;

  explicit Program(bool demo) : live(test::QuietLineHostProfile(), false, &clock) {
    namespace fs = std::filesystem;
    if (demo) fs::copy(VOR_DEMO_DIR, live.temp.path(), fs::copy_options::recursive);
    clock.now.tm_year = 126;
    clock.now.tm_mon = 11;
    clock.now.tm_mday = 17;
    At(15, 8);
    live.temp.Write("TIMER/TIMERFUN.INI",
                    "15:09 PROCESS SYS WAPL\r\n15:10 PROCESS LET AFTER=1\r\n");
    live.Start();
    live.dialogs.shown.clear();  // what start-up showed was the operator's
  }
  void At(int h, int m) {
    clock.now.tm_hour = h;
    clock.now.tm_min = m;
    clock.now.tm_sec = 5;
  }
  Host& host() { return live.host(); }
  HostState& st() { return live.st(); }
  HostWindows& windows() { return live.app.windows(); }
  ScriptedDialogs& dialogs() { return live.dialogs; }
};

TEST(CallerBoxes21, NoStatementOfTheTableRaisesABoxFromASerialLine) {
  Program p(true);
  test::ExpectNoBoxFromAnyStatement(p.host(), p.dialogs(), "NODE3");
}

TEST(ScheduledRows, RunWithoutABoxAndTheNextRowRunsOnTime) {
  Program p(false);
  auto* timer = dynamic_cast<BbsTimerWindow*>(p.windows().Existing(WindowId::BbsTimer));
  ASSERT_TRUE(timer);
  ASSERT_EQ(p.st().TimerSchedule[0].verb, "PROCESS");

  p.At(15, 9);  // the player's remote loads and finds no player: nobody is asked
  timer->Tick();
  auto* remote = dynamic_cast<MediaRemoteWindow*>(p.windows().Existing(WindowId::MediaRemote));
  ASSERT_TRUE(remote);
  EXPECT_TRUE(remote->Loaded());
  EXPECT_TRUE(p.dialogs().shown.empty());
  EXPECT_EQ(p.st().ConsoleMessage, "TIMER SYS: Would you like to run Winamp now?");

  p.At(15, 10);
  timer->Tick();
  EXPECT_EQ(test::VariableValue(p.st(), "AFTER"), "1");
  EXPECT_EQ(p.st().TimerSchedule[1].fired, "1");

  // The operator's own press still asks.
  remote->close();
  p.st().ConsoleInputLine.clear();
  std::string text = "SYS WAPL", reply;
  ExecuteCommandText(p.host(), "PROMPT", text, reply);
  ASSERT_EQ(p.dialogs().shown.size(), 1u);
  EXPECT_EQ(p.dialogs().shown[0].text, "Would you like to run Winamp now?");
}

}  // namespace
}  // namespace vor
