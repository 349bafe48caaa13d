#include "runner_registry.h"

#include <QWidget>
#include <memory>

#include "console_registry.h"
#include "console_window.h"
#include "graphics_registry.h"
#include "host_windows.h"
#include "media_registry.h"
#include "runner.h"

namespace vor {

void RegisterExternalWindows(Host& host, HostWindows& windows) {
  // The runner runs beside a host, whose console stands where its own windows would.
  auto placed = std::make_shared<int>(0);  // the console is the first
  windows.onMade = [made = windows.onMade, placed](QWidget* w) {
    if (made) made(w);
    PlaceBesideHostConsole(w, ++*placed);
  };
  RegisterConsoleWindows(host, windows);
  RegisterMediaWindows(host, windows);
  RegisterDrawingEditor(host, windows);
  // The windows the runner lacks are not made, not even as stand-ins, whatever asks
  // for them: the MIDI window's load asks for the on-screen keyboard, the source
  // editor's menus for others.
  for (WindowId id :
       {WindowId::Keyboard, WindowId::SpreadsheetLink, WindowId::ProgramPicker,
        WindowId::SceneBrowser, WindowId::Debug, WindowId::Terminal, WindowId::PortSettings,
        WindowId::TerminalLauncher, WindowId::NodeList, WindowId::BbsWindow, WindowId::MenuBar,
        WindowId::LoginDialog, WindowId::Chat, WindowId::Listener, WindowId::BbsTimer,
        WindowId::MediaRemote, WindowId::Character, WindowId::DrawingPreview})
    windows.Register(id, [](int) -> QWidget* { return nullptr; });
  // GR shows it; the drawing statements leave it empty, as GRCLS does.
  windows.Register(WindowId::Graphics, [](int) -> QWidget* {
    auto* w = new QWidget;
    w->setObjectName("egr");
    w->setWindowTitle("External Graphics Form");
    w->resize(480, 360);
    return w;
  });
}

BuildProfile RunnerAppProfile() {
  BuildProfile p = ExternalRunnerProfile();
  p.registerWindows = RegisterExternalWindows;
  p.commandLineOpen = {};  // no serial lines
  return p;
}

}  // namespace vor
