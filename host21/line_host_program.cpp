#include "line_host_program.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>

#include "console_registry.h"
#include "console_window.h"
#include "conversation.h"
#include "help_window.h"
#include "host.h"
#include "host_windows.h"
#include "line_host_registry.h"
#include "media_player.h"
#include "speech.h"
#include "node_list_window.h"
#include "nodes_registry.h"
#include "port_pool.h"
#include "port_settings_dialog.h"
#include "profile.h"
#include "protocol.h"
#include "qtext.h"
#include "serial.h"

namespace vor::host21 {

namespace {

// As the dialogs were captioned, spelling and all.
const char* const kDialogCaptions[kLines] = {
    "Communication Settings node1",
    "Communication Settings NODE 2 TWO",
    "Communication Settings NODE 3 THREE",
    "Communication Settings NODE 4 FOUR",
    "Communication Settings NODE 5 FIVE",
    "Communication Settings NODE 6 SIX",
    "Communication Settings NODE 7 SEVEN",
    "Communication Settings ( NODE 8)",
    "Communication Settings NODE 9  Nine",
    "Communication Settings NODE 10 Ten",
    "Communication Settings NODE 11 Eleven",
    "Communication Settings NODE 12 Twelve",
    "Communication Settings NODE 13 Thirteen",
    "Communication Settings NODE 14 Fourteen",
    "Communication Settings node 15",
    "Communication Settings NODE 16 Sixteen",
    "Communication Settings NODE 17 Seventeen",
    "Communication Settings NODE 18 Eighteen",
    "Communication Settings NODE 19 Nineteen",
    "Communication Settings NODE 20 Tweenty",
    "Communication Settings NODE 21 Tweentyone",
};

PortDialogStyle DialogStyle(int line) {
  PortDialogStyle s;
  s.caption = NodeDialogCaption(line);
  s.line = line;
  // Only lines 1 and 2 can open their port from a dialog; OK never opens one.
  s.openButton = line == 1 || line == 2;
  s.loginButton = line == 1;
  s.echoTakesEffect = false;  // no terminal window here whose typing could echo
  return s;
}

// F1 in the console shows the program's help file in the help viewer (which says so
// when the file is missing or cannot be shown).
class HelpKey : public QObject {
 public:
  HelpKey(Host& host, HostWindows& windows, ConsoleWindow& console)
      : QObject(&console), host_(host), windows_(windows) {}

  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1) return false;
    if (host_.state.win.helpFile.empty()) return true;
    // A viewer already open reads the file again, as a new one does.
    if (auto* open = dynamic_cast<HelpWindow*>(windows_.Existing(WindowId::HelpViewer)); open && open->isVisible())
      open->Reload();
    windows_.Show(WindowId::HelpViewer, 0);
    return true;
  }

 private:
  Host& host_;
  HostWindows& windows_;
};

void AddConsoleMenus(Host& host, HostWindows& windows) {
  ConsoleWindow* console = windows.console;
  if (!console) return;
  QMenuBar* bar = console->MenuBar();
  QMenu* file = bar->addMenu("File");
  QObject::connect(file->addAction("Exit"), &QAction::triggered, console, [&host] {
    if (host.profile.shutDown) host.profile.shutDown(host);
  });
  QMenu* node = bar->addMenu("Node");
  int n = 1;
  for (const char* caption : {"Node1", "node2", "Node3", "Node4"}) {
    QObject::connect(node->addAction(caption), &QAction::triggered, console,
                     [&windows, line = n] { windows.Show(WindowId::PortSettings, line); });
    ++n;
  }
  QMenu* bbs = bar->addMenu("BBS");
  QObject::connect(bbs->addAction("Answer"), &QAction::triggered, console,
                   [&windows] { SetBbsToAnswer(windows); });
  console->installEventFilter(new HelpKey(host, windows, *console));
}

