// The external runner in one process: its statements, its start-up and what its
// heartbeat leaves alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <filesystem>
#include <set>

#include "console_logic.h"
#include "console_window.h"
#include "dispatcher.h"
#include "host_app.h"
#include "run_events.h"
#include "runner.h"
#include "runner_registry.h"
#include "test_host.h"
#include "window_checks.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

struct Runner {
  test::TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  FakeClock clock;
  std::unique_ptr<HostApp> app;
  int ended = 0;

  explicit Runner(bool start = true) {
    app = std::make_unique<HostApp>(temp.path(), &dialogs, &launcher, &clock, RunnerAppProfile());
    app->windows().onEndProgram = [this] { ++ended; };
    if (start) app->Start();
  }
  HostState& st() { return app->state(); }
  std::string Run(const std::string& text, const std::string& channel = "PROMPT") {
    std::string t = text, reply;
    ExecuteCommandText(app->host(), channel, t, reply);
    return reply;
  }
  mode_t Mode(const std::string& rel) {
    struct stat sb{};
    return ::stat((temp.path() / rel).c_str(), &sb) == 0 ? (sb.st_mode & 07777) : 0;
  }
};

struct UmaskGuard {
  mode_t old;
  explicit UmaskGuard(mode_t m) : old(::umask(m)) {}
  ~UmaskGuard() { ::umask(old); }
};

TEST(ExternalRunner, ToVorBbsHandsTheTextToTheHostsCommandFile) {
  Runner r;
  UmaskGuard loose(002);  // group-writable by default: the host would refuse such a file
  r.Run("TOVORBBS PRINT 5");
  EXPECT_EQ(r.temp.Read("EVORLASH/OUTCOM.TXT"), "PRINT 5\r\r\n");
  EXPECT_EQ(r.Mode("EVORLASH"), 0755u);
  EXPECT_EQ(r.Mode("EVORLASH/OUTCOM.TXT"), 0644u);
  // It replaces what was there, and leaves no temporary file behind.
  r.Run("TOVORBBS SAY hi: PRINT 6");
  EXPECT_EQ(r.temp.Read("EVORLASH/OUTCOM.TXT"), "SAY hi:\r\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(r.temp.path() / "EVORLASH"), {}), 1);
  // Nothing, or only blanks, leaves the file as it was.
  r.Run("TOVORBBS");
  r.Run("TOVORBBS    ");
  EXPECT_EQ(r.temp.Read("EVORLASH/OUTCOM.TXT"), "SAY hi:\r\r\n");
  // An existing folder under another letter case is the one written into.
  Runner other;
  other.temp.Write("evorlash/keep.txt", "");
  other.Run("TOVORBBS PRINT 1");
  EXPECT_EQ(other.temp.Read("evorlash/OUTCOM.TXT"), "PRINT 1\r\r\n");
}

TEST(ExternalRunner, AWriteThatFailsIsSaidOnTheConsole) {
  Runner r;
  r.temp.Write("EVORLASH", "a file where the folder should be");
  r.Run("TOVORBBS PRINT 5");
  const std::vector<std::string>& notes = r.st().ConsoleNotes;
  ASSERT_FALSE(notes.empty());
  EXPECT_TRUE(notes.back().starts_with("TOVORBBS: ")) << notes.back();
}

TEST(ExternalRunner, StatementsOfTheHostThatTheRunnerLacks) {
  Runner r;
  HostWindows& w = r.app->windows();
  r.Run("KEYBOARD: FILES: NODELIST: BBSSHOW: CHAT x y: VBTERM: NODE3SHOW: CADDATABASE");
  for (WindowId id : {WindowId::Keyboard, WindowId::ProgramPicker, WindowId::NodeList,
                      WindowId::BbsWindow, WindowId::Terminal, WindowId::SceneBrowser})
    EXPECT_EQ(w.Existing(id, 0), nullptr) << static_cast<int>(id);
  EXPECT_EQ(w.Existing(WindowId::Terminal, 3), nullptr);
  EXPECT_EQ(r.st().ChatInbox, "");
  // Not statements here: FONTSIZE and DEBUG do nothing, and the rest of the line runs.
  EXPECT_EQ(r.Run("FONTSIZE 30: DEBUG x: PRINT 1"), "1 \r\n");
  EXPECT_EQ(r.st().win.consoleFontPoints, 0);
  EXPECT_EQ(r.st().win.debugText, "");
  // SYS SPEED only says so; SLOW is no sub-command; the scene words are kept.
  r.Run("SYS SPEED 50: SYS SLOW: SYS MF");
  EXPECT_EQ(r.st().ConsoleMessage, "SYS TIMER SET TO  50");
  EXPECT_EQ(r.st().win.sceneIntervalMs, 200);
  EXPECT_EQ(r.st().SceneDirectionV, "UP");
  r.Run("TONE 440 9");
  EXPECT_EQ(r.st().PendingToneFrequency, 440);
  EXPECT_TRUE(r.dialogs.shown.empty());
}

TEST(ExternalRunner, GrShowsTheEmptyExternalGraphicsForm) {
  Runner r;
  r.Run("GR: LINE 1 1 50 50 4: CIRCLE 20 20 5 2: GRCLS");
  QWidget* egr = r.app->windows().Existing(WindowId::Graphics);
  ASSERT_NE(egr, nullptr);
  EXPECT_TRUE(egr->isVisible());
  EXPECT_EQ(egr->objectName(), "egr");
  EXPECT_EQ(egr->windowTitle(), "External Graphics Form");
  EXPECT_TRUE(egr->findChildren<QWidget*>().isEmpty());
}

TEST(ExternalRunner, ConsoleAfterStartUp) {
  Runner r(false);
  r.temp.Write("ramdrives/disklist.txt", "\"R:\\\"\r\n");
  r.temp.Write("genmidi.txt", "Acoustic Grand Piano\r\n");
  r.app->Start();
  EXPECT_EQ(r.app->console().windowTitle(), "External Vorlash Project");
  ASSERT_TRUE(test::RunEventsUntil([&] { return !r.st().ConsolePrinted.empty(); }, 10000));
  const std::string root = r.temp.path().string();
  std::string expected =
      "  0\r\n"
      "\r\n"
      " \r\n ##\r\nExternal Basic Interpriter Vorlash BBS\r\nconnected through R:\\\r\n\r\n"
      "QBoff//\r\n";
  for (int i = 0; i < 11; ++i) expected += "\r\n";
  // A history line keeps no CR.
  expected += "\nRamdisk is set to R:\\\n\nEXTERNALVORLASH version 1.00 (c) all rights reserved\n"
              "external path is " + root + "\r\n";
  expected += "_\r\n";
  EXPECT_EQ(r.st().ConsolePrinted, expected);
  for (int n = 0; n <= 7; ++n) EXPECT_EQ(r.st().NodeMode[static_cast<size_t>(n)], "BBS") << n;
  EXPECT_EQ(r.st().NodeMode[8], "");
  EXPECT_EQ(r.st().BbsWindowText, "< not connected >");
  HostWindows& w = r.app->windows();
  for (WindowId id : {WindowId::Midi, WindowId::Tone, WindowId::SourceEditor, WindowId::Joystick,
                      WindowId::DrawingEditor})
    EXPECT_NE(w.Existing(id), nullptr) << static_cast<int>(id);
  for (WindowId id : {WindowId::Graphics, WindowId::Terminal, WindowId::NodeList, WindowId::Chat,
                      WindowId::SpreadsheetLink, WindowId::PortSettings, WindowId::BbsWindow,
                      WindowId::Keyboard, WindowId::SceneBrowser, WindowId::Debug})
    EXPECT_EQ(w.Existing(id), nullptr) << static_cast<int>(id);
  // What the operator sees: the start-up's windows and the MIDI window's joystick
  // monitor, no on-screen keyboard; their menus drawn and their controls clickable.
  std::set<std::string> shown;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible()) shown.insert(top->windowTitle().toStdString());
  EXPECT_EQ(shown, (std::set<std::string>{"External Vorlash Project", "Vorlash MiDi", "tone.",
                                          "SOURCE", "Joystick / debug calls", "Drawing editor"}));
  EXPECT_EQ(test::ShownWindowFaults(), std::vector<std::string>{});
  // No bridge or port settings files are written.
  EXPECT_FALSE(r.temp.Exists("qbasic"));
  EXPECT_FALSE(r.temp.Exists("PORTSETUP.INI"));
  EXPECT_FALSE(r.temp.Exists("PORTATco.INI"));
  EXPECT_TRUE(r.dialogs.shown.empty());
}

