// debugform: the text that DEBUG appends to, trimmed to its last lines every 78 ms.
#pragma once

#include <QWidget>
#include <string>

#include "window_clock.h"

class QPlainTextEdit;

namespace vor {

struct Host;

class DebugWindow : public QWidget {
  Q_OBJECT
 public:
  // The 21-line build trims about once a second.
  explicit DebugWindow(Host& host, int intervalMs = 78, QWidget* parent = nullptr);

  // DebugTrimTick: the timer's handler, public so a caller can run a tick now.
  void Tick();
  // Shows the debug text again after a statement appended to it, once the running
  // handler ends.
  void TextStoreChanged();

  WindowTimer& Timer() { return timer1_; }
  QPlainTextEdit* TextBox() { return text1_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void ShowText();

  Host& host_;
  QPlainTextEdit* text1_;
  WindowTimer timer1_{host_};
  std::string shown_;
  bool showing_ = false;
  bool showQueued_ = false;
};

}  // namespace vor
