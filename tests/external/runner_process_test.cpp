// A host and the runner as two processes on one data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "test_host.h"

extern char** environ;

namespace vor {
namespace {

using namespace std::chrono_literals;

// A program started for the test, ended when the test is done with it.
class Child {
 public:
  explicit Child(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  ~Child() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  bool ok() const { return pid_ > 0; }
  bool Running() {
    if (pid_ <= 0) return false;
    return ::waitpid(pid_, nullptr, WNOHANG) == 0;
  }

 private:
  pid_t pid_ = -1;
};

template <class Pred>
bool WaitFor(Pred pred, std::chrono::milliseconds limit) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (pred()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return pred();
}

TEST(RunnerBesideHost, ToVorBbsIsRunByTheHostAndAnsweredInIntxt) {
  test::TempDataFolder dir;
  const std::string data = dir.path().string();
  Child host({VOR_HOST_BIN, "--data", data});
  ASSERT_TRUE(host.ok());
  // The host is up once its start-up has made its port settings files.
  ASSERT_TRUE(WaitFor([&] { return dir.Exists("PORTATco.INI"); }, 20s));
  Child runner({VOR_RUNNER_BIN, "--data", data, "--exec", "TOVORBBS PRINT 5"});
  ASSERT_TRUE(runner.ok());
  ASSERT_TRUE(WaitFor([&] { return dir.Read("EVORLASH/INTXT.TXT") == "5 \r\n\r\n"; }, 20s))
      << dir.Read("EVORLASH/INTXT.TXT");
  // The host took the command and left its blank line.
  EXPECT_EQ(dir.Read("EVORLASH/OUTCOM.TXT"), " \r\n");
  EXPECT_TRUE(host.Running());
  EXPECT_TRUE(runner.Running());
}

// The README's walk: a text handed to the host, then BYE, which ends the runner through
// its closing box (answered as an operator would); the host's answer is in INTXT.TXT.
TEST(RunnerBesideHost, ExecThenByeEndsTheRunnerAndTheHostAnswers) {
  test::TempDataFolder dir;
  const std::string data = dir.path().string();
  Child host({VOR_HOST_BIN, "--data", data});
  ASSERT_TRUE(host.ok());
  ASSERT_TRUE(WaitFor([&] { return dir.Exists("PORTATco.INI"); }, 20s));
  QProcess runner;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VOR_ANSWER_DIALOGS_MS", "200");
  runner.setProcessEnvironment(env);
  runner.start(VOR_RUNNER_BIN, {"--data", QString::fromStdString(data), "--exec",
                                "TOVORBBS PRINT 5", "--exec", "BYE"});
  ASSERT_TRUE(runner.waitForFinished(20000));
  EXPECT_EQ(runner.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(runner.exitCode(), 0);
  EXPECT_EQ(runner.readAllStandardOutput().toStdString(), "");  // TOVORBBS has no reply
  EXPECT_TRUE(WaitFor([&] { return dir.Read("EVORLASH/INTXT.TXT") == "5 \r\n\r\n"; }, 20s))
      << dir.Read("EVORLASH/INTXT.TXT");
  EXPECT_TRUE(host.Running());
}

TEST(RunnerBesideHost, WithoutAHostTheCommandWaits) {
  test::TempDataFolder dir;
  Child runner({VOR_RUNNER_BIN, "--data", dir.path().string(), "--exec", "TOVORBBS PRINT 5"});
  ASSERT_TRUE(runner.ok());
  ASSERT_TRUE(WaitFor([&] { return dir.Exists("EVORLASH/OUTCOM.TXT"); }, 20s));
  std::this_thread::sleep_for(1500ms);  // many heartbeat ticks of the runner
  EXPECT_EQ(dir.Read("EVORLASH/OUTCOM.TXT"), "PRINT 5\r\r\n");
  EXPECT_FALSE(dir.Exists("EVORLASH/INTXT.TXT"));
  EXPECT_TRUE(runner.Running());
}

}  // namespace
}  // namespace vor
