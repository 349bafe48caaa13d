// How long a wait cost the program itself, on a quiet machine or a loaded one.
#pragma once

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace vor::test {

// A stopwatch that leaves out the time the threads it follows stood ready to run while
// other work on the machine had the processors (the kernel's run-queue wait of each).
// What a thread spends running, sleeping or blocked still counts: a program that holds a
// line, by working or by waiting on something, shows the same time however busy the
// machine is. Of several threads, the longest run-queue wait is left out. Where the
// kernel keeps no such figure, it is the plain wall-clock time.
class OwnTime {
 public:
  // The calling thread.
  OwnTime() : OwnTime(std::vector<pid_t>{}) {}
  // The main threads of these processes (0: the calling thread).
  explicit OwnTime(std::vector<pid_t> processes) {
    if (processes.empty()) processes.push_back(0);
    for (pid_t p : processes)
      stats_.push_back(p == 0 ? "/proc/thread-self/schedstat"
                              : "/proc/" + std::to_string(p) + "/schedstat");
    Restart();
  }

  void Restart() {
    start_ = std::chrono::steady_clock::now();
    waited_.clear();
    for (const std::string& s : stats_) waited_.push_back(WaitedNs(s));
  }

  int64_t elapsed() const {
    const auto wall = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::steady_clock::now() - start_)
                          .count();
    int64_t kept = 0;
    for (size_t i = 0; i < stats_.size(); ++i)
      kept = std::max<int64_t>(kept, WaitedNs(stats_[i]) - waited_[i]);
    return std::max<int64_t>(0, wall - kept) / 1000000;
  }

 private:
  // The second figure of schedstat: nanoseconds spent waiting on a run queue.
  static int64_t WaitedNs(const std::string& path) {
    std::ifstream in(path);
    long long running = 0, waiting = 0;
    if (!(in >> running >> waiting)) return 0;
    return waiting;
  }

  std::vector<std::string> stats_;
  std::vector<int64_t> waited_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace vor::test
