#include "window_parts.h"

#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace vor {

namespace {

// What a menu bar does for the keyboard. Each title gets a key letter, so Alt and the
// letter opens its menu (the letter is underlined): its first letter that no other title
// of the bar has. And once a menu of the bar has closed (Escape, a click elsewhere), the
// keys go back to the window's own input: left alone, the bar keeps the focus after
// Escape and takes Space and Enter to open its menu and run the entry they land on.
class MenuKeys : public QObject {
 public:
  explicit MenuKeys(QMenuBar* bar) : QObject(bar), bar_(bar) {
    bar->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      QWidget* home = bar_->parentWidget();  // the window, or the main window holding the bar
      if (now && now != bar_ && (now == home || home->isAncestorOf(now))) input_ = now;
    });
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == bar_ && (e->type() == QEvent::ActionAdded || e->type() == QEvent::ActionChanged)) {
      QAction* title = static_cast<QActionEvent*>(e)->action();
      GiveLetter(title);
      if (QMenu* menu = title->menu())
        connect(menu, &QMenu::aboutToHide, this, &MenuKeys::MenuClosing, Qt::UniqueConnection);
    }
    return false;
  }

 private:
  void GiveLetter(QAction* title) {
    const QString text = title->text();
    if (text.isEmpty() || text.contains(u'&')) return;
    QString taken;
    for (QAction* other : bar_->actions())
      if (other != title)
        if (const QChar c = MenuKeyLetter(other->text()); !c.isNull()) taken += c;
    for (qsizetype i = 0; i < text.size(); ++i)
      if (text[i].isLetterOrNumber() && !taken.contains(text[i].toLower())) {
        title->setText(text.left(i) + u'&' + text.mid(i));
        return;
      }
  }

  void MenuClosing() {
    // The bar takes the focus only after the menu has gone (Escape): look then.
    QTimer::singleShot(0, this, [this] {
      // Another menu is open, or the keys are already elsewhere. The window's own focus
      // widget counts, not the application's: the window may be the active one again
      // only a moment later, and then the keys go where it keeps them.
      if (QApplication::activePopupWidget() || bar_->window()->focusWidget() != bar_) return;
      if (input_ && input_->isVisible() && input_->isEnabled())
        input_->setFocus(Qt::MenuBarFocusReason);
      else
        bar_->clearFocus();
    });
  }

  QMenuBar* bar_;
  QPointer<QWidget> input_;  // the window's widget that last had the keys
};

}  // namespace

QChar MenuKeyLetter(const QString& title) {
  for (qsizetype i = 0; i + 1 < title.size(); ++i) {
    if (title[i] != u'&') continue;
    if (title[i + 1] != u'&') return title[i + 1].toLower();
    ++i;  // "&&" is a plain "&"
  }
  return {};
}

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
  new MenuKeys(bar);
  // A child made after its window appeared stays hidden until shown; one made before
  // shows with the window, sized then to its menus.
  if (window->isVisible()) bar->show();
  return bar;
}

bool MenuKey(const QKeyEvent* e) { return e->modifiers() & Qt::AltModifier; }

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

}  // namespace vor
