// The library's interpreter and windows in a client's process: one LibraryApp per
// process (the C interface keeps it), or one per test.
#pragma once

#include <QObject>
#include <filesystem>
#include <memory>
#include <string>

#include "host.h"
#include "host_windows.h"

namespace vor {

class ConsoleWindow;

// The library's start-up, the console window's load: its tool windows, the console
// texts, lines 0 to 7 in BBS mode, the bridge files and the ramdisk list.
void LibraryStartUp(Host& host);

class LibraryApp : public QObject {
 public:
  // Services left null get the real ones (Qt dialogs, process launcher, system clock).
  explicit LibraryApp(std::filesystem::path dataFolder, Dialogs* dialogs = nullptr,
                      Launcher* launcher = nullptr, Clock* clock = nullptr);
  ~LibraryApp() override;

  Host& host() { return *host_; }
  HostState& state() { return host_->state; }
  HostWindows& windows() { return *windows_; }
  ConsoleWindow& console() { return *console_; }

  // Shows the console; its load runs the library's start-up and starts the heartbeat.
  void Start();

  // One call of the class's method: runs text on the channel node. On success out
  // becomes the reply; on failure out is left as it was. text is consumed.
  bool CallProc(const std::string& node, std::string& text, std::string& out);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Adopt(QWidget* w);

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