// Line 1's serial events: status texts, and errors too, in its dialog's status label;
// an error is also told on the console, never in a box. The other lines' events are
// ignored.
void WatchLineOneEvents(Host& host, HostWindows& windows) {
  SerialControl& control = PortsOf(host).Control(1);
  QObject::connect(&control, &SerialControl::OnComm, windows.console, [&host, &windows, &control] {
    const SerialEventTexts t = SerialEventTextsOf(control.CommEvent(), true);
    if (const char* text = t.error ? t.error : t.status) {
      if (auto* d = NodeSettingsDialog(windows, 1); d && d->StatusLabel())
        d->StatusLabel()->setText(QString::fromLatin1(text));
    }
    if (t.error) ReportSerialError(host, 1, t.error);
  });
}

}  // namespace

std::string NodeDialogCaption(int line) {
  if (line < 1 || line > kLines) return {};
  return kDialogCaptions[line - 1];
}

void SetBbsToAnswer(HostWindows& windows) {
  for (int n = 2; n <= kLines; ++n)
    if (PortSettingsDialog* d = NodeSettingsDialog(windows, n)) d->SetAtCommandsText("ATD<CR>");
}

void RegisterLineHostNodeWindows(Host& host, HostWindows& windows) {
  RegisterSharedNodeWindows(host, windows);
  // No terminal windows and no listener in this build: nothing stands in for them.
  for (WindowId id : {WindowId::Terminal, WindowId::Listener})
    windows.Register(id, [](int) -> QWidget* { return nullptr; });
  // Dialog n is a view of the pool's port n, which serves line n; there is no dialog 0.
  windows.Register(WindowId::PortSettings, [&host](int n) -> QWidget* {
    if (n < 1 || n > kLines) return nullptr;
    auto* d = new PortSettingsDialog(host, n, PortsOf(host).Control(n), DialogStyle(n));
    if (n == 1) d->forceLogin = [&host] { ForceLogin(host); };
    return d;
  });
  NodeListDialogs lists;
  lists.dialogOfLine = [](int line) { return line; };
  lists.athDialogs.clear();
  for (int n = 2; n <= kLines; ++n) lists.athDialogs.push_back(n);
  RegisterNodeListWindow(host, windows, lists);

  windows.hooks.setNodeComPort = [&host, &windows](int line, const std::string& port) {
    PortSettingsDialog* d = NodeSettingsDialog(windows, line);
    if (!d) return;
    // Start-up presses OK unattended: a refusal is told, never a box.
    const std::string refusal = PressOkWith(*d, port, true);
    if (!refusal.empty())
      AppendConsoleLine(host.state, "\\PORTSETUP.INI line " + std::to_string(line) +
                                        " not applied: " + refusal);
  };
  windows.hooks.togglePortOpen = [&windows](int line) {
    if (PortSettingsDialog* d = NodeSettingsDialog(windows, line); d && d->OpenButton())
      d->TogglePortOpen();
  };
  // --open N presses line N's "Open" (when its port is closed); only lines 1 and 2
  // have one.
  windows.hooks.openPort = [&host, &windows](int line, std::string& error) -> bool {
    PortSettingsDialog* d = line == 1 || line == 2 ? NodeSettingsDialog(windows, line) : nullptr;
    if (!d || !d->OpenButton()) {
      error = "no Open button (only lines 1 and 2 have one)";
      return false;
    }
    return PortsOf(host).Control(line).PortOpen() || d->TogglePortOpen(&error);
  };
  windows.hooks.forceLogin = [&host] { ForceLogin(host); };
  WatchLineOneEvents(host, windows);
  AddConsoleMenus(host, windows);
}

void RegisterLineHostProgramWindows(Host& host, HostWindows& windows, LineHostDevices& devices) {
  RegisterConsoleWindows(host, windows);
  RegisterLineHostNodeWindows(host, windows);
  RegisterLineHostWindows(host, windows, devices);
}

BuildProfile AppProfile(std::function<std::unique_ptr<LineHostDevices>(Host&)> makeDevices) {
  BuildProfile p = Profile();
  p.commandLineOpen = {"line", 1, 2};  // the lines with an "Open" button
  auto devices = std::make_shared<std::unique_ptr<LineHostDevices>>();
  p.registerWindows = [devices, makeDevices](Host& host, HostWindows& windows) {
    *devices = makeDevices ? makeDevices(host) : std::make_unique<LineHostDevices>(host);
    RegisterLineHostProgramWindows(host, windows, **devices);
  };
  return p;
}

}  // namespace vor::host21
