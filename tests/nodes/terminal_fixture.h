// A complete host on a temporary data folder whose COM ports are pseudo-terminals.
#pragma once

#include <memory>
#include <vector>

#include "host_app.h"
#include "pty_pair.h"
#include "terminal_window.h"
#include "test_host.h"

namespace vor::test {

// A monotonic clock that moves a second at every look, so waits of seconds pass quickly.
class SteppingClock : public Clock {
 public:
  int64_t MonotonicMs() const override { return ms_ += 1000; }

 private:
  mutable int64_t ms_ = 0;
};

struct TerminalHost {
  TempDataFolder temp;
  std::vector<std::unique_ptr<PtyPair>> ptys;  // ptys[i] is COM(i+1)
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  std::unique_ptr<HostApp> app;

  explicit TerminalHost(int ports = 4, Dialogs* customDialogs = nullptr, Clock* clock = nullptr,
                        const std::string& extraIni = "") {
    std::string ini = extraIni;
    for (int i = 0; i < ports; ++i) {
      ptys.push_back(std::make_unique<PtyPair>());
      ini += "COM" + std::to_string(i + 1) + "=" + ptys.back()->device() + "\n";
    }
    temp.Write("comports.ini", ini);
    app = std::make_unique<HostApp>(temp.path(), customDialogs ? customDialogs : &dialogs,
                                    &launcher, clock);
    app->Start();
  }
  HostState& st() { return app->state(); }
  PtyPair& pty(int com) { return *ptys[static_cast<size_t>(com - 1)]; }

  // Terminal n, shown, its control set to COM port `com`.
  TerminalWindow& Terminal(int n, int com) {
    app->windows().Show(WindowId::Terminal, n);
    auto* w = qobject_cast<TerminalWindow*>(app->windows().Existing(WindowId::Terminal, n));
    std::string error;
    EXPECT_TRUE(w->Comm().SetCommPort(com, error)) << error;
    return *w;
  }
  TerminalWindow& Opened(int n, int com) {
    TerminalWindow& w = Terminal(n, com);
    w.MOpen_Click();
    EXPECT_TRUE(w.Comm().PortOpen());
    return w;
  }
};

}  // namespace vor::test
