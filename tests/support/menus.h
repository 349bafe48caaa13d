// A window's menu entry, found the way an operator finds it: by the menu's caption,
// then the entry's.
#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QString>

namespace vor::test {

// A menu's or entry's caption as the operator reads it: without the "&" before its key
// letter.
inline QString Caption(const QAction* a) {
  QString t = a->text();
  for (qsizetype i = 0; i < t.size(); ++i)
    if (t[i] == u'&') t.remove(i, 1);  // "&&" keeps one "&"
  return t;
}

inline QAction* MenuEntry(QMenuBar* bar, const QString& menu, const QString& entry) {
  if (!bar) return nullptr;
  for (QAction* m : bar->actions())
    if (Caption(m) == menu && m->menu())
      for (QAction* a : m->menu()->actions())
        if (a->text() == entry) return a;
  return nullptr;
}

}  // namespace vor::test
