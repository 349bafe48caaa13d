// The command schedule against a fake clock: reading rows, firing each once at its
// time (dates included, so midnight rows fire), and the roll-over to the next weekday.
#include "command_scheduler.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <functional>

#include "bbs_timer_window.h"
#include "run_events.h"
#include "timer_schedule.h"
#include "test_host.h"

namespace vor {
namespace {

// Stands in for the windows so a SAY row leaves a trace a test can compare. The text is stored
// before the hook runs, so a tick made from inside the hook already finds the row counted.
struct SayRecorder : WindowHub {
  std::vector<std::string> said;
  std::function<void()> whileSaying;
  void Say(const std::string& t) override {
    said.push_back(t);
    if (whileSaying) whileSaying();
  }
};

// Member order matters: sched is built from t.host, so t has to come first. The host gets only a
// pointer to hub, which lives as long as the fixture.
struct SchedulerFixture : ::testing::Test {
  test::TestHost t;
  SayRecorder hub;
  CommandScheduler sched{t.host};

  SchedulerFixture() { t.host.hub = &hub; }
  // Moves the clock without running anything; a test has to call Start or Tick afterwards. Month
  // and year stay as they were, so midnight is crossed by raising mday.
  void At(int mday, int h, int m, int s = 0) {
    t.clock.now.tm_mday = mday;
    t.clock.now.tm_hour = h;
    t.clock.now.tm_min = m;
    t.clock.now.tm_sec = s;
  }
  void Schedule(const std::string& rel, const std::string& body) { t.temp.Write(rel, body); }
  // Rows count from 0 and blank lines of the file take a number too. The flag is text: "0" while
  // the row waits, "1" once it has fired.
  const std::string& Flag(int row) { return t.host.state.TimerSchedule[size_t(row)].fired; }
};

// Each case pins the stored text and the minute derived from it. Seconds do not count, so 12:00:45
// gives 12 * 60 = 720, and -1 marks a time that can never match, such as 25:00. The time is kept
// as written even then.
TEST(ScheduleLineTest, ReadsTimeVerbAndTextAsWritten) {
  struct Case {
    const char* line;
    const char* time;
    const char* verb;
    const char* text;
    int minute;
  } cases[] = {
      {"14:30 PROCESS PRINT HI", "14:30", "PROCESS", "PRINT HI ", 14 * 60 + 30},
      {"12:00:45 SAY hello there", "12:00:45", "SAY", "hello there ", 12 * 60},
      {"9:30 SAY x", "9:30", "SAY", "x ", 9 * 60},  // hours by position: "9:" and "0"
      {"(07:05) process LET A=1", "07:05", "process", "LET A=1 ", 7 * 60 + 5},
      {"00:00 SAY midnight", "00:00", "SAY", "midnight ", 0},
      {"25:00 SAY never", "25:00", "SAY", "never ", -1},
      {"", "", "", "", -1},
      // No time of day: never read as midnight or half past.
      {"ab:cd SAY x", "ab:cd", "SAY", "x ", -1},
      {":: SAY x", "::", "SAY", "x ", -1},
      {"O9:30 SAY x", "O9:30", "SAY", "x ", -1},
      {"09:3O SAY x", "09:3O", "SAY", "x ", -1},
      {"\x01\x02:\x03\x04 SAY x", "\x01\x02:\x03\x04", "SAY", "x ", -1},
      {"1230 SAY x", "1230", "SAY", "x ", -1},
      {"12 SAY x", "12", "SAY", "x ", -1},
      {"+9:30 SAY x", "+9:30", "SAY", "x ", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    HostState st;
    // The reader works on a bare state here, without a host or a file; the line end is added
    // because the cases hold only the row itself.
    host21::ReadScheduleRows(st, std::string(c.line) + "\r\n", "\\T.INI");
    const ScheduleRow& l = st.TimerSchedule[0];
    EXPECT_EQ(l.time, c.time);
    EXPECT_EQ(l.verb, c.verb);
    EXPECT_EQ(l.text, c.text);
    EXPECT_EQ(ScheduleMinuteOfDay(l.time), c.minute);
    // Only a written time that is no time of day is said; a free row is not.
    EXPECT_EQ(st.ConsoleNotes.size(), c.minute < 0 && *c.time != 0 ? 1u : 0u);
  }
}

TEST_F(SchedulerFixture, RowsWithoutATimeAreSaidOnceAndNeverFire) {
  // Sunday's rows come in at midnight, so rows read as 00:00 would be due at once.
  Schedule("TIMER/WEEKLY/SUNDAY.INI",
           "ab:cd SAY letters\r\n:: SAY colons\r\nO9:30 SAY oh\r\n\x01\x02:\x03\x04 SAY ctl\r\n"
           "00:30 SAY half past\r\n");
  // The roll-over picks its file from this name, so Saturday is what makes the next tick load
  // SUNDAY.INI.
  t.host.state.CurrentWeekday = "Saturday";
  At(16, 23, 59);
  sched.Start();
  At(17, 0, 0, 3);
  sched.Tick();
  // Each on a line of its own.
  const std::vector<std::string> said = t.host.state.ConsoleNotes;
  const std::string file = "\\TIMER\\WEEKLY\\SUNDAY.INI line ";
  EXPECT_EQ(said, (std::vector<std::string>{
                      file + "1 never fires: \"ab:cd\" is not a time of day (hh:mm)",
                      file + "2 never fires: \"::\" is not a time of day (hh:mm)",
                      file + "3 never fires: \"O9:30\" is not a time of day (hh:mm)",
                      file + "4 never fires: \"??:??\" is not a time of day (hh:mm)"}));
  // Walks 00:01 to 23:59, since 00:00 was ticked above. It stops short of the next midnight, which
  // would replace these rows and their flags.
  for (int minute = 1; minute < 24 * 60; ++minute) {
    At(17, minute / 60, minute % 60, 3);
    sched.Tick();
  }
  EXPECT_EQ(hub.said, (std::vector<std::string>{"half past "}));
  EXPECT_EQ(Flag(0), "0");
  EXPECT_EQ(Flag(4), "1");
  EXPECT_EQ(t.host.state.ConsoleNotes, said);  // said when read, not on every tick
}

TEST_F(SchedulerFixture, ReadingListsRowsAndCutsAfterTheLastRow) {
  Schedule("TIMER/TIMERFUN.INI", "14:30 PROCESS PRINT HI\r\n\r\n15:00 SAY tea\r\n");
  // The path is in lower case with backslashes, yet has to find TIMER/TIMERFUN.INI.
  ASSERT_TRUE(ReadScheduleFile(t.host, "\\timer\\timerfun.ini", true));
  EXPECT_EQ(t.host.state.TimerScheduleListing,
            "time 14:30 - PROCESS PRINT HI  0\r\ntime  -   0\r\ntime 15:00 - SAY tea  0\r\n");
  // This listing leaves out the blank row, which the one made on reading keeps as "time  -   0".
  EXPECT_EQ(ScheduleListing(t.host.state),
            "14:30 - PROCESS PRINT HI  0\r\n15:00 - SAY tea  0\r\n");

  std::string big;
  // 205 rows, numbered 0 to 204, run past index 200; row200 must still be in its own place, not
  // overwritten by a later one.
  for (int i = 0; i < 205; ++i) big += "10:00 SAY row" + std::to_string(i) + "\r\n";
  Schedule("TIMER/BIG.INI", big);
  ASSERT_TRUE(ReadScheduleFile(t.host, "\\TIMER\\BIG.INI", true));
  EXPECT_EQ(t.host.state.TimerSchedule[200].text, "row200 ");

  // A missing file leaves the schedule and listing empty.
  EXPECT_FALSE(ReadScheduleFile(t.host, "\\TIMER\\NONE.INI", true));
  EXPECT_EQ(t.host.state.TimerSchedule[0].time, "");
  EXPECT_EQ(t.host.state.TimerScheduleListing, "");
}

TEST_F(SchedulerFixture, RowFiresOnceAtItsMinuteOnTheTimerChannel) {
  Schedule("TIMER/TIMERFUN.INI",
           "14:30 PROCESS LET A=7\r\n14:30 process LET B=8\r\n14:31 SAY later\r\n");
  ReadScheduleFile(t.host, "\\TIMER\\TIMERFUN.INI", true);
  // Two seconds before the minute: the tick at 14:29:58 fires nothing, and the one at 14:30:01 is
  // the first to reach 14:30.
  At(16, 14, 29, 58);
  sched.Start();
  sched.Tick();
  EXPECT_EQ(Flag(0), "0");
  At(16, 14, 30, 1);
  t.host.state.ConsoleInputLine = "typed";
  sched.Tick();
  EXPECT_EQ(t.Var("A"), "7");
  EXPECT_EQ(t.Var("B"), "8");  // the verb in lower case acts alike
  EXPECT_EQ(t.host.state.ConsoleInputLine, "");  // the row's text replaced and was consumed
  EXPECT_EQ(t.host.state.TimerScheduleListing,
            "14:30 - PROCESS LET A=7  1\r\n14:30 - process LET B=8  1\r\n14:31 - SAY later  0\r\n");
  // Resets A so that a second firing within 14:30 would show as 7 again.
  t.Run("LET A=0");
  At(16, 14, 30, 40);
  sched.Tick();
  EXPECT_EQ(t.Var("A"), "0");  // once only
  At(16, 14, 31, 2);
  sched.Tick();
  ASSERT_EQ(hub.said.size(), 1u);
  EXPECT_EQ(hub.said[0], "later ");  // with the blank the reader added
}

TEST_F(SchedulerFixture, RowOfTheLoadMinuteWaitsForTomorrowAndAPausedTickCatchesUp) {
  Schedule("T.INI", "10:00 SAY now\r\n10:05 SAY during pause\r\n");
  ReadScheduleFile(t.host, "\\T.INI", true);
  // Start takes 10:00 as already handled, so only later minutes are due. The tick at 10:20 then
  // covers everything after 10:00, which includes 10:05.
  At(16, 10, 0, 30);
  sched.Start();
  At(16, 10, 0, 33);
  sched.Tick();
  EXPECT_TRUE(hub.said.empty());
  At(16, 10, 20);  // the ticks stalled (a box, a busy statement) over 10:05
  sched.Tick();
  EXPECT_EQ(hub.said, std::vector<std::string>{"during pause "});
}

TEST_F(SchedulerFixture, FlagIsSetBeforeTheRowRunsAndEmptyTimesNeverFire) {
  Schedule("T.INI", "\r\n23:59 SAY a\r\n");
  ReadScheduleFile(t.host, "\\T.INI", true);
  std::string flagWhileRunning;
  // Were the flag set only after the row had run, this inner tick would find the row still due and
  // fire it again, without end.
  hub.whileSaying = [&] {
    flagWhileRunning = Flag(1);
    sched.Tick();  // a waiting statement lets the timer run again
  };
  At(16, 23, 58);
  sched.Start();
  At(16, 23, 59, 30);
  sched.Tick();
  EXPECT_EQ(flagWhileRunning, "1");
  EXPECT_EQ(hub.said.size(), 1u);
  EXPECT_EQ(Flag(0), "0");  // the free row never fired, midnight included
  EXPECT_EQ(ScheduleListing(t.host.state), "23:59 - SAY a  1\r\n");
}

TEST_F(SchedulerFixture, MidnightRollsToTheNextWeekdayAndItsMidnightRowFires) {
  Schedule("TIMER/WEEKLY/SUNDAY.INI", "00:00 SAY sunday starts\r\n00:30 SAY later\r\n");
  Schedule("T.INI", "23:55 SAY last call\r\n");
  ReadScheduleFile(t.host, "\\T.INI", true);
  t.host.state.CurrentWeekday = "Saturday";
  // One tick has to cover both days: 23:55 from the old rows before they are replaced, then 00:00
  // from Sunday's. 00:30 lies after 00:10 and keeps its "0".
  At(19, 23, 50);
  sched.Start();
  // The ticks stalled over midnight: yesterday's row still fires, then the new day's.
  At(20, 0, 10);
  sched.Tick();
  // The capitals do not come from the file's name: WEDNESDAY.INI elsewhere in these tests gives
  // "Wednesday". The comparison is exact, so the spelling counts.
  EXPECT_EQ(t.host.state.CurrentWeekday, "SUNDAY");
  EXPECT_EQ(hub.said, (std::vector<std::string>{"last call ", "sunday starts "}));
  EXPECT_NE(t.host.state.win.debugText.find("WELCOME TO SUNDAY MORNINMG.\r\n"),
            std::string::npos);
  EXPECT_EQ(t.host.state.TimerSchedule[1].fired, "0");
}

TEST_F(SchedulerFixture, AWeekOfMidnightsWalksTheWeekdayFiles) {
  // In the order the roll-over reaches them from Monday, so the seventh midnight comes back to
  // Monday.
  const char* days[] = {"tuesday", "wednesday", "thursday", "friday", "saturday", "sunday", "monday"};
  for (const char* d : days) Schedule(std::string("timer/weekly/") + d + ".ini",
                                       std::string("00:00 SAY ") + d + "\r\n");
  t.host.state.CurrentWeekday = "Monday";
  At(14, 22, 0);
  sched.Start();
  // Ticks on both sides of each midnight, three seconds apart. Every file holds just a 00:00 row,
  // so a skipped, repeated or wrongly chosen day changes the list.
  for (int day = 15; day < 22; ++day) {
    At(day - 1, 23, 59, 58);
    sched.Tick();
    At(day, 0, 0, 1);
    sched.Tick();
  }
  EXPECT_EQ(hub.said, (std::vector<std::string>{"tuesday ", "wednesday ", "thursday ", "friday ",
                                                "saturday ", "sunday ", "monday "}));
  EXPECT_EQ(t.host.state.CurrentWeekday, "Monday");
}

TEST_F(SchedulerFixture, AWindowClosedOverMidnightStillRollsOverWhenShownAgain) {
  Schedule("TIMER/WEEKLY/WEDNESDAY.INI", "00:01 SAY missed\r\n09:00 SAY breakfast\r\n");
  t.host.state.CurrentWeekday = "Tuesday";
  At(15, 22, 0);
  sched.Start();
  sched.Tick();
  // Closed at 22:00, shown again next morning: the load's time is the previous tick.
  At(16, 8, 59, 50);
  // The second Start must not hide the change of date, or Tuesday's schedule would stay. 00:01
  // lies before this load and is passed over; 09:00 comes after it and fires.
  sched.Start();
  At(16, 9, 0, 1);
  sched.Tick();
  EXPECT_EQ(t.host.state.CurrentWeekday, "Wednesday");
  EXPECT_EQ(hub.said, std::vector<std::string>{"breakfast "});
}

TEST_F(SchedulerFixture, EmptyWeekdayRollsToAnEmptySchedule) {
  Schedule("T.INI", "08:00 SAY x\r\n");
  ReadScheduleFile(t.host, "\\T.INI", true);
  // With no weekday set there is no next day to name, so midnight drops the 08:00 row and loads
  // nothing in its place.
  At(16, 23, 59);
  sched.Start();
  At(17, 0, 0, 2);
  sched.Tick();
  EXPECT_EQ(t.host.state.CurrentWeekday, "");
  EXPECT_EQ(t.host.state.TimerSchedule[0].time, "");
  // The name goes between the two words, so an empty one leaves two blanks.
  EXPECT_NE(t.host.state.win.debugText.find("WELCOME TO  MORNINMG."), std::string::npos);
}

TEST(BbsTimerWindowTest, ShowsTheScheduleAndTicksOnlyWhileOpen) {
  test::TestHost t;
  t.temp.Write("timer/weekly/tuesday.ini", "14:30 PROCESS PRINT HI\r\n");
  BbsTimerWindow w(t.host);
  EXPECT_EQ(w.windowTitle(), "BBS Timer Window");
  w.show();
  EXPECT_TRUE(w.Timer().isActive());
  // In milliseconds, so an open window looks at the schedule many times within each minute.
  EXPECT_EQ(w.Timer().interval(), 2345);
  QAction* tuesday = nullptr;
  // The entry is looked up by its text in all the menus, so the test does not depend on its
  // position.
  for (QAction* menu : w.MenuBar()->actions())
    for (QAction* a : menu->menu()->actions())
      if (a->text() == "Tuesday") tuesday = a;
  ASSERT_TRUE(tuesday);
  tuesday->trigger();
  EXPECT_EQ(t.host.state.CurrentWeekday, "Tuesday");
  EXPECT_EQ(t.host.state.TimerScheduleListing, "time 14:30 - PROCESS PRINT HI  0\r\n");
  t.clock.now.tm_hour = 14;
  t.clock.now.tm_min = 30;
  // Called directly, so the test need not wait for the timer.
  w.Tick();
  EXPECT_EQ(t.host.state.TimerSchedule[0].fired, "1");
  // The picture is for looking at; whether it could be saved is not checked.
  w.grab().save(QString::fromStdString(test::ArtifactPath("bbs_timer_window.png").string()));
  // White text on blue.
  EXPECT_EQ(w.Image().pixelColor(w.width() - 2, w.height() - 2), QColor(0, 0, 255));
  w.close();
  EXPECT_FALSE(w.Timer().isActive());
}

}  // namespace
}  // namespace vor
