#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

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

// Texts too short to be a command are never run: the QBasic bridge takes (blanks) any
// but the blank line, the exchange folder only those of two bytes or more.
TEST(CommandFile, ShortTextsAreTakenButNotRun) {
  struct Case {
    const char* bytes;
    bool qbasicTakes, exchangeTakes;
  } cases[] = {{"X", true, false},
               {"X\r\n", true, true},
               {"\r\n", true, true},
               {"", false, false},
               {" \r\n", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    test::TestHost t;
    t.temp.Write(kIncom, c.bytes);
    std::string taken = "old", reply;
    EXPECT_TRUE(RunCommandFile(t.host, "QBASIC", "\\qbasic\\incom.txt", taken, reply));
    EXPECT_EQ(reply, "");
    EXPECT_EQ(t.temp.Read(kIncom), c.qbasicTakes ? " \r\n" : c.bytes);
    t.temp.Write("EVORLASH/OUTCOM.TXT", c.bytes);
    ExchangeFolderStep(t.host);
    EXPECT_EQ(t.temp.Read("EVORLASH/OUTCOM.TXT"), c.exchangeTakes ? " \r\n" : c.bytes);
    EXPECT_FALSE(t.temp.Exists("EVORLASH/INTXT.TXT"));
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
    EXPECT_EQ(test::ConsoleSaid(t.host.state),
              std::string("command file \\qbasic\\incom.txt not run: ") + c.why);
    // Said once, not on every tick.
    t.host.state.ConsoleMessage.clear();
    t.host.state.ConsoleNotes.clear();
    RunCommandFile(t.host, "QBASIC", "\\qbasic\\incom.txt", taken, reply);
    EXPECT_EQ(test::ConsoleSaid(t.host.state), "");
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

TEST(ExchangeFolder, ACommandIsRunAndAnsweredOnTheHeartbeat) {
  test::LiveHost h;
  h.temp.Write("EVORLASH/OUTCOM.TXT", "PRINT 5\r\n");
  ASSERT_TRUE(h.RunUntil([&] { return h.temp.Exists("EVORLASH/INTXT.TXT"); }));
  EXPECT_EQ(h.temp.Read("EVORLASH/INTXT.TXT"), "5 \r\n\r\n");
  EXPECT_EQ(h.temp.Read("EVORLASH/OUTCOM.TXT"), " \r\n");
}

TEST(ExchangeFolder, ARefusedCommandRunsOnceItsFolderIsClosedToOthers) {
  test::TestHost t;
  t.temp.Write("EVORLASH/OUTCOM.TXT", "PRINT 3\r\n");
  chmod((t.temp.path() / "EVORLASH").c_str(), 0777);
  for (int i = 0; i < 5; ++i) ExchangeFolderStep(t.host);
  EXPECT_EQ(test::ConsoleSaid(t.host.state),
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

// A link or FIFO planted where the command or reply file should be, or a command file
// far too large to be a command line: nothing follows the link, nothing waits on the
// FIFO, nothing runs, and the console says why once.
TEST(ExchangeFolder, OpensOnlyRegularFilesOfItsOwn) {
  namespace fs = std::filesystem;
  enum class Plant { CommandLink, CommandFifo, ReplyLink, ReplyFifo, HugeCommand };
  struct Case {
    const char* name;
    Plant plant;
    bool runs;
    std::string said;
  };
  const std::string command = "command file \\EVORLASH\\OUTCOM.TXT not run: ";
  const Case cases[] = {
      {"command is a link", Plant::CommandLink, false, command + "it is not a regular file"},
      {"command is a FIFO", Plant::CommandFifo, false, command + "it is not a regular file"},
      {"reply is a link", Plant::ReplyLink, true, "file \\EVORLASH\\INTXT.TXT not written: it is a link"},
      {"reply is a FIFO", Plant::ReplyFifo, true,
       "file \\EVORLASH\\INTXT.TXT not written: it is not a regular file"},
      {"command too large", Plant::HugeCommand, false,
       command + std::to_string(kCommandFileLimit + 9) + " bytes, more than " +
           std::to_string(kCommandFileLimit)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestHost t;
    const fs::path box = t.temp.path() / "EVORLASH";
    t.temp.Write("elsewhere.txt", "PRINT 5\r\n");
    t.temp.Write("EVORLASH/OUTCOM.TXT", "PRINT 6\r\n");
    switch (c.plant) {
      case Plant::CommandLink:
        fs::remove(box / "OUTCOM.TXT");
        fs::create_symlink(t.temp.path() / "elsewhere.txt", box / "OUTCOM.TXT");
        break;
      case Plant::CommandFifo:
        fs::remove(box / "OUTCOM.TXT");
        ASSERT_EQ(mkfifo((box / "OUTCOM.TXT").c_str(), 0600), 0);
        break;
      case Plant::ReplyLink:
        fs::create_symlink(t.temp.path() / "elsewhere.txt", box / "INTXT.TXT");
        break;
      case Plant::ReplyFifo: ASSERT_EQ(mkfifo((box / "INTXT.TXT").c_str(), 0600), 0); break;
      case Plant::HugeCommand:
        t.temp.Write("EVORLASH/OUTCOM.TXT", "PRINT 6\r\n" + std::string(kCommandFileLimit, ' '));
        break;
    }
    for (int i = 0; i < 3; ++i) ExchangeFolderStep(t.host);
    EXPECT_EQ(test::ConsoleSaid(t.host.state), c.said);  // said once
    EXPECT_EQ(t.temp.Read("elsewhere.txt"), "PRINT 5\r\n");
    if (c.plant == Plant::CommandLink) {
      EXPECT_TRUE(fs::is_symlink(box / "OUTCOM.TXT"));
    }
    if (c.plant == Plant::HugeCommand) {
      EXPECT_EQ(fs::file_size(box / "OUTCOM.TXT"), kCommandFileLimit + 9);  // left for its writer
    }
    if (c.runs) {
      EXPECT_EQ(t.temp.Read("EVORLASH/OUTCOM.TXT"), " \r\n");
    } else {
      EXPECT_FALSE(fs::exists(box / "INTXT.TXT"));
    }
  }
}

// Watched, the exchange folder costs nothing while unchanged and still sees what a stat
// a tick saw: the folder made after start, commands put in place by rename, the folder
// replaced by another.
TEST(ExchangeFolder, WatchedFolderSeesEveryWayACommandArrives) {
  namespace fs = std::filesystem;
  test::LiveHost h;
  ASSERT_TRUE(h.st().exchangeWatch.Active());
  auto put = [&](const std::string& folder, const std::string& text) {
    h.temp.Write(folder + "/.new", text);
    fs::rename(h.temp.path() / folder / ".new", h.temp.path() / folder / "OUTCOM.TXT");
  };
  auto answered = [&](const std::string& folder, const std::string& reply) {
    return h.RunUntil([&] { return h.temp.Read(folder + "/INTXT.TXT") == reply; });
  };
  h.Wait(50);
  put("evorlash", "PRINT 4\r\n");
  EXPECT_TRUE(answered("evorlash", "4 \r\n\r\n"));
  put("evorlash", "PRINT 7\r\n");
  EXPECT_TRUE(answered("evorlash", "7 \r\n\r\n"));
  fs::rename(h.temp.path() / "evorlash", h.temp.path() / "old");
  h.Wait(20);
  put("old", "PRINT 8\r\n");  // the folder moved away is no longer the exchange folder
  fs::create_directory(h.temp.path() / "EVORLASH");
  h.Wait(20);
  put("EVORLASH", "PRINT 9\r\n");
  EXPECT_TRUE(answered("EVORLASH", "9 \r\n\r\n"));
  EXPECT_EQ(h.temp.Read("old/OUTCOM.TXT"), "PRINT 8\r\n");
}

}  // namespace
}  // namespace vor
