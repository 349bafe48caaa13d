// Nobody answers a box on VorlashBBS for a caller or a scheduled row: neither raises one
// on the host's screen, a console note says what it would have said, and the rows
// after it run on time.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "bbs_timer_window.h"
#include "dispatcher.h"
#include "line_host_app.h"
#include "live_host.h"
#include "media_remote_window.h"
#include "no_box_table.h"
#include "port_settings_dialog.h"
#include "test_host.h"

namespace vor {
namespace {

// The program with no player on the bus, on its own clock.
struct Program {
  FakeClock clock;  // made before the host, which keeps it
  test::LiveHost live;

  explicit Program(bool demo, const std::string& schedule = "15:09 PROCESS SYS WAPL\r\n"
                                                           "15:10 PROCESS LET AFTER=1\r\n")
      : live(test::QuietLineHostProfile(), false, &clock) {
    namespace fs = std::filesystem;
    if (demo) fs::copy(VOR_DEMO_DIR, live.temp.path(), fs::copy_options::recursive);
    clock.now.tm_year = 126;
    clock.now.tm_mon = 11;
    clock.now.tm_mday = 17;
    At(15, 8);
    live.temp.Write("TIMER/TIMERFUN.INI", schedule);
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
  // How often the console said text as a line of its own, once the repaint has moved
  // what it was told into the history and the back-log.
  int TimesSaid(const std::string& text) {
    if (!live.RunUntil([&] { return st().ConsoleNotes.empty() && st().ConsoleMessage.empty(); }))
      return -1;
    const auto& history = st().ConsoleHistory;
    const auto& backlog = st().consoleBacklog;
    return static_cast<int>(std::count(history.begin(), history.end(), text) +
                            std::count(backlog.begin(), backlog.end(), text));
  }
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
  EXPECT_EQ(p.TimesSaid("TIMER SYS: Would you like to run Winamp now?"), 1);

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

// The quiet belongs to the work that asked for it, not to the time it takes: while a row
// waits in PLAY, the operator's own OK on a port's settings dialog shows its box, a
// line's text run meanwhile by the heartbeat still shows none, and neither does the
// row's own NEW once the music has played. Each statement's held box is said once, on
// a line of its own: NEW's does not take the place of PLAY's.
TEST(ScheduledRows, WhileARowWaitsInPlayTheOperatorsBoxShows) {
  Program p(false, "15:09 PROCESS PLAY \"T240L8CDEFGAB\":NEW\r\n");
  auto* timer = dynamic_cast<BbsTimerWindow*>(p.windows().Existing(WindowId::BbsTimer));
  PortSettingsDialog* dialog = NodeSettingsDialog(p.windows(), 1);
  ASSERT_TRUE(timer && dialog);
  p.host().media->UseMidiPort(std::make_unique<RecordingMidiOutput>());  // none open
  p.st().NodeInput[3] = "MIDI 60\r";  // a caller's note, waiting for the next tick
  bool rowWaiting = false;
  QTimer::singleShot(0, dialog, [&] {
    // The operator types x into the "Com port" box and presses OK.
    rowWaiting = p.st().TimerSchedule[0].fired == "1" && p.dialogs().shown.empty();
    dialog->SetComPortText("x");
    dialog->findChild<QPushButton*>("OK")->click();
  });
  p.At(15, 9);
  timer->Tick();  // fires the row; returns once its music has played
  EXPECT_TRUE(rowWaiting);
  ASSERT_EQ(p.dialogs().shown.size(), 1u);
  EXPECT_EQ(p.dialogs().shown[0].text.rfind("Invalid port number", 0), 0u);
  // The line's note was taken and played inside the row's wait, and asked nobody.
  EXPECT_EQ(p.TimesSaid("NODE3 MIDI: No MIDI output device is open."), 1);
  EXPECT_EQ(p.TimesSaid("TIMER PLAY: No MIDI output device is open."), 1);
  EXPECT_EQ(p.TimesSaid("TIMER NEW: PROGRAM CLEARED"), 1);
}

}  // namespace
}  // namespace vor
