// A complete program (the 24-line host unless its profile says otherwise): its platform
// services, tables and windows. main() makes one; a test can make two in one process.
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
  // The profile names the program; its window registry, when empty, is the 24-line
  // host's. The app never ends the process nor touches the locale: main() does.
  explicit HostApp(std::filesystem::path dataFolder, Dialogs* dialogs = nullptr,
                   Launcher* launcher = nullptr, Clock* clock = nullptr,
                   BuildProfile profile = BuildProfile());
  ~HostApp();

  Host& host() { return *host_; }
  HostState& state() { return host_->state; }
  HostWindows& windows() { return *windows_; }
  ConsoleWindow& console() { return *console_; }

  // Runs the console's load (start-up, then the heartbeat) and shows it in front.
  void Start();
  // The program is ending: the heartbeat and the bridge stop, no statement runs any
  // more and no handler waits. The windows stay until the app object goes.
  void StopServing();
  // Lets the open lines send what still waits for them, for at most ms.
  void FinishOutput(int ms);

  // Operator requests given on the command line, run after Start. Opens terminal n's
  // port as its "Port Open" entry does; a refusal comes back in error rather than in a
  // message box, since nobody may be there to answer one, and is said as a console note.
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
