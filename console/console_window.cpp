#include "console_window.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>

#include "bridges.h"
#include "console_logic.h"
#include "host.h"
#include "qtext.h"
#include "window_clock.h"
#include "window_parts.h"

namespace vor {

namespace {
constexpr int kMaxTickDepth = 3;
constexpr int kTickMs = 4;  // the heartbeat's pace outside a listing
// The heartbeat rests only after this long without work: a conversation on the lines
// keeps it at its pace between one line and the next.
constexpr auto kRestAfter = std::chrono::milliseconds(100);
}

int TwipsToPixelsX(QWidget* w, int twips) { return twips * w->logicalDpiX() / 1440; }
int TwipsToPixelsY(QWidget* w, int twips) { return twips * w->logicalDpiY() / 1440; }

void PlaceBesideHostConsole(QWidget* window, int nth) {
  const QScreen* screen = window->screen();
  if (!screen) return;
  const QRect free = screen->availableGeometry();
  // The host's console as its load places it, and room for the window manager's frames
  // (the place set here is the window's inside).
  const QRect host(TwipsToPixelsX(window, 1812), TwipsToPixelsY(window, 1068),
                   TwipsToPixelsX(window, 8748), TwipsToPixelsY(window, 8676));
  constexpr int kBorder = 4, kTitle = 28, kCascade = 24;
  const QSize size = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
  const int right = host.right() + 1 + 2 * kBorder;
  int x = std::max(free.left(), std::min(right, free.right() + 1 - size.width() - kBorder));
  int y = host.top() + nth * kCascade;
  // Too wide for the room beside it: at the foot of the screen, below the console's
  // printed lines, which begin at its top.
  if (x < right) y = free.bottom() + 1 - size.height() - kBorder;
  y = std::max(free.top() + kTitle, std::min(y, free.bottom() + 1 - size.height() - kBorder));
  window->move(x, y);
}

ConsoleWindow::ConsoleWindow(Host& host, QWidget* parent)
    : QWidget(parent), host_(host), windowClock_(WindowClockOf(host)) {
  setObjectName("BASICPROMPT");
  setWindowTitle(ToQString(host_.profile.consoleCaption));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  pal.setColor(QPalette::WindowText, QColor(0, 255, 0));
  setPalette(pal);
  QFont f("MS Sans Serif");
  f.setPointSizeF(10.8);
  f.setBold(true);
  f.setStyleHint(QFont::SansSerif);
  setFont(f);
  setGeometry(TwipsToPixelsX(this, 1812), TwipsToPixelsY(this, 1068), TwipsToPixelsX(this, 8748),
              TwipsToPixelsY(this, 8676));
  // A host's console stands at this same place.
  if (host_.profile.consoleBesideHost) PlaceBesideHostConsole(this, 0);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  timer1_.setTimerType(Qt::PreciseTimer);
  // The windows' timers fire on the heartbeat's wake-ups, after its tick.
  connect(&timer1_, &QTimer::timeout, this, [this] {
    if (restTicks_ > 0) EndRest();
    Tick();
    windowClock_->RunDue(lastTick_);
  });
  connect(&timer2_, &QTimer::timeout, this, [this] {
    if (host_.profile.bridgeFeed) host_.profile.bridgeFeed(host_);
  });
  host_.events.dueTicks = [this] { RunDueTicks(); };
}

void ConsoleWindow::Load() {
  if (host_.profile.startUp) host_.profile.startUp(host_);
  // The heartbeat looks at the exchange folder only after it changed.
  if (host_.profile.heartbeat.exchangeFolder) {
    const int fd = StartExchangeWatch(host_);
    if (fd >= 0) {
      exchangeWatch_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
      connect(exchangeWatch_.get(), &QSocketNotifier::activated, this,
              [this] { host_.state.exchangeWatch.Drain(); });
    }
  }
  timer1_.setInterval(host_.profile.timers.heartbeat);
  restTicks_ = 0;
  waking_ = false;
  // Each time the loop looks for events, the heartbeat looks whether it may rest, or
  // must wake: before the loop waits, and when a wait inside a handler looks.
  if (auto* events = QAbstractEventDispatcher::instance(thread())) {
    connect(events, &QAbstractEventDispatcher::aboutToBlock, this, &ConsoleWindow::Rest,
            Qt::UniqueConnection);
    connect(events, &QAbstractEventDispatcher::awake, this, &ConsoleWindow::Rest,
            Qt::UniqueConnection);
  }
  lastTick_ = std::chrono::steady_clock::now();
  timer1_.start();
  windowClock_->SetHeartbeat(timer1_.interval());
  // The first tick comes as soon as the window's events run rather than a whole first
  // interval later: a command waiting in the exchange folder at start is answered at
  // once. The tick sets the 4 ms pace as the timer's first tick would.
  QTimer::singleShot(0, this, [this] {
    if (timer1_.isActive()) Tick();
  });
  timer2_.setInterval(host_.profile.timers.bridge);
  host_.state.win.bridgeTimerOn = host_.profile.bridgeTimerAtLoad;
  ApplyBridgeTimer();
}

QMenuBar* ConsoleWindow::MenuBar() {
  if (!menuBar_) {
    // The menus keep the desktop's colours, not the screen's green on black.
    menuBar_ = NewMenuBar(this);
    FitMenuBar();
  }
  return menuBar_;
}

void ConsoleWindow::FitMenuBar() {
  if (!menuBar_) return;
  const QSize fitted(width(), menuBar_->sizeHint().height());
  if (menuBar_->size() == fitted) return;
  menuBar_->resize(fitted);
  update();  // the screen moves down below it
}

void ConsoleWindow::resizeEvent(QResizeEvent*) { FitMenuBar(); }

bool ConsoleWindow::event(QEvent* e) {
  // The menu bar asks for another height when menus are added to it while the window is
  // shown; the window has no layout to place it.
  if (e->type() == QEvent::LayoutRequest) FitMenuBar();
  return QWidget::event(e);
}

void ConsoleWindow::ApplyFont() {
  if (host_.state.win.consoleFontPoints <= 0) return;
  QFont f = font();
  f.setPointSize(host_.state.win.consoleFontPoints);
  setFont(f);
  update();
}

void ConsoleWindow::ApplyBridgeTimer() {
  if (host_.state.win.bridgeTimerOn) timer2_.start();
  else timer2_.stop();
}

void ConsoleWindow::ClearScreen() {
  host_.state.ConsolePrinted.clear();
  printed_.Clear();
  update();
}

size_t ConsoleWindow::LineFit(const std::string& line) const {
  const QFontMetrics metrics(font());
  // Two characters short of the edge: a whole line is told at a glance from one cut there.
  const int room = width() - Printing().x - 2 * metrics.averageCharWidth();
  const QString text = ToQString(line);
  if (metrics.horizontalAdvance(text) <= room) return line.size();
  qsizetype fits = 0, wide = text.size();  // the longest start that fits, and one that does not
  while (wide - fits > 1) {
    const qsizetype mid = (fits + wide) / 2;
    if (metrics.horizontalAdvance(text.left(mid)) <= room) fits = mid;
    else wide = mid;
  }
  if (fits > 0 && text[fits - 1].isHighSurrogate()) --fits;
  // Back to the line's bytes: one a character, unless they were read as UTF-8.
  if (text.size() == static_cast<qsizetype>(line.size())) return static_cast<size_t>(fits);
  return static_cast<size_t>(text.left(fits).toUtf8().size());
}

void ConsoleWindow::Tick() {
  if (tickDepth_ >= kMaxTickDepth) return;
  ++tickDepth_;
  lastTick_ = std::chrono::steady_clock::now();
  if (!HeartbeatIdle(host_)) lastWork_ = lastTick_;
  const uint64_t added = host_.state.nodeOutputAdded;
  HeartbeatResult r = ConsoleHeartbeat(host_);
  // A reply leaves as soon as the tick that made it ends rather than at its pump's
  // next tick; the bytes and their order on the line are the same.
  if (host_.state.nodeOutputAdded != added) host_.hub->SendWaitingOutput();
  if (timer1_.interval() != r.nextIntervalMs) timer1_.setInterval(r.nextIntervalMs);
  // Also after a rest whose waking wait happened to be one interval long.
  windowClock_->SetHeartbeat(r.nextIntervalMs);
  // An idle console reprints the same screen: paint only the lines that changed.
  if (r.repainted) {
    const LineRange changed = printed_.Take(host_.state.ConsolePrinted, LineBreak::CrLf);
    if (!changed.Empty()) update(PrintedScreen::Band(changed, Printing(), width()));
  }
  --tickDepth_;
}

void ConsoleWindow::Rest() {
  if (!timer1_.isActive() || tickDepth_ > 0 || closing_) return;
  using std::chrono::milliseconds;
  const auto now = std::chrono::steady_clock::now();
  if (restTicks_ > 0) {
    // Something gave the ticks work: the next one runs at once, though never sooner
    // than a tick after the last.
    if (!waking_ && !HeartbeatIdle(host_)) {
      waking_ = true;
      lastWork_ = now;
      const auto wait =
          std::chrono::ceil<milliseconds>(lastTick_ + milliseconds(kTickMs) - now).count();
      timer1_.start(static_cast<int>(std::clamp<decltype(wait)>(wait, 0, kTickMs)));
    }
    return;
  }
  if (timer1_.interval() != kTickMs || now - lastWork_ < kRestAfter || !HeartbeatIdle(host_))
    return;
  const int ticks = TicksToCursorChange(host_.state);
  if (ticks < 2) return;
  restTicks_ = ticks;
  const auto due = lastTick_ + milliseconds(ticks * kTickMs);
  const auto wait = std::chrono::ceil<milliseconds>(due - now).count();
  timer1_.start(static_cast<int>(std::max<decltype(wait)>(wait, 0)));
  windowClock_->SetHeartbeat(0);  // the windows' timers wake on their own meanwhile
}

void ConsoleWindow::EndRest() {
  // The ticks that fell due while resting are counted; this wake-up runs the last of them.
  const auto since = std::chrono::steady_clock::now() - lastTick_;
  const auto due = static_cast<int>(since / std::chrono::milliseconds(kTickMs));
  CountIdleTicks(host_.state, std::clamp(due - 1, 0, restTicks_ - 1));
  restTicks_ = 0;
  waking_ = false;
}

void ConsoleWindow::RunDueTicks() {
  if (restTicks_ > 0) {  // a wait outside a tick: the loop does not block, so look here
    Rest();
    return;
  }
  if (!timer1_.isActive() || tickDepth_ == 0) return;  // the timer itself is not blocked
  const auto since = std::chrono::steady_clock::now() - lastTick_;
  if (since >= std::chrono::milliseconds(timer1_.interval())) Tick();
}

PrintedScreen::Layout ConsoleWindow::Printing() const {
  return {0, menuBar_ ? menuBar_->height() : 0, QFontMetrics(font()).height()};
}

void ConsoleWindow::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  p.setPen(QColor(0, 255, 0));
  p.setFont(font());
  printed_.Paint(p, Printing(), e->rect());
}

