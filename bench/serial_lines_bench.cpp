// 24 busy lines: every line of the host open on a pseudo-terminal pair, each far end
// sending command lines one after the other and timing each answer. Reports lines a
// second and the round-trip time per line (median, 99th percentile, worst); the goal
// is every line answered within 50 ms (two pump periods and a heartbeat) at the 99th
// percentile with all 24 busy.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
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

void BM_TwentyFourBusyLines(benchmark::State& state) {
  const int perLine = static_cast<int>(state.range(0));
  std::vector<double> rtts;
  double totalSeconds = 0;
  int64_t answered = 0;
  for (auto _ : state) {
    vor::test::TempDataFolder temp;
    std::vector<Caller> callers(kLines);
    std::string ini;
    for (int i = 0; i < kLines; ++i) {
      callers[static_cast<size_t>(i)].pty = std::make_unique<vor::test::PtyPair>();
      ini += "COM" + std::to_string(i + 1) + "=" + callers[static_cast<size_t>(i)].pty->device() + "\n";
    }
    temp.Write("comports.ini", ini);
    vor::ScriptedDialogs dialogs;
    vor::RecordingLauncher launcher;
    vor::HostApp app(temp.path(), &dialogs, &launcher);
    app.Start();
    // Line 1 through the main terminal, line n through terminal n.
    for (int line = 1; line <= kLines; ++line) {
      const int terminal = line == 1 ? 0 : line;
      auto* w = qobject_cast<vor::TerminalWindow*>(app.windows().Window(vor::WindowId::Terminal, terminal));
      std::string error;
      w->Comm().SetCommPort(line, error);
      w->MOpen_Click();
      if (!w->Comm().PortOpen()) {
        state.SkipWithError(("cannot open line " + std::to_string(line) + ": " + error).c_str());
        return;
      }
    }
    QElapsedTimer clock;
    clock.start();
    // The heartbeat's first interval is 120 ms: start timing once it runs at its pace.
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
        rtts.push_back(static_cast<double>(clock.nsecsElapsed() - c.sentAtNs) / 1e6);
        ++answered;
        if (c.got != c.expect) {
          state.SkipWithError(("line " + std::to_string(i + 1) + " answered \"" + c.got + "\"").c_str());
          return;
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
    totalSeconds += static_cast<double>(clock.nsecsElapsed() - start) / 1e9;
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed() - start) / 1e9);
  }
  std::sort(rtts.begin(), rtts.end());
  auto pct = [&](double p) {
    return rtts.empty() ? 0.0 : rtts[std::min(rtts.size() - 1, static_cast<size_t>(p * rtts.size()))];
  };
  state.counters["lines_per_s"] = totalSeconds > 0 ? static_cast<double>(answered) / totalSeconds : 0;
  state.counters["rtt_p50_ms"] = pct(0.50);
  state.counters["rtt_p99_ms"] = pct(0.99);
  state.counters["rtt_max_ms"] = rtts.empty() ? 0 : rtts.back();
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
