// A caller on one line of the real programs sends nothing but HELP and TASK, which
// write the console's screen text, for VOR_HOSTILE_SECONDS (60 unless set) and at least
// 20,000 of each: the program's memory stays within a bound, the storming line answers
// after every thousand lines, and the other line answers PRINT 1 throughout.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>

#include "own_time.h"
#include "pty_pair.h"
#include "real_host.h"
#include "run_events.h"

namespace vor {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer holds freed memory back in its quarantine, 256 MB unless told.
constexpr long kGrowthBoundKb = 32 * 1024 + 256 * 1024;
constexpr int64_t kOtherLineMs = 3000;
#else
// The screen text alone held 3.4 MB more for every 20,000 HELP before it was bounded.
constexpr long kGrowthBoundKb = 32 * 1024;
// A line held back by its neighbour's storm answered after 926 ms on median before; the
// bound leaves room for a loaded machine and still fails that.
constexpr int64_t kOtherLineMs = 300;
#endif

long ResidentKb(qint64 pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

void StormOfScreenWords(const char* binary, const QStringList& open, const std::string& portSetup) {
  const char* env = std::getenv("VOR_HOSTILE_SECONDS");
  const int seconds = env ? std::max(1, std::atoi(env)) : 60;
  test::PtyPair storming, other;
  ASSERT_TRUE(storming.ok() && other.ok());
  test::RealHost h(binary, open, "COM1=" + storming.device() + "\nCOM2=" + other.device() + "\n",
                   false, {{"PORTSETUP.INI", portSetup}});
  ASSERT_TRUE(h.process.waitForStarted(10000));
  ASSERT_TRUE(h.Command("PRINT 1"));  // started, its lines open
  // Asks a line for a number; how long the host held its answer, none when none came
  // in ms. The time is the host's own (test::OwnTime): what other processes on a loaded
  // machine add is left out, and of this side's waits only one that delayed hearing it.
  const pid_t host = static_cast<pid_t>(h.process.processId());
  auto ask = [host](test::PtyPair& line, long n, int ms) -> std::optional<test::Held> {
    const std::string answer = std::to_string(n) + " \r\n";
    test::OwnTime t(host);
    line.Write("PRINT " + std::to_string(n) + "\r");
    std::string heard;
    const bool ok = test::RunEventsUntil(
        [&] {
          t.Look();
          heard += line.ReadAvailable();
          return heard.find(answer) != std::string::npos;
        },
        ms);
    if (!ok) return std::nullopt;
    return t.held();
  };
  ASSERT_TRUE(ask(storming, 1, 20000)) << "the storming line never answered";
  ASSERT_TRUE(ask(other, 1, 20000)) << "the other line never answered";
  test::RunEventsFor(500);
  const long baseKb = ResidentKb(h.process.processId());

  std::string chunk;
  for (int i = 0; i < 1000; ++i) chunk += "HELP\r";
  for (int i = 0; i < 1000; ++i) chunk += "TASK\r";
  QElapsedTimer clock;
  clock.start();
  long chunks = 0, peakKb = baseKb;
  test::Held slowestOther, slowestStorming;
  while (clock.elapsed() < seconds * 1000 || chunks < 20) {
    storming.Write(chunk);
    ++chunks;
    const std::optional<test::Held> storm = ask(storming, 1000 + chunks, 10000);
    ASSERT_TRUE(storm) << "the storming line stopped answering after " << chunks << " thousand HELP";
    slowestStorming.Widen(*storm);
    const std::optional<test::Held> calm = ask(other, chunks, 20000);
    ASSERT_TRUE(calm) << "the other line stopped answering after " << chunks << " thousand HELP";
    slowestOther.Widen(*calm);
    peakKb = std::max(peakKb, ResidentKb(h.process.processId()));
  }
  std::printf("screen storm: %ld HELP and %ld TASK in %lld s, resident memory +%ld kB "
              "(bound %ld kB), slowest answer %lld ms on the storming line, %lld ms on the "
              "other (%lld ms by the clock)\n",
              chunks * 1000, chunks * 1000, static_cast<long long>(clock.elapsed() / 1000),
              peakKb - baseKb, kGrowthBoundKb, static_cast<long long>(slowestStorming.own),
              static_cast<long long>(slowestOther.own), static_cast<long long>(slowestOther.wall));
  EXPECT_LE(peakKb - baseKb, kGrowthBoundKb);
  EXPECT_TRUE(test::HeldWithin(slowestOther, kOtherLineMs));
}

TEST(HostileLines, HelpAndTaskStormOnVornodeterm) {
  // Terminal 0 (line 1) on COM1, terminal 2 (line 2) on COM2.
  StormOfScreenWords(VOR_HOST_BINARY, {"--open", "0", "--open", "2"}, " 0 1\r\n\r\n 2 2\r\n\r\n");
}

TEST(HostileLines, HelpAndTaskStormOnVorlashBBS) {
  StormOfScreenWords(VOR_LINE_HOST_BINARY, {"--open", "1", "--open", "2"},
                     "VBTERM 1\r\nNODE2 2\r\n");
}

}  // namespace
}  // namespace vor
