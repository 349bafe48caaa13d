// 24 busy lines: every line of the host open on a pseudo-terminal pair, each far end
// sending command lines one after the other and timing each answer. Reports lines a
// second and the round-trip time per line (median, 99th percentile, worst), beside the
// floor measured in the same run: a bare echo on the same kind of lines, a socket
// notifier per line that answers each command line with the same bytes at once. The
// goal is a median within 5 ms and a 99th percentile within 10 ms with all 24 busy.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "host_app.h"
#include "pty_pair.h"
#include "terminal_window.h"
#include "test_host.h"

namespace {

constexpr int kLines = 24;

struct Caller {
  std::unique_ptr<vor::test::PtyPair> pty;
  int sent = 0;
  int64_t sentAtNs = 0;
  std::string expect, got;
};

struct Timings {
  std::vector<double> rtts;  // ms, sorted
  double seconds = 0;
  std::string error;
  double Pct(double p) const {
    return rtts.empty() ? 0.0 : rtts[std::min(rtts.size() - 1, static_cast<size_t>(p * rtts.size()))];
  }
};

// Each far end sends "PRINT n" and waits for "n \r\n" before the next, perLine times.
Timings DriveCallers(std::vector<Caller>& callers, int perLine) {
  Timings t;
  QElapsedTimer clock;
  clock.start();
  // Let the answering side settle (the heartbeat's first interval is 120 ms).
  while (clock.elapsed() < 300) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    usleep(1000);
  }
  auto send = [&](Caller& c, int lineIndex) {
    const int n = lineIndex * 1000 + c.sent;
    c.expect = std::to_string(n) + " \r\n";
    c.got.clear();
    c.sentAtNs = clock.nsecsElapsed();
    c.pty->Write("PRINT " + std::to_string(n) + "\r");
    ++c.sent;
  };
  for (int i = 0; i < kLines; ++i) send(callers[static_cast<size_t>(i)], i);
  int done = 0;
  const int64_t start = clock.nsecsElapsed();
  while (done < kLines && clock.elapsed() < 120000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    for (int i = 0; i < kLines; ++i) {
      Caller& c = callers[static_cast<size_t>(i)];
      if (c.sent > perLine) continue;
      c.got += c.pty->ReadAvailable();
      if (c.got.size() < c.expect.size()) continue;
      t.rtts.push_back(static_cast<double>(clock.nsecsElapsed() - c.sentAtNs) / 1e6);
      if (c.got != c.expect) {
        t.error = "line " + std::to_string(i + 1) + " answered \"" + c.got + "\"";
        return t;
      }
      if (c.sent == perLine) {
        c.sent = perLine + 1;
        ++done;
      } else {
        send(c, i);
      }
    }
    usleep(200);
  }
  t.seconds = static_cast<double>(clock.nsecsElapsed() - start) / 1e9;
  std::sort(t.rtts.begin(), t.rtts.end());
  return t;
}

std::vector<Caller> MakeCallers() {
  std::vector<Caller> callers(kLines);
  for (auto& c : callers) c.pty = std::make_unique<vor::test::PtyPair>();
  return callers;
}

// The host: line 1 through the main terminal, line n through terminal n.
Timings HostRun(int perLine) {
  vor::test::TempDataFolder temp;
  std::vector<Caller> callers = MakeCallers();
  std::string ini;
  for (int i = 0; i < kLines; ++i)
    ini += "COM" + std::to_string(i + 1) + "=" + callers[static_cast<size_t>(i)].pty->device() + "\n";
  temp.Write("comports.ini", ini);
  vor::ScriptedDialogs dialogs;
  vor::RecordingLauncher launcher;
  vor::HostApp app(temp.path(), &dialogs, &launcher);
  app.Start();
  for (int line = 1; line <= kLines; ++line) {
    const int terminal = line == 1 ? 0 : line;
    auto* w = qobject_cast<vor::TerminalWindow*>(app.windows().Window(vor::WindowId::Terminal, terminal));
    std::string error;
    w->Comm().SetCommPort(line, error);
    w->MOpen_Click();
    if (!w->Comm().PortOpen()) {
      Timings t;
      t.error = "cannot open line " + std::to_string(line) + ": " + error;
      return t;
    }
  }
  return DriveCallers(callers, perLine);
}

// The floor: the same lines answered by a bare echo the moment a command line is in.
Timings FloorRun(int perLine) {
  std::vector<Caller> callers = MakeCallers();
  struct Echo {
    int fd = -1;
    std::string in;
    std::unique_ptr<QSocketNotifier> notifier;
    ~Echo() {
      notifier.reset();
      if (fd >= 0) ::close(fd);
    }
  };
  std::vector<Echo> echoes(kLines);
  for (int i = 0; i < kLines; ++i) {
    Echo& e = echoes[static_cast<size_t>(i)];
    e.fd = ::open(callers[static_cast<size_t>(i)].pty->device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    termios tio{};
    tcgetattr(e.fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(e.fd, TCSANOW, &tio);
    e.notifier = std::make_unique<QSocketNotifier>(e.fd, QSocketNotifier::Read);
    QObject::connect(e.notifier.get(), &QSocketNotifier::activated, [&e] {
      char buf[512];
      ssize_t n;
      while ((n = ::read(e.fd, buf, sizeof buf)) > 0) e.in.append(buf, static_cast<size_t>(n));
      size_t cr;
      while ((cr = e.in.find('\r')) != std::string::npos) {
        std::string answer = e.in.substr(6, cr - 6) + " \r\n";  // "PRINT n": "n \r\n"
        e.in.erase(0, cr + 1);
        if (::write(e.fd, answer.data(), answer.size()) < 0) {}
      }
    });
  }
  return DriveCallers(callers, perLine);
}

void BM_TwentyFourBusyLines(benchmark::State& state) {
  const int perLine = static_cast<int>(state.range(0));
  Timings host, floor;
  for (auto _ : state) {
    floor = FloorRun(perLine);
    host = HostRun(perLine);
    state.SetIterationTime(host.seconds);
  }
  if (!host.error.empty() || !floor.error.empty()) {
    state.SkipWithError((host.error + floor.error).c_str());
    return;
  }
  state.counters["lines_per_s"] = host.seconds > 0 ? static_cast<double>(host.rtts.size()) / host.seconds : 0;
  state.counters["rtt_p50_ms"] = host.Pct(0.50);
  state.counters["rtt_p99_ms"] = host.Pct(0.99);
  state.counters["rtt_max_ms"] = host.rtts.empty() ? 0 : host.rtts.back();
  state.counters["floor_p50_ms"] = floor.Pct(0.50);
  state.counters["floor_p99_ms"] = floor.Pct(0.99);
  state.counters["ratio_p50"] = floor.Pct(0.50) > 0 ? host.Pct(0.50) / floor.Pct(0.50) : 0;
  state.counters["ratio_p99"] = floor.Pct(0.99) > 0 ? host.Pct(0.99) / floor.Pct(0.99) : 0;
  // The bytes of one command and its answer at 115,200 baud (10 bits a byte).
  state.counters["wire_115200_ms"] = (13.0 + 8.0) * 10.0 / 115200.0 * 1000.0;
}
BENCHMARK(BM_TwentyFourBusyLines)->Arg(100)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