LineRange PrintedScreen::Take(const std::string& screen, LineBreak lineBreak) {
  if (screen == screen_) return {};  // an idle window reprints the same screen
  screen_ = screen;
  std::vector<std::string> lines = ScreenLines(screen, lineBreak);
  const LineRange changed = ChangedLines(lines_, lines);
  if (changed.Empty()) return {};
  lines_.resize(lines.size());
  texts_.resize(lines.size());
  before_.resize(lines.size());
  for (int i = changed.first; i <= changed.last && i < static_cast<int>(lines.size()); ++i) {
    const size_t n = static_cast<size_t>(i);
    // A blinking cursor takes a line back to what it showed before: that layout is kept.
    std::swap(lines_[n], before_[n].first);
    std::swap(texts_[n], before_[n].second);
    if (lines_[n] == lines[n]) continue;
    lines_[n] = lines[n];
    texts_[n] = QStaticText(ToQString(lines[n]));
    texts_[n].setTextFormat(Qt::PlainText);
  }
  return changed;
}

QRect PrintedScreen::Band(LineRange lines, const Layout& at, int width) {
  const int count = lines.last - lines.first + 1;
  return QRect(0, at.top + lines.first * at.step, width, count * at.step);
}

void PrintedScreen::Clear() {
  screen_.clear();
  lines_.clear();
  texts_.clear();
  before_.clear();
}

