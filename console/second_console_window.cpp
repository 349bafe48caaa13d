/*
 * Shows a command line, a drawn keyboard and a triangular cursor, all painted from one
 * PromptTwoState. Key presses and mouse moves go into that state through the PromptTwo functions,
 * and each timer tick lets PromptTwoRepaint update it before asking Qt for a paint. Painting only
 * reads the state. Positions in it are twips, so input is converted from pixels on the way in and
 * drawing to pixels on the way out.
 */
#include "second_console_window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>

#include "console_window.h"
#include "host.h"
#include "qtext.h"

namespace vor {

namespace {

// The standard 16-colour palette.
const std::array<QColor, 16> kPalette = {
    QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),   QColor(0, 128, 128),
    QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0), QColor(192, 192, 192),
    QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),   QColor(0, 255, 255),
    QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 255, 255)};

}  // namespace

SecondConsoleWindow::SecondConsoleWindow(Host& host, int intervalMs, QWidget* parent)
    : QWidget(parent), host_(host) {
  setObjectName("prompt2");
  setWindowTitle("Prompt Two (prompt2)");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt reports moves only while a button is down, and plain pointing would not
  // reach the state.
  setMouseTracking(true);
  resize(TwipsToPixelsX(this, 4800), TwipsToPixelsY(this, 6600));
  // Comes after resize, since the state is set up from the window's size.
  PromptTwoLoad(state_, WidthTwips(), HeightTwips());
  connect(&timer1_, &WindowTimer::timeout, this, &SecondConsoleWindow::Tick);
  timer1_.setInterval(intervalMs);
  timer1_.start();
}

// A twip is 1/1440 inch: 320 pixels at 96 dots per inch give 4800. The max keeps a zero resolution
// from dividing by zero.
int SecondConsoleWindow::WidthTwips() const { return width() * 1440 / std::max(1, logicalDpiX()); }

int SecondConsoleWindow::HeightTwips() const {
  return height() * 1440 / std::max(1, logicalDpiY());
}

QPoint SecondConsoleWindow::ToPixels(int x, int y) const {
  return QPoint(x * logicalDpiX() / 1440, y * logicalDpiY() / 1440);
}

void SecondConsoleWindow::Tick() {
  std::function<void()> runLine;
  // Where the profile has no command keys, runLine stays empty and PromptTwoRepaint gets no way to
  // run a line.
  if (host_.profile.secondConsoleCommandKeys) runLine = [this] { PromptTwoRunLine(host_, state_); };
  PromptTwoRepaint(state_, host_.state, WidthTwips(), HeightTwips(), runLine);
  // The result is 1 to 12, so the cursor is never palette entry 0, black on the black window; a
  // random value of 25 gives 2, green.
  cursorColour_ = static_cast<int>(colours_() % 12) + 1;
  update();
}

void SecondConsoleWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int w = WidthTwips(), h = HeightTwips();
  const int top = h - kPromptTwoKeyboardHeight;
  p.setPen(kPalette[7]);
  p.drawPoint(ToPixels(1, 1));

  const QFontMetrics fm = p.fontMetrics();
  for (const PromptTwoKey& k : PromptTwoKeys(top, host_.profile.secondConsoleCommandKeys)) {
    p.setPen(Qt::white);
    const QString label = k.label == '\r' ? QStringLiteral("<CR>") : QString(QChar(k.label));
    // drawText takes the baseline, so the ascent is added to put the label's top at the key's top.
    p.drawText(ToPixels(k.x, k.y) + QPoint(0, fm.ascent()), label);
    p.setPen(kPalette[7]);
    p.drawRect(QRect(ToPixels(k.x, k.y), ToPixels(k.x + kPromptTwoKeySize, k.y + kPromptTwoKeySize))
                   .adjusted(0, 0, -1, -1));
  }

  // The state's position is the triangle's tip; the base lies 200 twips below it and is 400 wide.
  const int cx = state_.cursorX, cy = state_.cursorY;
  p.setPen(kPalette[static_cast<size_t>(cursorColour_)]);
  const QPoint tip = ToPixels(cx, cy);
  const QPoint right = ToPixels(cx + 200, cy + 200);
  const QPoint left = ToPixels(cx - 200, cy + 200);
  p.drawLine(tip, right);
  p.drawLine(right, left);
  p.drawLine(left, tip);

  p.setPen(kPalette[7]);
  p.drawRect(QRect(ToPixels(0, top), ToPixels(w, h)).adjusted(0, 0, -1, -1));

  // The text is drawn last and so lies over the keyboard and the cursor where they meet.
  p.setPen(Qt::white);
  int y = fm.ascent();
  size_t start = 0;
  const std::string& text = state_.printed;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    p.drawText(0, y, ToQString(text.substr(start, end - start)));
    y += fm.height();
    start = end + 2;
  }
}

void SecondConsoleWindow::keyPressEvent(QKeyEvent* e) {
  std::string key;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      key = "\r";
      break;
    case Qt::Key_Escape:
      key = "\x1b";
      break;
    case Qt::Key_Backspace:
      key = "\b";
      break;
    default:
      key = FromQString(e->text());
  }
  // Keys without text, such as Shift alone, go to the base class, which leaves the event to the
  // parent.
  if (key.empty()) {
    QWidget::keyPressEvent(e);
    return;
  }
  PromptTwoKeyPress(host_, state_, key);
}

void SecondConsoleWindow::mouseMoveEvent(QMouseEvent* e) {
  // The buttons are packed into one number: left and middle held together give 1 + 4 = 5.
  int bits = 0;
  if (e->buttons() & Qt::LeftButton) bits |= 1;
  if (e->buttons() & Qt::RightButton) bits |= 2;
  if (e->buttons() & Qt::MiddleButton) bits |= 4;
  PromptTwoPointerMove(state_, e->position().x() * 1440.0 / logicalDpiX(),
                       e->position().y() * 1440.0 / logicalDpiY(), bits);
}

}  // namespace vor
