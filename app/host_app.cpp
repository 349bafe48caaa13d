/*
 * Builds a host program's parts and takes them down again. The constructor makes the services,
 * then the Host, then the windows that refer to it, and links them to each other. At the end,
 * StopServing halts events and timers, FinishOutput pumps what is left, and the destructor drops
 * the windows before the Host they refer to.
 */
#include "host_app.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "console_window.h"
#include "dialogs_qt.h"
#include "host_registry.h"
#include "terminal_window.h"

namespace vor {

HostApp::HostApp(std::filesystem::path dataFolder, Dialogs* dialogs, Launcher* launcher,
                 Clock* clock, BuildProfile profile)
    : data_(std::move(dataFolder)) {
  // A service passed in stays the caller's; a default is held by its own member.
  if (!clock) ownClock_ = std::make_unique<Clock>(), clock = ownClock_.get();
  if (!dialogs) ownDialogs_ = std::make_unique<QtDialogs>(), dialogs = ownDialogs_.get();
  if (!launcher)
    ownLauncher_ = std::make_unique<ProcessLauncher>(data_.Root()), launcher = ownLauncher_.get();
  host_ = std::make_unique<Host>(data_, *clock, *dialogs, *launcher, events_, std::move(profile));
  windows_ = std::make_unique<HostWindows>(*host_);
  host_->hub = windows_.get();
  console_ = std::make_unique<ConsoleWindow>(*host_);
  windows_->console = console_.get();
  // Read through host_, since the profile parameter has been moved from.
  if (host_->profile.registerWindows) host_->profile.registerWindows(*host_, *windows_);
  else RegisterHostWindows(*host_, *windows_);
}

HostApp::~HostApp() {
  host_->events.dueTicks = nullptr;
  // The timers are reached through console_, so they stop before it is reset.
  console_->Heartbeat().stop();
  console_->BridgeTimer().stop();
  windows_.reset();
  console_.reset();
}

void HostApp::Start() {
  // The console's load runs before it appears, so it comes up last: in front of the
  // windows its start-up showed, with the keyboard focus, ready for the operator.
  console_->Load();
  console_->show();
  console_->raise();
  console_->activateWindow();
}

bool HostApp::OpenTerminalPort(int terminal, std::string& error) {
  bool opened = false;
  if (windows_->hooks.openPort) {
    opened = windows_->hooks.openPort(terminal, error);
  } else {
    // Both ends count: with lineCount 24, terminals 0 to 24 pass and 25 gives "no terminal 25".
    const bool known = terminal >= 0 && terminal <= host_->profile.lineCount;
    auto* t = qobject_cast<TerminalWindow*>(
        known ? windows_->Window(WindowId::Terminal, terminal) : nullptr);
    if (!t) error = "no terminal " + std::to_string(terminal);
    else opened = t->Comm().PortOpen() || t->Comm().SetPortOpen(true, error);
  }
  // The operator reads it on the console, where the port's own errors go too.
  if (!opened)
    AppendConsoleLine(host_->state, host_->profile.commandLineOpen.numbers + " " +
                                         std::to_string(terminal) + ": " + error);
  return opened;
}

void HostApp::ForceLogin() {
  if (windows_->hooks.forceLogin) return windows_->hooks.forceLogin();
  if (auto* t = qobject_cast<TerminalWindow*>(windows_->Window(WindowId::Terminal, 0)))
    t->ForceLogin();
}

void HostApp::StopServing() {
  host_->ending = true;
  events_.Stop();
  console_->Heartbeat().stop();
  console_->BridgeTimer().stop();
}

void HostApp::FinishOutput(int ms) {
  QElapsedTimer t;
  t.start();
  // Events are run here because the application's loop may have ended. The time is checked between
  // rounds, so the last may overrun ms a little.
  while (windows_->OutputWaiting() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(2);
  }
}

}  // namespace vor
