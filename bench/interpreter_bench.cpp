// Interpreter speed: statement mixes through ExecuteCommandText, and one idle heartbeat
// tick with 24 quiet lines (the heartbeat runs 250 times a second).
#include <benchmark/benchmark.h>

#include "console_logic.h"
#include "dispatcher.h"
#include "startup.h"
#include "test_host.h"

namespace {

void BM_StatementMix(benchmark::State& state) {
  vor::test::TestHost t;
  int n = 0;
  for (auto _ : state) {
    std::string text = "LET A=5:PRINT A:MOVE X 100 1:10 PRINT X", reply;
    vor::ExecuteCommandText(t.host, "NODE2", text, reply);
    benchmark::DoNotOptimize(reply);
    ++n;
  }
  state.SetItemsProcessed(static_cast<int64_t>(n) * 4);  // statements
}
BENCHMARK(BM_StatementMix);

// The mix that scripts/bench runs beside yabasic and bwbasic (through the library there),
// one text of it a call on the operator's channel.
void BM_PeerMix(benchmark::State& state) {
  vor::test::TestHost t;
  std::string text, reply;
  int64_t n = 0;
  for (auto _ : state) {
    text = "LET A 5:PRINT A:MOVE X 32000 100";
    reply.clear();
    vor::ExecuteCommandText(t.host, "PROMPT", text, reply);
    benchmark::DoNotOptimize(reply);
    ++n;
  }
  state.SetItemsProcessed(n * 3);  // statements
}
BENCHMARK(BM_PeerMix);

void BM_IdleHeartbeatTick(benchmark::State& state) {
  vor::test::TestHost t;
  vor::StartUp(t.host);
  for (auto _ : state) {
    auto r = vor::ConsoleHeartbeat(t.host);
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_IdleHeartbeatTick);

}  // namespace

BENCHMARK_MAIN();
