// What an operator sees of a window's parts: its menu bars shown and drawn, each of its
// controls reachable by a click on its middle, no control over another, every caption
// whole. Each check returns the faults it found, one text each, so a test names every
// window part at fault at once.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "test_host.h"
#include "window_parts.h"

namespace vor::test {

inline std::string NameOf(const QWidget* w) {
  std::string name = w->metaObject()->className();
  if (auto* b = qobject_cast<const QAbstractButton*>(w))
    name += " \"" + b->text().toStdString() + "\"";
  if (auto* l = qobject_cast<const QLabel*>(w)) name += " \"" + l->text().toStdString() + "\"";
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

// The shown widgets of a shown window (not those of the windows it owns).
inline std::vector<QWidget*> ShownWidgets(QWidget* window) {
  std::vector<QWidget*> out;
  if (!window->isVisible()) return out;
  for (QWidget* c : window->findChildren<QWidget*>())
    if (c->window() == window && c->isVisible()) out.push_back(c);
  return out;
}

// Shown buttons, fields and scroll bars of a window whose middle is not theirs to click:
// covered by another widget raised above them, or outside the window.
inline std::vector<std::string> CoveredControls(QWidget* window) {
  std::vector<std::string> faults;
  for (QWidget* c : ShownWidgets(window)) {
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

// The widgets an operator reads or works. A control's own parts (a list's scroll bars,
// a combo box's field) belong to it and are not controls of their own.
inline bool IsControl(const QWidget* w) {
  return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
         qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QLabel*>(w) ||
         qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
         qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QMenuBar*>(w);
}

// The form a control stands on: its window, or the child window of a frame that holds
// several (those may lie over each other as windows do).
inline QWidget* FormOf(QWidget* w) {
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p)) return p;
  return w->window();
}

// The shown controls of a window, each with its place in the window.
inline std::vector<std::pair<QWidget*, QRect>> ShownControls(QWidget* window) {
  std::vector<std::pair<QWidget*, QRect>> out;
  for (QWidget* c : ShownWidgets(window)) {
    if (!IsControl(c)) continue;
    bool part = false;
    for (QWidget* p = c->parentWidget(); p && p != window && !part; p = p->parentWidget())
      part = IsControl(p);
    if (!part) out.emplace_back(c, QRect(c->mapTo(window, QPoint(0, 0)), c->size()));
  }
  return out;
}

// Two controls that a window lays over each other on purpose: the window's title and the
// two controls' names as NameOf gives them, without the window.
struct Overlap {
  std::string window, first, second;
};

// The pairs the windows' designs lay over each other: the program picker's list takes the
// whole window, with its button at the foot.
inline std::vector<Overlap> OnPurposeOverlaps() {
  return {{"filepad2", "QListWidget File1", "QPushButton \"Load\" Command1"}};
}

inline std::string ControlName(const QWidget* w) {
  const std::string name = NameOf(w);
  return name.substr(0, name.rfind(" in \""));
}

// Shown controls of a window that lie over each other (other than the allowed pairs),
// or that run past the edge of their window.
inline std::vector<std::string> OverlappingControls(
    QWidget* window, const std::vector<Overlap>& allowed = OnPurposeOverlaps()) {
  std::vector<std::string> faults;
  const auto controls = ShownControls(window);
  for (const auto& [c, place] : controls)
    if (!window->rect().contains(place))
      faults.push_back(NameOf(c) + " runs past the edge of its window");
  auto allowedPair = [&](const std::string& a, const std::string& b) {
    const std::string title = window->windowTitle().toStdString();
    return std::any_of(allowed.begin(), allowed.end(), [&](const Overlap& o) {
      return o.window == title &&
             ((o.first == a && o.second == b) || (o.first == b && o.second == a));
    });
  };
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const auto& [a, pa] = controls[i];
      const auto& [b, pb] = controls[j];
      if (FormOf(a) != FormOf(b) || !pa.intersects(pb)) continue;
      if (allowedPair(ControlName(a), ControlName(b))) continue;
      faults.push_back(NameOf(a) + " and " + ControlName(b) + " lie over each other");
    }
  return faults;
}

// Shown labels and buttons whose caption does not fit their box, so part of it is cut.
inline std::vector<std::string> CutCaptions(QWidget* window) {
  std::vector<std::string> faults;
  for (QWidget* c : ShownWidgets(window)) {
    QSize need, room = c->size();
    if (auto* l = qobject_cast<QLabel*>(c)) {
      if (l->text().isEmpty()) continue;
      if (l->wordWrap())
        need = QSize(0, l->heightForWidth(l->width()));
      else
        need = l->sizeHint();
    } else if (auto* b = qobject_cast<QPushButton*>(c)) {
      if (b->text().isEmpty()) continue;
      QStyleOptionButton opt;
      opt.initFrom(b);
      opt.text = b->text();
      room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).size();
      need = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
      need = c->sizeHint();
    } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
      need = QSize(g->fontMetrics().horizontalAdvance(g->title()), 0);
    } else {
      continue;
    }
    if (need.width() > room.width() || need.height() > room.height())
      faults.push_back(NameOf(c) + " is " + std::to_string(room.width()) + "x" +
                       std::to_string(room.height()) + " for a caption of " +
                       std::to_string(need.width()) + "x" + std::to_string(need.height()));
  }
  return faults;
}

