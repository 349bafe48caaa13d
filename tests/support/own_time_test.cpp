// The stopwatch that bounds how long the host may hold a line (test::OwnTime) catches
// every kind of hold on a loaded machine, and leaves out what other processes take.
#include <gtest/gtest.h>
#include <sched.h>

#include <QProcess>
#include <sstream>

#include "own_time.h"

namespace vor {
namespace {

// A processor this test may run on: each hold runs pinned to it, beside what it starts.
int OneProcessor() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int last = 0;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
      if (CPU_ISSET(cpu, &set)) last = cpu;
  return last;
}

TEST(OwnTime, CatchesEveryKindOfHoldAndLeavesOutOtherProcesses) {
  struct Row {
    const char* hold;  // own_time_probe's
    int64_t boundMs;
    bool caught;
  } rows[] = {
      // 250 ms of work while the program's own two busy threads share its processor.
      {"own-threads", 400, true},
      // Spinning until 600 ms pass by the clock, beside four busy processes: its own
      // time is a fifth of that, but the clock passes the ceiling.
      {"spins-for-the-clock", 150, true},
      // A host process asleep 600 ms on the request, beside eight busy processes, while
      // this side polls: only the wait after the answer came delays seeing it.
      {"host-blocked", 300, true},
      // The worker asleep 600 ms, the stopwatch read by a thread that stood on the run
      // queue meanwhile: the worker's waits count, not the reader's.
      {"read-from-another-thread", 300, true},
      // 20 ms of work, in this process or the host's, stretched by four busy processes.
      {"beside-others", 100, false},
      {"host-answers", 100, false},
  };
  const QString cpu = QString::number(OneProcessor());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hold);
    QProcess probe;
    probe.start("taskset", {"-c", cpu, VOR_OWN_TIME_PROBE, row.hold});
    ASSERT_TRUE(probe.waitForFinished(30000));
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    std::istringstream out(probe.readAllStandardOutput().toStdString());
    test::Held held;
    ASSERT_TRUE(out >> held.own >> held.wall);
    EXPECT_EQ(!test::HeldWithin(held, row.boundMs), row.caught)
        << held.own << " ms own, " << held.wall << " ms by the clock, bound " << row.boundMs;
  }
}

}  // namespace
}  // namespace vor
