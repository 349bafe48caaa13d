// What an operator sees of a window's parts: its menu bars shown and drawn, and each of
// its controls reachable by a click on its middle. Each check returns the faults it
// found, one text each, so a test names every window part at fault at once.
#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

namespace vor::test {

inline std::string NameOf(const QWidget* w) {
  std::string name = w->metaObject()->className();
  if (auto* b = qobject_cast<const QAbstractButton*>(w))
    name += " \"" + b->text().toStdString() + "\"";
  if (!w->objectName().isEmpty()) name += " " + w->objectName().toStdString();
  const QWidget* top = w->window();
  return name + " in \"" + top->windowTitle().toStdString() + "\"";
}

// Menu bars of a shown window that are hidden, or drawn in one colour (their captions
// in the colour of their ground).
inline std::vector<std::string> MenuBarFaults(QWidget* window) {
  std::vector<std::string> faults;
  if (!window->isVisible()) return faults;
  for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
    if (bar->window() != window || bar->actions().isEmpty()) continue;
    if (!bar->isVisible()) {
      faults.push_back(NameOf(bar) + " is hidden");
      continue;
    }
    const QImage picture = bar->grab().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) colours.insert(picture.pixel(x, y));
    if (colours.size() < 2) faults.push_back(NameOf(bar) + " is drawn in one colour");
  }
  return faults;
}

// Shown buttons, fields and scroll bars of a window whose middle is not theirs to click:
// covered by another widget raised above them, or outside the window.
inline std::vector<std::string> CoveredControls(QWidget* window) {
  std::vector<std::string> faults;
  if (!window->isVisible()) return faults;
  for (QWidget* c : window->findChildren<QWidget*>()) {
    if (c->window() != window || !c->isVisible()) continue;
    if (!qobject_cast<QAbstractButton*>(c) && !qobject_cast<QLineEdit*>(c) &&
        !qobject_cast<QAbstractSlider*>(c))
      continue;
    const QPoint middle = c->mapTo(window, c->rect().center());
    QWidget* hit = window->childAt(middle);
    if (!window->rect().contains(middle))
      faults.push_back(NameOf(c) + " has its middle outside the window");
    else if (hit != c && !c->isAncestorOf(hit))
      faults.push_back(NameOf(c) + " is covered by " + (hit ? NameOf(hit) : "nothing"));
  }
  return faults;
}

// Both checks on every shown top-level window.
inline std::vector<std::string> ShownWindowFaults() {
  std::vector<std::string> faults;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (const std::string& f : MenuBarFaults(top)) faults.push_back(f);
    for (const std::string& f : CoveredControls(top)) faults.push_back(f);
  }
  return faults;
}

}  // namespace vor::test
