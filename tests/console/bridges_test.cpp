#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <sys/stat.h>

#include "bridges.h"
#include "console_logic.h"
#include "console_window.h"
#include "dispatcher.h"
#include "host_app.h"
#include "live_host.h"
#include "test_host.h"

namespace vor {
namespace {

constexpr const char* kIncom = "qbasic/incom.txt";
constexpr const char* kOutcom = "qbasic/outcom.txt";
constexpr const char* kJoyout = "qbasic/joyout.txt";

// A whole host on a temporary folder: its console's bridge timer is the real one.
struct BridgeHost : test::LiveHost {
  BridgeHost() : test::LiveHost(false) {
    temp.Write(kIncom, "");  // the folder the outside program shares
    Start();
  }
};

TEST(QbasicBridge, StartUpBlanksTheCommandAndGreetsWithTheTime) {
  BridgeHost h;
  EXPECT_EQ(h.temp.Read(kIncom), " \r\n");
  const std::string greet = h.temp.Read(kOutcom);
  ASSERT_EQ(greet.size(), std::string("print bbs on00:00:00\r\n").size());
  EXPECT_EQ(greet.substr(0, 12), "print bbs on");
  EXPECT_EQ(greet[14], ':');
  EXPECT_EQ(greet.substr(20), "\r\n");
  EXPECT_FALSE(h.app.console().BridgeTimer().isActive());
}

TEST(QbasicBridge, TradesCommandsWithTheOutsideProgramOnItsTimer) {
  BridgeHost h;
  // The scene's tick polls the joysticks into the captions this test sets by hand.
  h.st().win.sceneIntervalMs = 0;
  h.app.windows().SceneIntervalChanged();
  const std::string greet = h.temp.Read(kOutcom);
  h.st().RamdiskActive = true;
  h.Run("QBASICFEED");
  ASSERT_TRUE(h.app.console().BridgeTimer().isActive());
  EXPECT_EQ(h.app.console().BridgeTimer().interval(), 240);

  // Two lines are one command; a command without a reply writes no reply files.
  h.temp.Write(kIncom, "LET A=1\r\n2\r\n");
  ASSERT_TRUE(h.RunUntil([&] { return h.temp.Read(kIncom) == " \r\n"; }));
  bool found = false;
  for (const auto& row : h.st().VariableTable)
    if (row.name == "A") found = row.value == "12";
  EXPECT_TRUE(found);
  EXPECT_EQ(h.temp.Read(kOutcom), greet);
  EXPECT_FALSE(h.temp.Exists(kJoyout));

  h.temp.Write(kIncom, "PRINT 5\r\n");
  ASSERT_TRUE(h.RunUntil([&] { return h.temp.Exists(kJoyout); }));
  EXPECT_EQ(h.temp.Read(kOutcom), "QBASIC 5 \r\n\r\r\n");
  EXPECT_EQ(h.temp.Read(kIncom), " \r\n");
  EXPECT_EQ(h.temp.Read(kJoyout), "\r\rB\r\r\n");

  // Text waiting for the bridge goes out ahead of the next reply.
  h.Run("SENDNODE0 hello");
  h.st().win.joystickLabels[0][0] = "12";
  h.st().win.joystickLabels[0][1] = "-3";
  h.st().win.joystickLabels[0][2] = "1";
  h.temp.Write(kIncom, "PRINT 6\r\n");
  ASSERT_TRUE(h.RunUntil([&] { return h.temp.Read(kIncom) == " \r\n"; }));
  EXPECT_EQ(h.temp.Read(kOutcom), "QBASIC hello \r6 \r\n\r\r\n");
  EXPECT_EQ(h.temp.Read(kJoyout), "12\r-3\rB1\r\r\n");
  EXPECT_EQ(h.st().NodeOutput[0], "");

  h.Run("QBFEEDOFF");
  EXPECT_FALSE(h.app.console().BridgeTimer().isActive());
}

TEST(QbasicBridge, LeavesTheCommandAloneWhileTheRamdiskSwitchIsOff) {
  BridgeHost h;
  const std::string greet = h.temp.Read(kOutcom);
  h.Run("QBASICFEED");
  h.temp.Write(kIncom, "PRINT 5\r\n");
  h.RunUntil([] { return false; }, 800);
  EXPECT_EQ(h.temp.Read(kIncom), "PRINT 5\r\n");
  EXPECT_EQ(h.temp.Read(kOutcom), greet);
  EXPECT_FALSE(h.temp.Exists(kJoyout));
}

TEST(CommandFile, ShortTextsAreTakenButNotRun) {
  struct Case {
    const char* bytes;
    bool taken;
  } cases[] = {{"X", true}, {"X\r\n", true}, {"\r\n", true}, {"", false}, {" \r\n", false}};
  for (const Case& c : cases) {
    test::TestHost t;
    t.temp.Write(kIncom, c.bytes);
    std::string taken = "old", reply;
    EXPECT_TRUE(RunCommandFile(t.host, "QBASIC", "\\qbasic\\incom.txt", taken, reply)) << c.bytes;
    EXPECT_EQ(reply, "");
    EXPECT_EQ(t.temp.Read(kIncom), c.taken ? " \r\n" : c.bytes) << c.bytes;
  }
  test::TestHost t;
  std::string taken, reply;
  EXPECT_FALSE(RunCommandFile(t.host, "QBASIC", "\\qbasic\\incom.txt", taken, reply));
}

TEST(CommandFile, IsNotRunWhenOthersMayWriteIt) {
  struct Case {
    mode_t file, folder;
    const char* why;
  } cases[] = {{0666, 0755, "the file can be written by other users"},
               {0620, 0755, "the file can be written by other users"},
               {0644, 0777, "its folder can be written by other users"},
               {0644, 0775, "its folder can be written by other users"}};
  for (const Case& c : cases) {
    test::TestHost t;
    t.temp.Write(kIncom, "PRINT 5\r\n");
    chmod((t.temp.path() / kIncom).c_str(), c.file);
    chmod((t.temp.path() / "qbasic").c_str(), c.folder);
    std::string taken, reply;
    EXPECT_FALSE(RunCommandFile(t.host, "QBASIC", "\\qbasic\\incom.txt", taken, reply));
    EXPECT_EQ(reply, "");
    EXPECT_EQ(t.temp.Read(kIncom), "PRINT 5\r\n");
    EXPECT_EQ(t.host.state.ConsoleMessage,
              std::string("command file \\qbasic\\incom.txt not run: ") + c.why);
    // Said once, not on every tick.
    t.host.state.ConsoleMessage.clear();
    RunCommandFile(t.host, "QBASIC", "\\qbasic\\incom.txt", taken, reply);
    EXPECT_EQ(t.host.state.ConsoleMessage, "");
    chmod((t.temp.path() / "qbasic").c_str(), 0755);
  }
}

// A hub whose speech stands in for the outside program: it writes a new command
// while the host is still running the last one, and lets a tick run meanwhile.
struct WriterHub : WindowHub {
  test::TestHost* t = nullptr;
  int says = 0;
  void Say(const std::string&) override {
    ++says;
    t->temp.Write("EVORLASH/OUTCOM.TXT", "PRINT 9\r\n");
    ExchangeFolderStep(t->host);  // a tick that runs while the statement waits
  }
};

TEST(ExchangeFolder, ACommandWrittenDuringARunWaitsForTheNextTick) {
  test::TestHost t;
  WriterHub hub;
  hub.t = &t;
  t.host.hub = &hub;
  t.temp.Write("EVORLASH/OUTCOM.TXT", "SAY hi\r\n");
  ExchangeFolderStep(t.host);
  EXPECT_EQ(hub.says, 1);  // the nested tick did not run the same file again
  EXPECT_EQ(t.temp.Read("EVORLASH/INTXT.TXT"), "9 \r\n\r\n");
  EXPECT_EQ(t.temp.Read("EVORLASH/OUTCOM.TXT"), " \r\n");
}

TEST(ExchangeFolder, OneCharacterIsTakenButNotRun) {
  test::TestHost t;
  t.temp.Write("EVORLASH/OUTCOM.TXT", "X\r\n");
  ConsoleHeartbeat(t.host);
  EXPECT_EQ(t.temp.Read("EVORLASH/OUTCOM.TXT"), " \r\n");
  EXPECT_FALSE(t.temp.Exists("EVORLASH/INTXT.TXT"));
}

TEST(ExchangeFolder, ARefusedCommandRunsOnceItsFolderIsClosedToOthers) {
  test::TestHost t;
  t.temp.Write("EVORLASH/OUTCOM.TXT", "PRINT 3\r\n");
  chmod((t.temp.path() / "EVORLASH").c_str(), 0777);
  for (int i = 0; i < 5; ++i) ExchangeFolderStep(t.host);
  EXPECT_EQ(t.host.state.ConsoleMessage,
            "command file \\EVORLASH\\OUTCOM.TXT not run: its folder can be written by other users");
  EXPECT_EQ(t.temp.Read("EVORLASH/OUTCOM.TXT"), "PRINT 3\r\n");
  EXPECT_FALSE(t.temp.Exists("EVORLASH/INTXT.TXT"));
  chmod((t.temp.path() / "EVORLASH").c_str(), 0755);
  ExchangeFolderStep(t.host);
  EXPECT_EQ(t.temp.Read("EVORLASH/INTXT.TXT"), "3 \r\n\r\n");
}

TEST(ExchangeFolder, SeesAFolderMadeLaterUnderAnyCase) {
  test::TestHost t;
  for (int i = 0; i < 3; ++i) ExchangeFolderStep(t.host);
  t.temp.Write("evorlash/outcom.txt", "PRINT 4\r\n");
  ExchangeFolderStep(t.host);
  EXPECT_EQ(t.temp.Read("evorlash/INTXT.TXT"), "4 \r\n\r\n");
  // Rewritten with the same size right after a look: still seen.
  t.temp.Write("evorlash/outcom.txt", "PRINT 7\r\n");
  ExchangeFolderStep(t.host);
  EXPECT_EQ(t.temp.Read("evorlash/INTXT.TXT"), "7 \r\n\r\n");
}

}  // namespace
}  // namespace vor
