// The library's interpreter and windows in a client's process: one LibraryApp per
// process (the C interface keeps it), or one per test. It is the shared host app under
// the library's profile, with the window rules of a guest in another's process.
#pragma once

#include <QObject>
#include <filesystem>
#include <string>

#include "host_app.h"

namespace vor {

class LibraryApp : public QObject {
 public:
  // Services left null get the real ones (Qt dialogs, process launcher, system clock).
  explicit LibraryApp(std::filesystem::path dataFolder, Dialogs* dialogs = nullptr,
                      Launcher* launcher = nullptr, Clock* clock = nullptr);

  Host& host() { return app_.host(); }
  HostState& state() { return app_.state(); }
  HostWindows& windows() { return app_.windows(); }
  ConsoleWindow& console() { return app_.console(); }

  // Shows the console; its load runs the library's start-up and starts the heartbeat.
  void Start() { app_.Start(); }

  // One call of the class's method: runs text on the channel node. On success out
  // becomes the reply; on failure out is left as it was and why says which statement
  // failed and why (when given). text is consumed.
  bool CallProc(const std::string& node, std::string& text, std::string& out,
                std::string* why = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Adopt(QWidget* w);

  HostApp app_;
};

}  // namespace vor