// Every menu of a shown menu bar has its place on the bar (not pushed off its end).
inline std::vector<std::string> HiddenMenus(QWidget* window) {
  std::vector<std::string> faults;
  for (const auto& [c, place] : ShownControls(window))
    if (auto* bar = qobject_cast<QMenuBar*>(c))
      for (QAction* a : bar->actions())
        if (a->isVisible() && !bar->rect().contains(bar->actionGeometry(a)))
          faults.push_back(NameOf(bar) + " has no room for its menu \"" +
                           a->text().toStdString() + "\"");
  return faults;
}

// Menus of a shown window that do not open with Alt and their letter (each its own), or
// after which Escape leaves the keys with the menu bar instead of the window's input.
inline std::vector<std::string> MenuKeyFaults(QWidget* window) {
  std::vector<std::string> faults;
  for (const auto& [c, place] : ShownControls(window)) {
    auto* bar = qobject_cast<QMenuBar*>(c);
    if (!bar) continue;
    std::set<QChar> letters;
    for (QAction* title : bar->actions()) {
      const std::string name = NameOf(bar) + " menu \"" + title->text().toStdString() + "\"";
      const QChar letter = MenuKeyLetter(title->text());
      if (letter.isNull() || !letters.insert(letter).second) {
        faults.push_back(name + " has no key letter of its own");
        continue;
      }
      if (!title->menu() || title->menu()->isEmpty() || !title->isVisible()) continue;
      // A window manager may refuse a program's own wish to take the focus (it keeps
      // focus from being stolen); the keys below go to the window directly all the same.
      // The window itself must be the active one, not a tool window of its own; on a busy
      // screen another window's activation may still come in between, so a menu that
      // did not open is tried again.
      QWidget* open = nullptr;
      for (int attempt = 0; attempt < 3 && open != title->menu(); ++attempt) {
        if (open) open->close();
        window->activateWindow();
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 1000))
          QApplication::setActiveWindow(window);
        QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(keys, letter.toLatin1(), Qt::AltModifier);
        (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 500);
        open = QApplication::activePopupWidget();
      }
      if (open != title->menu()) {
        faults.push_back(name + " does not open with Alt+" + letter.toLatin1());
        if (open) open->close();
        continue;
      }
      QTest::keyClick(open, Qt::Key_Escape);
      if (!QTest::qWaitFor([&] {
            return !QApplication::activePopupWidget() && bar->window()->focusWidget() != bar;
          }, 500))
        faults.push_back(name + " keeps the keys after Escape");
      if (QWidget* still = QApplication::activePopupWidget()) still->close();
    }
  }
  return faults;
}

// Every check above on every shown top-level window.
inline std::vector<std::string> ShownWindowFaults() {
  std::vector<std::string> faults;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (auto check : {MenuBarFaults, CoveredControls, CutCaptions, HiddenMenus, MenuKeyFaults})
      for (const std::string& f : check(top)) faults.push_back(f);
    for (const std::string& f : OverlappingControls(top)) faults.push_back(f);
  }
  return faults;
}

// Saves each shown window as PREFIX-PLATFORM-TITLE.png among the test artifacts.
inline void KeepShownWindows(const std::string& prefix) {
  std::map<std::string, int> used;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible() || top->windowType() == Qt::Popup) continue;
    std::string name;
    for (char c : top->windowTitle().toStdString())
      name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    if (int n = used[name]++) name += "-" + std::to_string(n + 1);
    const std::string file =
        prefix + "-" + QGuiApplication::platformName().toStdString() + "-" + name + ".png";
    top->grab().toImage().save(QString::fromStdString(ArtifactPath(file).string()));
  }
}

}  // namespace vor::test
