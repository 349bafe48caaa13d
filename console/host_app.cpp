/*
 * Builds a host in dependency order: services, the Host that refers to them, the window hub, the
 * console, then the registered windows. Start shows and loads the console. StopServing halts the
 * pump and both timers, while FinishOutput handles events until no output waits or time runs out.
 */
#include "host_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "console_window.h"
#include "dialogs_qt.h"
#include "host_registry.h"

namespace vor {

HostApp::HostApp(std::filesystem::path dataFolder, Dialogs* dialogs, Launcher* launcher,
                 Clock* clock, BuildProfile profile)
    : data_(std::move(dataFolder)) {
  if (!clock) ownClock_ = std::make_unique<Clock>(), clock = ownClock_.get();
  if (!dialogs) ownDialogs_ = std::make_unique<QtDialogs>(), dialogs = ownDialogs_.get();
  if (!launcher)
    ownLauncher_ = std::make_unique<ProcessLauncher>(data_.Root()), launcher = ownLauncher_.get();
  host_ = std::make_unique<Host>(data_, *clock, *dialogs, *launcher, events_, std::move(profile));
  windows_ = std::make_unique<HostWindows>(*host_);
  host_->hub = windows_.get();
  console_ = std::make_unique<ConsoleWindow>(*host_);
  windows_->console = console_.get();
  // Read from host_, since the parameter was moved from above.
  if (host_->profile.registerWindows) host_->profile.registerWindows(*host_, *windows_);
  else RegisterHostWindows(*host_, *windows_);
}

HostApp::~HostApp() {
  host_->events.dueTicks = nullptr;
  console_->Heartbeat().stop();
  console_->BridgeTimer().stop();
  // Reset by hand: member order alone would destroy host_ before the windows that refer to it.
  windows_.reset();
  console_.reset();
}

void HostApp::Start() {
  console_->show();
  console_->Load();
}

void HostApp::StopServing() {
  host_->ending = true;
  events_.Stop();
  console_->Heartbeat().stop();
  console_->BridgeTimer().stop();
}

// With ms 0 no round runs.
void HostApp::FinishOutput(int ms) {
  QElapsedTimer t;
  t.start();
  while (windows_->OutputWaiting() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
}

}  // namespace vor
