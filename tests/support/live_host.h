// A complete host with all its windows on a temporary data folder, with scripted
// dialogs and a recording launcher, its real timers run by the test.
#pragma once

#include <string>

#include "dispatcher.h"
#include "host_app.h"
#include "host_windows.h"
#include "run_events.h"
#include "test_host.h"

namespace vor::test {

struct LiveHost {
  TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  HostApp app;
  bool ended = false;  // the program asked to end

  // A test that prepares the data folder or devices first passes start = false and
  // calls Start() itself. profile chooses the build (the 24-line host's by default);
  // clock, when given, must outlive the host (the system clock otherwise).
  explicit LiveHost(bool start = true) : LiveHost(BuildProfile(), start) {}
  LiveHost(BuildProfile profile, bool start, Clock* clock = nullptr)
      : app(temp.path(), &dialogs, &launcher, clock, std::move(profile)) {
    app.windows().onEndProgram = [this] { ended = true; };
    if (start) Start();
  }
  void Start() { app.Start(); }

  HostState& st() { return app.state(); }
  Host& host() { return app.host(); }
  std::string Run(const std::string& text, const std::string& channel = "PROMPT") {
    std::string t = text, reply;
    ExecuteCommandText(app.host(), channel, t, reply);
    return reply;
  }
  std::string Var(const std::string& name) { return VariableValue(st(), name); }
  template <class W>
  W* Get(WindowId id, int number = 0) {
    return dynamic_cast<W*>(app.windows().Existing(id, number));
  }
  template <class Pred>
  bool RunUntil(Pred pred, int ms = 3000) {
    return RunEventsUntil(pred, ms);
  }
  void Wait(int ms) { RunEventsFor(ms); }
};

}  // namespace vor::test
