// A window's menu entry, found the way an operator finds it: by the menu's caption,
// then the entry's.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

namespace vor::test {

inline QAction* MenuEntry(QMenuBar* bar, const QString& menu, const QString& entry) {
  if (!bar) return nullptr;
  for (QAction* m : bar->actions())
    if (m->text() == menu && m->menu())
      for (QAction* a : m->menu()->actions())
        if (a->text() == entry) return a;
  return nullptr;
}

}  // namespace vor::test
