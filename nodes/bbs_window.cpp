#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "caller_side.h"
#include "caller_windows.h"
#include "console_window.h"
#include "host.h"
#include "host_windows.h"
#include "qtext.h"
#include "window_parts.h"

namespace vor {

BbsWindow::BbsWindow(Host& host, HostWindows& windows, QWidget* parent)
    : QWidget(parent), host_(host), windows_(windows) {
  setObjectName("bbswindow");
  setWindowTitle("bbs window");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  pal.setColor(QPalette::WindowText, QColor(255, 255, 192));
  setPalette(pal);
  QFont f("Courier New");
  f.setStyleHint(QFont::Monospace);
  f.setPointSize(10);
  setFont(f);
  setFocusPolicy(Qt::StrongFocus);
  resize(640, 420);
  // The window's load: the repaint timer, and the menu bar above it.
  timer_.setInterval(host_.profile.timers.bbsWindow);
  connect(&timer_, &WindowTimer::timeout, this, &BbsWindow::Repaint);
  timer_.start();
  // The menu bar's first showing waits for its place above this window (PlaceMenuBar):
  // shown before it, a window manager would have put it somewhere of its own. This
  // window's first place (its frame's, as a place set before the first showing is) leaves
  // the bar the top of the screen, above the console's place, so that neither the
  // console nor this window covers it.
  if (host_.profile.bbsWindowMenuBar) {
    windows_.Window(WindowId::MenuBar, 0);
    if (const QScreen* s = screen()) {
      const QRect free = s->availableGeometry();
      move(free.left(), free.top() + TwipsToPixelsY(this, 1234));
    }
  }
}

QMenuBar* BbsWindow::OwnMenuBar() {
  if (!ownMenus_) {
    ownMenus_ = NewMenuBar(this);  // the menus keep the desktop's colours, not the page's black
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(ownMenus_);
    layout->addStretch();
    update();  // the lines move down below it
  }
  return ownMenus_;
}

void BbsWindow::Repaint() {
  TrimToLastLines(host_.state.BbsWindowText);
  // The cursor's blink changes one line: only changed lines are painted again.
  const LineRange changed = screen_.Take(BbsWindowScreen(host_.state), LineBreak::Cr);
  if (!changed.Empty()) update(PrintedScreen::Band(changed, Printing(), width()));
}

PrintedScreen::Layout BbsWindow::Printing() const {
  return {2, 1 + (ownMenus_ ? ownMenus_->height() : 0), QFontMetrics(font()).height()};
}

void BbsWindow::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  screen_.Paint(p, Printing(), e->rect());
}

void BbsWindow::keyPressEvent(QKeyEvent* e) {
  if (MenuKey(e)) return QWidget::keyPressEvent(e);
  int code = 0;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) code = 13;
  else if (e->key() == Qt::Key_Backspace) code = 8;
  else if (!e->text().isEmpty() && e->text().at(0).unicode() < 256)
    code = e->text().at(0).unicode();
  if (code == 0) return QWidget::keyPressEvent(e);
  BbsWindowKeyPress(host_, code);
  Repaint();
}

void BbsWindow::PlaceMenuBar() {
  if (!host_.profile.bbsWindowMenuBar) return;
  QWidget* bar = windows_.Existing(WindowId::MenuBar, 0);
  if (!bar) return;
  // The bar sits above the BBS window. Where the screen leaves no room for it there (a
  // window placed at the top), the BBS window moves down instead, so neither covers the
  // other.
  const int above = TwipsToPixelsY(this, 1234);
  int top = y();
  if (const QScreen* s = screen(); s && top - above < s->availableGeometry().top()) {
    top = s->availableGeometry().top() + above;
    move(x(), top);
  }
  bar->move(x(), top - above);
  bar->show();
}

void BbsWindow::resizeEvent(QResizeEvent*) { PlaceMenuBar(); }
void BbsWindow::moveEvent(QMoveEvent*) { PlaceMenuBar(); }
void BbsWindow::showEvent(QShowEvent*) { PlaceMenuBar(); }

void RegisterCallerWindows(Host& host, HostWindows& windows) {
  HostWindows* w = &windows;
  Host* h = &host;
  windows.Register(WindowId::BbsWindow, [h, w](int) { return new BbsWindow(*h, *w); });
  windows.Register(WindowId::MenuBar, [w](int) { return new MenuBarWindow(*w); });
  windows.Register(WindowId::TerminalLauncher,
                   [w](int) { return new TerminalLauncherWindow(*w); });
  windows.Register(WindowId::LoginDialog, [h](int) { return new LoginDialog(*h); });
}

}  // namespace vor