TEST(ExternalRunner, NeverTakesACommandFileItself) {
  Runner r;
  r.temp.Write("EVORLASH/OUTCOM.TXT", "PRINT 5\r\r\n");
  r.temp.Write("EVORLASH/incom.txt", "PRINT 7\r\n");
  r.Run("QBFEEDON");
  test::RunEventsFor(800);  // heartbeats and bridge ticks
  EXPECT_EQ(r.temp.Read("EVORLASH/OUTCOM.TXT"), "PRINT 5\r\r\n");
  EXPECT_EQ(r.temp.Read("EVORLASH/incom.txt"), "PRINT 7\r\n");
  EXPECT_FALSE(r.temp.Exists("EVORLASH/INTXT.TXT"));
  // With the ramdisk switch on (nothing in the runner sets it), the feed runs its own
  // file and hands the taken text to the host.
  r.st().RamdiskActive = true;
  ExternalFeedTick(r.app->host());
  EXPECT_EQ(r.temp.Read("EVORLASH/OUTCOM.TXT"), "PRINT 7\r\r\n");
}

// A stored line or a line text never reaches the host's command file, the launcher,
// the program's end or the files from a serial-line channel.
TEST(ExternalRunner, HostileLinesChangeNothing) {
  Runner r;
  const std::string texts[] = {
      "TOVORBBS DOSPROMPT", "DOSPROMPT", "QBASIC", "BYE", "EXIT", "SAVE X", "CAD X",
      "NODEOUT 3 x", "SENDNODE4 x", "INCERTLINE TOVORBBS PRINT 1", "10 TOVORBBS PRINT 2",
      "LOADTIMER X"};
  for (const std::string& text : texts)
    for (const char* channel : {"VBTERM", "NODE2", "NODE7"}) r.Run(text, channel);
  // Lines served by the heartbeat: the runner's lines 2..7.
  for (int n = 2; n <= 7; ++n) r.st().NodeInput[static_cast<size_t>(n)] = "TOVORBBS BYE\r";
  r.Run("RUN");
  test::RunEventsFor(400);
  EXPECT_FALSE(r.temp.Exists("EVORLASH"));
  EXPECT_FALSE(r.temp.Exists("basic"));
  EXPECT_FALSE(r.temp.Exists("CADOBJ.DAT"));
  EXPECT_TRUE(r.launcher.started.empty());
  EXPECT_EQ(r.ended, 0);
  EXPECT_TRUE(r.dialogs.shown.empty());
  for (int n = 0; n <= 7; ++n) EXPECT_EQ(r.st().NodeOutput[static_cast<size_t>(n)].find('x'), std::string::npos);
}

}  // namespace
}  // namespace vor
