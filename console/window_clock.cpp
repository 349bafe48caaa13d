#include "window_clock.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <algorithm>

#include "host.h"

namespace vor {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Timers ride on a heartbeat this fast; a slower one would hold them back too long.
constexpr int kRideOnHeartbeatMs = 20;

}  // namespace

WindowClock::WindowClock() {
  wake_.setSingleShot(true);
  wake_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&wake_, &QTimer::timeout, [this] { RunDue(); });
}

void WindowClock::WatchTheLoop() {
  if (watching_) return;
  auto* events = QAbstractEventDispatcher::instance();
  if (!events) return;
  // Each time the event loop looks for events: before it waits, and when a wait inside
  // a handler looks.
  QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock, &wake_,
                   [this] { WakeRested(); });
  QObject::connect(events, &QAbstractEventDispatcher::awake, &wake_, [this] { WakeRested(); });
  watching_ = true;
}

void WindowClock::WakeRested() {
  for (const WindowTimer* t : active_) {
    if (t->resting_ && !t->Idle()) {
      Arm();
      return;
    }
  }
}

void WindowClock::SetHeartbeat(int intervalMs) {
  if (intervalMs == heartbeatMs_) return;
  heartbeatMs_ = intervalMs;
  Arm();
}

void WindowClock::Add(WindowTimer* t) {
  if (std::find(active_.begin(), active_.end(), t) == active_.end()) active_.push_back(t);
  Arm();
}

void WindowClock::Remove(WindowTimer* t) {
  std::erase(active_, t);
  Arm();
}

void WindowClock::Arm() {
  if (active_.empty()) {
    next_ = Time::max();
    wake_.stop();
    return;
  }
  Time first = Time::max();
  for (WindowTimer* t : active_) {
    t->resting_ = t->Idle();
    if (t->resting_) WatchTheLoop();
    else first = std::min(first, t->due_);
  }
  next_ = first;
  if (first == Time::max()) {  // all resting
    wake_.stop();
    return;
  }
  auto wait = std::chrono::ceil<milliseconds>(first - steady_clock::now()).count();
  if (wait < 0) wait = 0;
  // Riding on the heartbeat: this wake-up only stands in for heartbeats that do not come
  // (the heartbeat held up by a wait in its own tick).
  if (heartbeatMs_ > 0 && heartbeatMs_ <= kRideOnHeartbeatMs) wait += heartbeatMs_ + 2;
  wake_.start(static_cast<int>(wait));
}

void WindowClock::RunDue() { RunDue(steady_clock::now()); }

void WindowClock::RunDue(Time now) {
  // Most heartbeats find nothing due: they look at no timer and leave the wake-up be.
  if (now < next_ && wake_.isActive()) return;
  std::vector<QPointer<WindowTimer>> due;
  for (WindowTimer* t : active_)
    if (t->due_ <= now && !t->firing_ && !t->Idle()) due.emplace_back(t);
  if (due.empty()) {
    if (!wake_.isActive()) Arm();
    return;
  }
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a->due_ < b->due_; });
  for (const QPointer<WindowTimer>& t : due) {
    // An earlier timeout may have stopped, restarted or deleted this timer.
    if (!t || !t->active_ || t->firing_ || t->due_ > now) continue;
    if (t->singleShot_) {
      t->active_ = false;
      std::erase(active_, t.data());
    } else {
      t->due_ += milliseconds(t->interval_);
      if (t->due_ <= now) t->due_ = now + milliseconds(t->interval_);  // far behind: no burst
    }
    t->firing_ = true;
    emit t->timeout();
    if (t) t->firing_ = false;
  }
  Arm();
}

std::shared_ptr<WindowClock> WindowClockOf(Host& host) {
  if (!host.windowClock) host.windowClock = std::make_shared<WindowClock>();
  return host.windowClock;
}

WindowTimer::WindowTimer(Host& host) : clock_(WindowClockOf(host)) {}

WindowTimer::~WindowTimer() {
  if (active_) clock_->Remove(this);
}

void WindowTimer::setInterval(int ms) {
  interval_ = std::max(ms, 0);
  if (active_) start();  // as a plain timer: a running timer starts its interval again
}

void WindowTimer::start() {
  active_ = true;
  due_ = steady_clock::now() + milliseconds(interval_);
  clock_->Add(this);
}

void WindowTimer::start(int ms) {
  interval_ = std::max(ms, 0);
  start();
}

void WindowTimer::stop() {
  if (!active_) return;
  active_ = false;
  clock_->Remove(this);
}

}  // namespace vor
