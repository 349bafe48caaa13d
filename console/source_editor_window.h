// SOURCE: the source editor. Its text runs one line per timer tick on the channel
// "PROMPT" while the console's status word is "RUN"; its menus show the host's other
// windows, run or break the text and end the program.
#pragma once

#include <QMainWindow>
#include <functional>
#include <string>

#include "window_clock.h"

class QPlainTextEdit;

namespace vor {

struct Host;

class SourceEditorWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit SourceEditorWindow(Host& host, QWidget* parent = nullptr);

  // "Action" / "get http": the digest self-test, joined in by whoever registers the
  // window.
  std::function<void()> getHttp;

  // SourceRunTick: the timer's handler, public so a caller can run a tick now.
  void Tick();
  // Shows the editor text again after a statement changed it (PROGRAMTOSOURCE).
  void TextStoreChanged();

  WindowTimer& Timer() { return timer1_; }
  QPlainTextEdit* TextBox() { return text1_; }
  long SourceRunPosition() const { return runPosition_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void BuildMenus();
  void ShowText();

  Host& host_;
  QPlainTextEdit* text1_;
  WindowTimer timer1_{host_};
  long runPosition_ = 0;  // SourceRunPosition
  std::string shown_;     // the store as the box last showed it
  bool showing_ = false;
  int helpContext_ = 0;  // F1 opens the help file once "Help" set it
};

}  // namespace vor
