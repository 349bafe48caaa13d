// How long a wait cost the program itself, on a quiet machine or a loaded one.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace vor::test {

// What a hold took, in milliseconds: the program's own time and the clock's.
struct Held {
  int64_t own = 0;
  int64_t wall = 0;
  // Of several holds, the longest of each figure: they all keep a bound when these do.
  void Widen(const Held& h) {
    own = std::max(own, h.own);
    wall = std::max(wall, h.wall);
  }
};

// However loaded the machine, a hold that took this many times its bound by the clock
// held the program: beyond it no load is believed to be the cause.
inline constexpr int64_t kWallCeilingTimes = 3;

// Whether a hold kept within boundMs: its own time within the bound, and its time by the
// clock within kWallCeilingTimes the bound.
inline ::testing::AssertionResult HeldWithin(const Held& h, int64_t boundMs) {
  if (h.own <= boundMs && h.wall <= kWallCeilingTimes * boundMs)
    return ::testing::AssertionSuccess() << h.own << " ms own, " << h.wall << " ms by the clock";
  return ::testing::AssertionFailure()
         << "held " << h.own << " ms of its own time, " << h.wall << " ms by the clock; bound "
         << boundMs << " ms, " << kWallCeilingTimes * boundMs << " ms by the clock";
}

// A stopwatch of how long the program held something it was asked for, leaving out what
// other work on the machine kept it waiting for a processor.
//
// The worker is the thread that does the work: the calling thread, or the main thread of
// a host in a process of its own; the observer is the calling thread, which sees the
// answer. Both are fixed when the stopwatch is made, whichever thread reads it later.
// Running, sleeping and being blocked count whole, so a hold by working or by waiting
// shows the same on a quiet machine as on a busy one. What is left out is the kernel's
// run-queue wait of the worker, and of a separate observer only the wait since its look
// before the one that saw the answer (Look: what it waited while the answer was not yet
// there delayed nothing). Of those waits, no more is left out than other processes ran
// on the processors the two may use, and none that the program's own other threads
// could have filled: the program's own threads starving its worker are its own hold.
// Where the kernel keeps no such figures, it is the time by the clock.
class OwnTime {
 public:
  // The calling thread works and sees (a host run by this thread's events).
  OwnTime() : OwnTime(0) {}
  // The main thread of the host process works; the calling thread sees (0: works too).
  explicit OwnTime(pid_t host) : host_(host) {
    const pid_t self = gettid();
    observerStat_ = "/proc/self/task/" + std::to_string(self) + "/schedstat";
    workerStat_ = host == 0 ? observerStat_
                            : "/proc/" + std::to_string(host) + "/task/" + std::to_string(host) +
                                  "/schedstat";
    cpu_set_t worker, observer;
    CPU_ZERO(&cpus_);
    if (sched_getaffinity(host, sizeof worker, &worker) == 0) CPU_OR(&cpus_, &cpus_, &worker);
    if (sched_getaffinity(self, sizeof observer, &observer) == 0) CPU_OR(&cpus_, &cpus_, &observer);
    hostKnown_ = host == 0 || clock_getcpuclockid(host, &hostClock_) == 0;
    Restart();
  }

  void Restart() {
    start_ = Now();
    looks_ = 0;
    lookBefore_ = lastLook_ = start_.observer.waited;
  }

  // The observer looks for the answer now (call it before each look, when the host is a
  // process of its own).
  void Look() {
    lookBefore_ = lastLook_;
    lastLook_ = Schedstat(observerStat_).waited;
    ++looks_;
  }

  Held held() const {
    const Figures now = Now();
    const int64_t wall = now.wall - start_.wall;
    int64_t excused = 0;
    if (now.known && start_.known) {
      const bool separate = workerStat_ != observerStat_;
      int64_t waited = now.worker.waited - start_.worker.waited;
      int64_t ran = now.worker.ran - start_.worker.ran;
      if (separate) {
        if (looks_ > 0) waited += std::max<int64_t>(0, now.observer.waited - lookBefore_);
        ran += now.observer.ran - start_.observer.ran;
      }
      const int64_t program = now.programCpu - start_.programCpu;
      const int64_t ownOthers = std::max<int64_t>(0, program - ran);
      const int64_t others = std::max<int64_t>(0, now.machineBusy - start_.machineBusy - program);
      excused = std::max<int64_t>(0, std::min({waited - ownOthers, others, waited}));
    }
    return Held{std::max<int64_t>(0, wall - excused) / 1000000, wall / 1000000};
  }
  int64_t elapsed() const { return held().own; }
  ::testing::AssertionResult Within(int64_t boundMs) const { return HeldWithin(held(), boundMs); }

 private:
  struct Thread {
    int64_t ran = 0, waited = 0;  // nanoseconds on a processor, and ready on a run queue
    bool known = false;
  };
  struct Figures {
    int64_t wall = 0;
    Thread worker, observer;
    int64_t programCpu = 0;   // every thread of the followed processes, ended ones too
    int64_t machineBusy = 0;  // every process's, on the processors the threads may use
    bool known = false;
  };

  static Thread Schedstat(const std::string& path) {
    std::ifstream in(path);
    Thread t;
    long long ran = 0, waited = 0;
    if (in >> ran >> waited) t = Thread{ran, waited, true};
    return t;
  }
  static int64_t CpuClock(clockid_t id) {
    timespec ts{};
    if (clock_gettime(id, &ts) != 0) return -1;
    return int64_t{ts.tv_sec} * 1000000000 + ts.tv_nsec;
  }
  // The time the processors in cpus_ were busy (not idle, not waiting on a disk): in
  // clock ticks, so this is coarse, and it counts the program's own work too.
  int64_t MachineBusy() const {
    std::ifstream in("/proc/stat");
    const int64_t tickNs = 1000000000 / std::max<long>(1, sysconf(_SC_CLK_TCK));
    int64_t busy = 0;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9') continue;
      std::istringstream fields(line.substr(3));
      int cpu = -1;
      long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
      fields >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
      if (cpu >= 0 && cpu < CPU_SETSIZE && CPU_ISSET(cpu, &cpus_))
        busy += (user + nice + system + irq + softirq + steal) * tickNs;
    }
    return busy;
  }
  Figures Now() const {
    Figures f;
    f.wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
                 std::chrono::steady_clock::now().time_since_epoch())
                 .count();
    f.worker = Schedstat(workerStat_);
    f.observer = workerStat_ == observerStat_ ? f.worker : Schedstat(observerStat_);
    const int64_t self = CpuClock(CLOCK_PROCESS_CPUTIME_ID);
    const int64_t host = host_ == 0 ? 0 : hostKnown_ ? CpuClock(hostClock_) : -1;
    f.programCpu = self + host;
    f.machineBusy = MachineBusy();
    f.known = f.worker.known && f.observer.known && self >= 0 && host >= 0;
    return f;
  }

  pid_t host_;
  clockid_t hostClock_{};
  bool hostKnown_ = true;
  std::string workerStat_, observerStat_;
  cpu_set_t cpus_;
  Figures start_;
  int looks_ = 0;
  int64_t lookBefore_ = 0, lastLook_ = 0;
};

}  // namespace vor::test
