#include "runner_registry.h"

#include <QWidget>

#include "graphics_registry.h"
#include "host_registry.h"
#include "host_windows.h"
#include "media_registry.h"
#include "runner.h"

namespace vor {

void RegisterExternalWindows(Host& host, HostWindows& windows) {
  RegisterConsoleWindows(host, windows);
  RegisterMediaWindows(host, windows);
  RegisterDrawingEditor(host, windows);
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
  return p;
}

}  // namespace vor
