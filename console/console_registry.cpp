/*
 * Gives the hub one factory per tool window, so a window is built when its factory runs, not at
 * registration. The factories hold references to the host, and two of them to the hub as well, so
 * both must outlive them. The source editor and debug factories also add a listener that passes
 * text changes on to the window just built.
 */
#include "console_registry.h"

#include <QPointer>

#include "debug_window.h"
#include "digest.h"
#include "host.h"
#include "host_windows.h"
#include "second_console_window.h"
#include "source_editor_window.h"
#include "timer_program_window.h"
#include "variables_window.h"

namespace vor {

void RegisterConsoleWindows(Host& host, HostWindows& windows) {
  windows.Register(WindowId::SourceEditor, [&host, &windows](int) -> QWidget* {
    auto* w = new SourceEditorWindow(host);
    w->getHttp = [&host] { DigestSelfTest(host); };
    // The listener stays in the list after its window is destroyed; the QPointer is null by then,
    // so the call is skipped.
    QPointer<SourceEditorWindow> p(w);
    windows.textListeners.push_back([p](WindowId id) {
      if (p && id == WindowId::SourceEditor) p->TextStoreChanged();
    });
    return w;
  });
  windows.Register(WindowId::SecondConsole,
                   [&host](int) -> QWidget* {
                     return new SecondConsoleWindow(host, host.profile.timers.secondConsole);
                   });
  windows.Register(WindowId::Variables,
                   [&host](int) -> QWidget* { return new VariablesWindow(host); });
  windows.Register(WindowId::Debug, [&host, &windows](int) -> QWidget* {
    auto* w = new DebugWindow(host, host.profile.timers.debug);
    QPointer<DebugWindow> p(w);
    windows.textListeners.push_back([p](WindowId id) {
      if (p && id == WindowId::Debug) p->TextStoreChanged();
    });
    return w;
  });
  windows.Register(WindowId::TimerProgramViewer,
                   [&host](int) -> QWidget* { return new TimerProgramWindow(host); });
}

}  // namespace vor
