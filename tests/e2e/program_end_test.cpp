// The 24-line host's real program, ended as an operator ends it: a command through the
// exchange folder, the closing box answered. The process must be gone within seconds,
// whatever its stored program or its windows were doing.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pty_pair.h"
#include "real_host.h"
#include "run_events.h"
#include "test_host.h"

namespace vor {
namespace {

namespace fs = std::filesystem;
using test::kAnswerBoxMs;
using test::RealHost;

TEST(ProgramEnd, ByeOrExitThroughTheExchangeFolderEndsTheProcess) {
  struct Case {
    const char* name;
    std::vector<std::string> before;  // commands run first
    std::string last;                 // the command that ends the program
    std::string reply;                // what it answers before the end
  };
  const Case cases[] = {
      {"bye", {}, "BYE", ""},
      {"exit", {}, "EXIT", ""},
      // A stored program running, a music share open and read: neither holds the end up,
      // and what follows BYE in its text never runs.
      {"busy host", {"10 GOTO 10", "RUN", "BBS@REQUESTMUSIC TUNE.MID"}, "PRINT 2:BYE:PRINT 3", "2 \r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealHost h;
    ASSERT_TRUE(h.process.waitForStarted(10000));
    ASSERT_TRUE(h.Command("PRINT 1"));
    ASSERT_TRUE(test::RunEventsUntil([&] { return h.Reply() == "1 \r\n\r\n"; }, 10000));
    for (const std::string& command : c.before) ASSERT_TRUE(h.Command(command)) << command;
    QElapsedTimer ending;
    ending.start();
    ASSERT_TRUE(h.Command(c.last));
    ASSERT_TRUE(h.process.waitForFinished(5000)) << "still running " << ending.elapsed() << " ms after "
                                                 << c.last;
    EXPECT_GE(ending.elapsed(), kAnswerBoxMs - 50);  // it waited for the box
    EXPECT_EQ(h.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(h.process.exitCode(), 0);
    if (!c.reply.empty()) {
      EXPECT_EQ(h.Reply(), c.reply);
    }
  }
}

// VorlashBBS's real program: line 1 opened at start as its "Open" button would, a
// caller served there by the real pump, then BYE from the operator through the
// exchange folder: the caller hears the notice, DEBUG.TXT is saved, the process ends.
TEST(ProgramEnd, VorlashServesLineOneAndEndsOnBye) {
  test::PtyPair line;
  ASSERT_TRUE(line.ok());
  RealHost h(VOR_LINE_HOST_BINARY, {"--open", "1"}, "COM1=" + line.device() + "\n");
  ASSERT_TRUE(h.process.waitForStarted(10000));
  ASSERT_TRUE(h.Command("PRINT 1"));
  ASSERT_TRUE(test::RunEventsUntil([&] { return h.Reply() == "1 \r\n\r\n"; }, 10000));
  std::string heard;
  auto hears = [&](const std::string& text) {
    return test::RunEventsUntil(
        [&] {
          heard += line.ReadAvailable();
          return heard.find(text) != std::string::npos;
        },
        10000);
  };
  line.Write("PRINT 7\r");
  EXPECT_TRUE(hears("7 \r\n")) << heard;
  ASSERT_TRUE(h.Command("BYE"));
  EXPECT_TRUE(hears("BBS@TEXT dissconnected from host \r\nBBS@TEXT port closed at ")) << heard;
  ASSERT_TRUE(h.process.waitForFinished(10000));
  EXPECT_EQ(h.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(h.process.exitCode(), 0);
  EXPECT_TRUE(h.temp.Exists("DEBUG.TXT"));
}

// The texts of --exec run in turn once start-up is done, each reply printed; BYE ends the
// program through its closing box and nothing after it runs. A text that fails prints no
// reply: it is said on standard error, in the program's name, with the statement that
// failed and why, the texts after it still run, and the program ends with status 1 (here
// offscreen, where nobody sees the console). Standard error holds nothing else but at
// most one line for each missing device, none of the platform's notices.
TEST(ProgramEnd, ExecTextsRunInTurnAndByeEndsTheProgram) {
  struct Case {
    const char* name;
    std::vector<const char*> binaries;
    QStringList texts;
    int status;
    std::vector<std::string> failures;  // each after "PROGRAM: "
  };
  const Case cases[] = {
      {"texts",
       {VOR_HOST_BINARY, VOR_LINE_HOST_BINARY},
       {"LET A=5", "PRINT A", "BYE", "PRINT 9"},
       0,
       {}},
      {"failed texts",
       {VOR_HOST_BINARY, VOR_LINE_HOST_BINARY, VOR_RUNNER_BINARY},
       {"DOSPROMPT", "PRINT 4:LOAD NOPE", "LET A=5", "PRINT A", "BYE"},
       1,
       {"DOSPROMPT: \"DOSPROMPT\" failed and ended the command text: no terminal could be started",
        "PRINT 4:LOAD NOPE: \"LOAD NOPE\" failed and ended the command text: basic/NOPE.COB "
        "cannot be read"}},
  };
  // No terminal program can be started, wherever this runs.
  const QByteArray terminal = qgetenv("TERMINAL");
  qputenv("TERMINAL", "/nonexistent/terminal");
  for (const Case& c : cases)
    for (const char* binary : c.binaries) {
      const std::string name = fs::path(binary).filename().string();
      SCOPED_TRACE(std::string(c.name) + " " + name);
      QStringList args;
      for (const QString& text : c.texts) args << "--exec" << text;
      RealHost h(binary, args, "", true);
      ASSERT_TRUE(h.process.waitForFinished(20000));
      EXPECT_EQ(h.process.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(h.process.exitCode(), c.status);
      EXPECT_EQ(h.process.readAllStandardOutput().toStdString(), "5 \r\n");
      std::istringstream err(h.process.readAllStandardError().toStdString());
      std::vector<std::string> devices, failures;
      for (std::string line; std::getline(err, line);) {
        const bool named = line.rfind(name + ": ", 0) == 0;
        const std::string said = named ? line.substr(name.size() + 2) : line;
        (named && said.rfind("no ", 0) == 0 ? devices : failures).push_back(said);
      }
      EXPECT_EQ(failures, c.failures);
      // One line each for the MIDI output, the tone and the speech at most.
      EXPECT_LE(devices.size(), 3u);
      EXPECT_EQ(std::set<std::string>(devices.begin(), devices.end()).size(), devices.size());
    }
  if (terminal.isNull()) qunsetenv("TERMINAL");
  else qputenv("TERMINAL", terminal);
}

// Times a process went to sleep by itself, summed over its threads.
long VoluntarySwitches(qint64 pid) {
  long n = 0;
  std::error_code ec;
  for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) n += std::stol(line.substr(24));
  }
  return n;
}

TEST(IdleHost, RestsItsHeartbeat) {
  // With nothing to do the heartbeat wakes only for the cursor's blink, about ten times
  // a second, and of the windows' timers (25 ms to 740 ms) only those with something to
  // show: about 30 wake-ups a second, where a heartbeat that ran every 4 ms tick made 250
  // and the MIDI window's timer alone 40.
  RealHost h;
  ASSERT_TRUE(h.process.waitForStarted(10000));
  ASSERT_TRUE(h.Command("PRINT 1"));
  test::RunEventsFor(1000);  // the windows' loads are over
  // The quietest of a few seconds: a slow machine may still be busy with the start.
  double perSecond = 1e9;
  for (int second = 0; second < 5 && perSecond >= 60; ++second) {
    const long before = VoluntarySwitches(h.process.processId());
    QElapsedTimer idle;
    idle.start();
    test::RunEventsFor(1000);
    const long woke = VoluntarySwitches(h.process.processId()) - before;
    perSecond = std::min(perSecond, woke * 1000.0 / idle.elapsed());
  }
  EXPECT_LT(perSecond, 60) << "wake-ups a second";
  // Resting, it still answers the exchange folder.
  ASSERT_TRUE(h.Command("PRINT 2"));
  ASSERT_TRUE(test::RunEventsUntil([&] { return h.Reply() == "2 \r\n\r\n"; }, 10000));
  ASSERT_TRUE(h.Command("BYE"));
  EXPECT_TRUE(h.process.waitForFinished(5000));
}

}  // namespace
}  // namespace vor
