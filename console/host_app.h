// A complete 24-line host: its platform services, tables and windows. main() makes
// one; a test can make two in one process.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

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

  // Runs the console's load (start-up, then the heartbeat) and shows it in front.
  void Start();

  // Operator requests given on the command line, run after Start. Opens terminal n's
  // port as its "Port Open" entry does; a refusal comes back in error rather than in a
  // message box, since nobody may be there to answer one.
  bool OpenTerminalPort(int terminal, std::string& error);
  // The main terminal's "Force Login".
  void ForceLogin();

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
