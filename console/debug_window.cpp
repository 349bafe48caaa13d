#include "debug_window.h"

#include <QPlainTextEdit>

#include "console_window.h"
#include "host.h"
#include "monitors.h"
#include "qtext.h"
#include "source_runner.h"

namespace vor {

DebugWindow::DebugWindow(Host& host, int intervalMs, QWidget* parent)
    : QWidget(parent), host_(host) {
  setObjectName("debugform");
  setWindowTitle("BBS Debug Window");
  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName("Text1");
  text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Text appended before the window was loaded stands in place of the design text.
  std::string& store = host_.state.win.debugText;
  if (store.empty()) store = "Text1";
  ShowText();
  connect(text1_, &QPlainTextEdit::textChanged, this, [this] {
    if (showing_) return;
    host_.state.win.debugText = TextFromEditBox(FromQString(text1_->toPlainText()));
    shown_ = host_.state.win.debugText;
  });
  resize(TwipsToPixelsX(this, 6000), TwipsToPixelsY(this, 5400));
  connect(&timer1_, &WindowTimer::timeout, this, &DebugWindow::Tick);
  timer1_.setInterval(intervalMs);
  timer1_.start();
}

void DebugWindow::ShowText() {
  showing_ = true;
  shown_ = host_.state.win.debugText;
  text1_->setPlainText(ToQString(EditBoxText(shown_)));
  // The newest lines are the ones to see.
  text1_->moveCursor(QTextCursor::End);
  showing_ = false;
}

void DebugWindow::TextStoreChanged() {
  // The box lays its whole text out again on every change: a run of statements that
  // append one after another within a handler is shown once, after the handler, so a
  // burst of them holds up no other line.
  if (showQueued_) return;
  showQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        showQueued_ = false;
        if (host_.state.win.debugText != shown_) ShowText();
      },
      Qt::QueuedConnection);
}

void DebugWindow::Tick() {
  DebugTrimTick(host_.state.win.debugText);
  if (host_.state.win.debugText != shown_) ShowText();
}

void DebugWindow::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  text1_->setGeometry(rect());
}

}  // namespace vor
