// BASICPROMPT: the operator's console. Its screen is text printed onto the window,
// rebuilt by the heartbeat on every sixth tick; its first timer is the heartbeat. Page
// Up, Page Down and the mouse wheel scroll its history back to what scrolled out of it.
#pragma once

#include <chrono>
#include <QSocketNotifier>
#include <QStaticText>
#include <QTimer>
#include <memory>
#include <QWidget>
#include <string>
#include <vector>

#include "screen_lines.h"

class QMenuBar;
class QPainter;

namespace vor {

struct Host;
class WindowClock;

// A screen of text lines printed onto a window, one every step pixels from x, the first
// line's top at top. A new screen lays out and repaints only the lines that changed.
class PrintedScreen {
 public:
  struct Layout {
    int x = 0, top = 0, step = 1;
  };
  // Takes the screen the window now shows; returns the lines that changed.
  LineRange Take(const std::string& screen, LineBreak lineBreak);
  // The band of a window width wide that lines occupy.
  static QRect Band(LineRange lines, const Layout& at, int width);
  void Clear();
  // The screen last taken.
  const std::string& Screen() const { return screen_; }
  // Prints the lines that meet area.
  void Paint(QPainter& p, const Layout& at, const QRect& area) const;

 private:
  std::string screen_;
  std::vector<std::string> lines_;
  std::vector<QStaticText> texts_;
  std::vector<std::pair<std::string, QStaticText>> before_;  // each line's previous text
};

class ConsoleWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ConsoleWindow(Host& host, QWidget* parent = nullptr);

  // The window's load: the profile's start-up, then the heartbeat (120 ms on the
  // 24-line host) and the bridge timer stopped (240 ms).
  void Load();
  void ApplyFont();
  void ApplyBridgeTimer();
  // Clears the window until the next repaint prints the screen again.
  void ClearScreen();
  // How many bytes of a line, from its start, the screen shows across the window.
  size_t LineFit(const std::string& line) const;

  // The window's menu bar, made on first use (a build whose console has menus); the
  // screen is printed below it.
  QMenuBar* MenuBar();

  QTimer& Heartbeat() { return timer1_; }
  QTimer& BridgeTimer() { return timer2_; }

  // Runs one heartbeat tick now (the timer's slot; also the waits' due ticks).
  void Tick();
  // Runs the ticks that fell due while a handler waited.
  void RunDueTicks();
  // Called each time the event loop looks for events. Once the ticks have found nothing
  // to do but the cursor's blink (HeartbeatIdle) for a while, the heartbeat rests until
  // the tick that changes the cursor, and the ticks in between are counted instead of
  // run; once something gives a tick work, the next tick runs at once.
  void Rest();

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool event(QEvent*) override;

 private:
  void FitMenuBar();
  void MouseState(QMouseEvent* e);
  void EndRest();

  Host& host_;
  std::shared_ptr<WindowClock> windowClock_;
  QTimer timer1_, timer2_;
  std::unique_ptr<QSocketNotifier> exchangeWatch_;  // the exchange folder changed
  std::chrono::steady_clock::time_point lastTick_;  // when the last tick began
  std::chrono::steady_clock::time_point lastWork_;  // when a tick last had work
  int tickDepth_ = 0;
  int wheelEighths_ = 0;  // the wheel's turn not yet a whole notch (a fine-grained wheel)
  int restTicks_ = 0;    // while resting: the ticks up to the one that changes the cursor
  bool waking_ = false;  // resting, with the next tick already set to run
  bool closing_ = false;
  PrintedScreen printed_;  // the screen last asked to be painted
  PrintedScreen::Layout Printing() const;
  QMenuBar* menuBar_ = nullptr;
};

// Twips to pixels at the screen's resolution.
int TwipsToPixelsX(QWidget* w, int twips);
int TwipsToPixelsY(QWidget* w, int twips);

// Places a window of a program that runs beside a host (the external runner) before it
// is first shown, where it leaves the host's console to be seen: to the right of where
// that console stands, the nth a little lower than the one before; a window too wide for
// the room there stands at the screen's right edge, at its foot.
void PlaceBesideHostConsole(QWidget* window, int nth);

}  // namespace vor
