#include <QMenuBar>
#include <QVBoxLayout>

#include "caller_windows.h"
#include "host_windows.h"
#include "window_parts.h"

namespace vor {

MenuBarWindow::MenuBarWindow(HostWindows& windows, QWidget* parent) : QWidget(parent) {
  setObjectName("frmvorbbsmenu1");
  setWindowTitle("Vorlash BBS 1.0");
  auto* bar = NewMenuBar(this);
  bar->addMenu("File");
  bar->addMenu("Edit");
  bar->addMenu("view");
  QMenu* terminal = bar->addMenu("terminal");
  HostWindows* w = &windows;
  terminal->addAction("show", [w] { w->Show(WindowId::TerminalLauncher, 0); });
  QMenu* window = bar->addMenu("Window");
  window->addAction("Prompt", [w] { w->Show(WindowId::Console, 0); });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(bar);
  // As wide as its menus: above the BBS window at the top of the screen, a wider bar
  // would cover the windows beside it there.
  resize(bar->sizeHint());
}

}  // namespace vor
