// Holds of known kinds, each timed by test::OwnTime, for the stopwatch's own test. The
// hold named by the first argument runs and "own wall" (milliseconds) is printed. Run it
// pinned to one processor (taskset): what it starts beside the hold shares that one.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "own_time.h"

namespace {

using Clock = std::chrono::steady_clock;

int64_t ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return int64_t{ts.tv_sec} * 1000 + ts.tv_nsec / 1000000;
}

// Work: ms of this thread's processor time, however long the clock takes to give it.
void Work(int64_t ms) {
  const int64_t until = ThreadCpuMs() + ms;
  while (ThreadCpuMs() < until) {
  }
}

// Other work on the machine: processes that only spin, until the guard ends them.
struct OtherWork {
  std::vector<pid_t> loops;
  explicit OtherWork(int n) {
    for (int i = 0; i < n; ++i) {
      const pid_t p = fork();
      if (p == 0)
        for (;;) {
        }
      loops.push_back(p);
    }
    usleep(20000);  // under way before the hold starts
  }
  ~OtherWork() {
    for (pid_t p : loops) kill(p, SIGKILL);
    for (pid_t p : loops) waitpid(p, nullptr, 0);
  }
};

// A host in a process of its own: asked by a byte, it answers by a byte after holding
// for holdMs, asleep or working.
struct HostProcess {
  int ask[2]{}, answer[2]{};
  pid_t pid = -1;
  HostProcess(int64_t holdMs, bool asleep) {
    if (pipe(ask) != 0 || pipe(answer) != 0) return;
    pid = fork();
    if (pid == 0) {
      char c = 0;
      if (read(ask[0], &c, 1) != 1) _exit(1);
      if (asleep)
        usleep(static_cast<useconds_t>(holdMs * 1000));
      else
        Work(holdMs);
      _exit(write(answer[1], "!", 1) == 1 ? 0 : 1);
    }
    fcntl(answer[0], F_SETFL, O_NONBLOCK);
  }
  ~HostProcess() {
    if (pid > 0) waitpid(pid, nullptr, 0);
  }
  // Asks, and waits as the tests' event loops do, looking and sleeping in turn.
  vor::test::Held Ask() {
    vor::test::OwnTime t(pid);
    if (write(ask[1], "?", 1) != 1) return {};
    char c = 0;
    for (;;) {
      t.Look();
      if (read(answer[0], &c, 1) == 1) break;
      usleep(500);
    }
    return t.held();
  }
};

vor::test::Held Hold(const char* kind) {
  using vor::test::Held;
  using vor::test::OwnTime;
  if (!strcmp(kind, "own-threads")) {
    // The program's own two busy threads starve its worker: that is the program's hold.
    std::atomic<bool> done{false};
    std::vector<std::thread> busy;
    for (int i = 0; i < 2; ++i)
      busy.emplace_back([&] {
        while (!done) {
        }
      });
    OwnTime t;
    Work(250);
    const Held h = t.held();
    done = true;
    for (auto& b : busy) b.join();
    return h;
  }
  if (!strcmp(kind, "beside-others")) {
    // 20 ms of work that other processes stretch: the stretch is theirs.
    OtherWork others(4);
    OwnTime t;
    Work(20);
    return t.held();
  }
  if (!strcmp(kind, "spins-for-the-clock")) {
    // A hold that lasts until the clock says so, whatever else runs.
    OtherWork others(4);
    OwnTime t;
    const auto until = Clock::now() + std::chrono::milliseconds(600);
    while (Clock::now() < until) {
    }
    return t.held();
  }
  if (!strcmp(kind, "read-from-another-thread")) {
    // The worker sleeps through its hold; a thread that stood long on the run queue
    // reads the stopwatch.
    OtherWork others(4);
    std::atomic<bool> read{false};
    Held h;
    OwnTime t;
    std::thread reader([&] {
      while (!read) {
      }
      h = t.held();
    });
    usleep(600000);
    read = true;
    reader.join();
    return h;
  }
  if (!strcmp(kind, "host-blocked")) {
    // The host sleeps 600 ms on the request while the observer polls for the answer.
    HostProcess host(600, true);
    OtherWork others(8);
    return host.Ask();
  }
  if (!strcmp(kind, "host-answers")) {
    // The host works 20 ms on the request while others stretch it.
    HostProcess host(20, false);
    OtherWork others(4);
    return host.Ask();
  }
  std::fprintf(stderr, "no such hold: %s\n", kind);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s HOLD\n", argv[0]);
    return 2;
  }
  const vor::test::Held h = Hold(argv[1]);
  std::printf("%lld %lld\n", static_cast<long long>(h.own), static_cast<long long>(h.wall));
  return 0;
}
