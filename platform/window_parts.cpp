#include "window_parts.h"

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QWindow>

namespace vor {

QPalette DesktopColours() {
  QPalette colours = QApplication::palette();
  for (int group = 0; group < QPalette::NColorGroups; ++group)
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      const auto g = static_cast<QPalette::ColorGroup>(group);
      const auto r = static_cast<QPalette::ColorRole>(role);
      if (r == QPalette::NoRole) continue;
      colours.setColor(g, r, colours.color(g, r));  // set, so it is not taken from the parent
    }
  return colours;
}

QMenuBar* NewMenuBar(QWidget* window) {
  auto* bar = new QMenuBar(window);
  bar->setNativeMenuBar(false);
  bar->setPalette(DesktopColours());
  bar->setAutoFillBackground(true);
  // A child made after its window appeared stays hidden until shown; one made before
  // shows with the window, sized then to its menus.
  if (window->isVisible()) bar->show();
  return bar;
}

void SetStaysOnTop(QWidget* window, bool on) {
  if (bool(window->windowFlags() & Qt::WindowStaysOnTopHint) == on) return;
  QWindow* handle = window->windowHandle();
  if (!handle || !window->isVisible()) {
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    return;
  }
  Qt::WindowFlags flags = window->windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  window->overrideWindowFlags(flags);
  handle->setFlags(flags);
}

void LabelsBeneathControls(QWidget* form) {
  for (QLabel* label : form->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) label->lower();
}

}  // namespace vor
