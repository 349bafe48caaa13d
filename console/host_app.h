// A complete 24-line host: its platform services, tables and windows. main() makes
// one; a test can make two in one process.
#pragma once

#include <filesystem>
#include <memory>

#include "host.h"
#include "host_windows.h"

namespace vor {

class ConsoleWindow;

class HostApp {
 public:
  // Services left null get the real ones (Qt dialogs, process launcher, system clock).
  explicit HostApp(std::filesystem::path dataFolder, Dialogs* dialogs = nullptr,
                   Launcher* launcher = nullptr, Clock* clock = nullptr);
  ~HostApp();

  Host& host() { return *host_; }
  HostState& state() { return host_->state; }
  HostWindows& windows() { return *windows_; }
  ConsoleWindow& console() { return *console_; }

  // Shows the console; its load runs start-up and starts the heartbeat.
  void Start();
  // The program is ending: the heartbeat and the bridge stop, no statement runs any
  // more and no handler waits. The windows stay until the app object goes.
  void StopServing();
  // Lets the open lines send what still waits for them, for at most ms.
  void FinishOutput(int ms);

 private:
  DataFolder data_;
  std::unique_ptr<Clock> ownClock_;
  std::unique_ptr<Dialogs> ownDialogs_;
  std::unique_ptr<Launcher> ownLauncher_;
  EventPump events_;
  std::unique_ptr<HostWindows> windows_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<ConsoleWindow> console_;
};

}  // namespace vor
