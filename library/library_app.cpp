#include "library_app.h"

#include <QCloseEvent>
#include <QWidget>

#include "bridges.h"
#include "console_window.h"
#include "dialogs_qt.h"
#include "host_registry.h"
#include "library_statements.h"
#include "startup.h"
#include "tokens.h"

namespace vor {

void LibraryStartUp(Host& host) {
  HostState& st = host.state;
  WindowHub& hub = *host.hub;
  hub.Show(WindowId::Midi);
  hub.Show(WindowId::Tone);
  InitInterpreterTables(st);  // the tone window's load
  hub.Show(WindowId::Graphics);
  hub.Show(WindowId::SourceEditor);
  hub.Show(WindowId::Terminal, 0);
  hub.Show(WindowId::NodeList);
  hub.Show(WindowId::Chat);
  hub.Show(WindowId::SpreadsheetLink);

  st.ConsoleScreenText = " \r\n ##\r\nBasic\r\n<empty>";
  for (size_t line = 0; line <= 7; ++line) st.NodeMode[line] = "BBS";
  hub.Show(WindowId::DrawingEditor);

  st.ConsoleMessage += "path is " + host.data.Root().string();
  ResetQbasicBridgeFiles(host);
  // Without a ramdisk list the console says nothing of it.
  if (std::optional<std::string> list = host.data.ReadAll("\\ramdrives\\disklist.txt")) {
    st.RamdiskList += RamdiskListText(*list);
    st.ConsoleMessage += "\r\nRamdisk is set to " + st.RamdiskList + "\r\n";
  }

  hub.Show(WindowId::SourceEditor);
  hub.Show(WindowId::Joystick);
}

LibraryApp::LibraryApp(std::filesystem::path dataFolder, Dialogs* dialogs, Launcher* launcher,
                       Clock* clock)
    : data_(std::move(dataFolder)) {
  if (!clock) ownClock_ = std::make_unique<Clock>(), clock = ownClock_.get();
  if (!dialogs) ownDialogs_ = std::make_unique<QtDialogs>(), dialogs = ownDialogs_.get();
  if (!launcher)
    ownLauncher_ = std::make_unique<ProcessLauncher>(data_.Root()), launcher = ownLauncher_.get();
  host_ = std::make_unique<Host>(data_, *clock, *dialogs, *launcher, events_);
  windows_ = std::make_unique<HostWindows>(*host_);
  host_->hub = windows_.get();
  // The client's application is never ended from here.
  windows_->onEndProgram = [] {};
  windows_->onMade = [this](QWidget* w) { Adopt(w); };
  console_ = std::make_unique<ConsoleWindow>(*host_);
  console_->setWindowTitle("VorlashBBS");
  windows_->console = console_.get();
  Adopt(console_.get());
  RegisterHostWindows(*host_, *windows_);
}

LibraryApp::~LibraryApp() {
  host_->events.dueTicks = nullptr;
  console_->Heartbeat().stop();
  console_->BridgeTimer().stop();
  windows_.reset();
  console_.reset();
}

void LibraryApp::Adopt(QWidget* w) {
  // The library's windows live in the client's application and never quit it.
  w->setAttribute(Qt::WA_QuitOnClose, false);
  w->installEventFilter(this);
}

bool LibraryApp::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close &&
      (watched == console_.get() || watched == windows_->Existing(WindowId::Graphics))) {
    // Closing the console or the graphics window only closes the MIDI output.
    CloseMidiOutput(*host_);
    static_cast<QWidget*>(watched)->hide();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void LibraryApp::Start() {
  console_->show();
  LibraryStartUp(*host_);
  console_->Heartbeat().setInterval(120);
  console_->Heartbeat().start();
  console_->BridgeTimer().setInterval(240);
  console_->BridgeTimer().stop();
  host_->state.win.bridgeTimerOn = false;
}

bool LibraryApp::CallProc(const std::string& node, std::string& text, std::string& out) {
  if (text.empty()) {
    out.clear();
    return true;
  }
  text = UpperAscii(text);
  std::string reply;
  if (!ExecuteCommandText(*host_, node, text, reply, false, LibraryStatements())) return false;
  out = std::move(reply);
  return true;
}

}  // namespace vor
