// prompt2: the second console. A command line of its own, run on the channel
// "prompt2", typed on the keyboard or by pointing at the keyboard drawn in its lower
// part with the mouse or the joystick cursor. Redrawn whole every 32 ms.
#pragma once

#include <QWidget>
#include <random>

#include "prompt_two.h"
#include "window_clock.h"

namespace vor {

struct Host;

class SecondConsoleWindow : public QWidget {
  Q_OBJECT
 public:
  // The 21-line build repaints every 98 ms.
  explicit SecondConsoleWindow(Host& host, int intervalMs = 32, QWidget* parent = nullptr);

  // PromptTwoRepaint: the timer's handler, public so a caller can run a tick now.
  void Tick();

  PromptTwoState& State() { return state_; }
  WindowTimer& Timer() { return timer1_; }
  // The window's drawing area in twips, from whose bottom edge the keyboard is placed, so
  // that the keyboard and the cursor stay inside it whatever frame the window has.
  int WidthTwips() const;
  int HeightTwips() const;
  // Twips of the window to its pixels and back.
  QPoint ToPixels(int xTwips, int yTwips) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  // Tab is a key of the line, not a move to another control.
  bool focusNextPrevChild(bool) override { return false; }

 private:
  Host& host_;
  WindowTimer timer1_{host_};
  PromptTwoState state_;
  std::minstd_rand colours_;
  int cursorColour_ = 1;
};

}  // namespace vor