void PrintedScreen::Paint(QPainter& p, const Layout& at, const QRect& area) const {
  for (size_t i = 0; i < texts_.size(); ++i) {
    const int lineTop = at.top + static_cast<int>(i) * at.step;
    if (lineTop > area.bottom()) break;
    if (lineTop + at.step <= area.top()) continue;
    p.drawStaticText(at.x, lineTop, texts_[i]);
  }
}

void ConsoleWindow::keyPressEvent(QKeyEvent* e) {
  if (MenuKey(e)) return QWidget::keyPressEvent(e);
  // Page Up and Page Down scroll the history back and forth a screen at a time, keeping
  // a line of the last screen in sight; they type nothing.
  const int page = static_cast<int>(host_.state.ConsoleHistory.size()) - 1;
  if (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown) {
    ScrollConsoleHistory(host_.state, e->key() == Qt::Key_PageUp ? page : -page);
    return;
  }
  int code = 0;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: code = 13; break;
    case Qt::Key_Escape: code = 27; break;
    case Qt::Key_Backspace: code = 8; break;
    default: {
      std::string t = FromQString(e->text());
      if (t.size() == 1) code = static_cast<unsigned char>(t[0]);
    }
  }
  if (code) ConsoleKeyPress(host_, code);
}

void ConsoleWindow::MouseState(QMouseEvent* e) {
  auto clamp16 = [](long v) { return static_cast<int16_t>(std::clamp(v, -32768L, 32767L)); };
  host_.state.ConsoleMouseX = clamp16(std::lround(e->position().x() * 1440.0 / logicalDpiX()));
  host_.state.ConsoleMouseY = clamp16(std::lround(e->position().y() * 1440.0 / logicalDpiY()));
  int bits = 0;
  if (e->buttons() & Qt::LeftButton) bits |= 1;
  if (e->buttons() & Qt::RightButton) bits |= 2;
  if (e->buttons() & Qt::MiddleButton) bits |= 4;
  host_.state.ConsoleMouseButton = static_cast<int16_t>(bits);
}

void ConsoleWindow::wheelEvent(QWheelEvent* e) {
  // Three lines a notch, as text views scroll.
  wheelEighths_ += e->angleDelta().y();
  const int notches = wheelEighths_ / QWheelEvent::DefaultDeltasPerStep;
  wheelEighths_ -= notches * QWheelEvent::DefaultDeltasPerStep;
  if (notches != 0) ScrollConsoleHistory(host_.state, 3 * notches);
  e->accept();
}

void ConsoleWindow::mouseMoveEvent(QMouseEvent* e) { MouseState(e); }
void ConsoleWindow::mousePressEvent(QMouseEvent* e) { MouseState(e); }
void ConsoleWindow::mouseReleaseEvent(QMouseEvent* e) { MouseState(e); }

void ConsoleWindow::closeEvent(QCloseEvent* e) {
  if (closing_) {
    e->accept();
    return;
  }
  closing_ = true;
  e->ignore();
  if (host_.profile.shutDown) host_.profile.shutDown(host_);
}

}  // namespace vor
