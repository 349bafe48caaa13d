// The windows' timers. A host should wake no more than its heartbeat: while the
// heartbeat ticks every few milliseconds, the windows' timers fire on its wake-ups
// rather than on their own, at most a heartbeat late. Each keeps its interval on
// average: its next time is counted from when it was due, not from when it fired.
// Without a fast heartbeat (a build whose heartbeat is slow, a window shown without
// the console, a heartbeat resting while nothing is due) they fire on their own
// wake-ups, on time, as plain timers do.
// A timer may rest while its timeout would change nothing: the clock neither wakes for
// it nor fires it then, and looks again each time the event loop looks for events; once
// it has work, it fires at once.
#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace vor {

struct Host;
class WindowTimer;

class WindowClock {
 public:
  using Time = std::chrono::steady_clock::time_point;

  WindowClock();
  // The heartbeat's interval while it runs, 0 while it does not.
  void SetHeartbeat(int intervalMs);
  // Fires the timers that are due; the heartbeat calls it on each of its wake-ups,
  // with the time it read for its own tick.
  void RunDue();
  void RunDue(Time now);

 private:
  friend class WindowTimer;
  // A resting timer that now has work brings the wake-up forward.
  void WakeRested();
  void WatchTheLoop();
  void Add(WindowTimer* t);
  void Remove(WindowTimer* t);
  void Arm();

  std::vector<WindowTimer*> active_;
  QTimer wake_;              // for the earliest timer, when no heartbeat comes first
  Time next_ = Time::max();  // when the earliest timer is due
  int heartbeatMs_ = 0;
  bool watching_ = false;  // WakeRested runs as the event loop looks for events
};

// The host's window clock, made on first use.
std::shared_ptr<WindowClock> WindowClockOf(Host& host);

// A window's timer, with the calls of a plain timer.
class WindowTimer : public QObject {
  Q_OBJECT
 public:
  explicit WindowTimer(Host& host);
  ~WindowTimer() override;
  WindowTimer(const WindowTimer&) = delete;
  WindowTimer& operator=(const WindowTimer&) = delete;

  void setInterval(int ms);
  int interval() const { return interval_; }
  void setSingleShot(bool singleShot) { singleShot_ = singleShot; }
  bool isSingleShot() const { return singleShot_; }
  void start();
  void start(int ms);
  void stop();
  bool isActive() const { return active_; }
  // While idle() holds, the timer rests (see WindowClock).
  void setRestWhile(std::function<bool()> idle) { idle_ = std::move(idle); }

 signals:
  void timeout();

 private:
  friend class WindowClock;
  std::shared_ptr<WindowClock> clock_;
  int interval_ = 0;
  bool singleShot_ = false;
  bool active_ = false;
  bool firing_ = false;  // in its own timeout: not fired again from a wait inside it
  std::function<bool()> idle_;
  bool resting_ = false;  // left out of the wake-up, its timeout having nothing to do
  bool Idle() const { return idle_ && idle_(); }
  WindowClock::Time due_;
};

}  // namespace vor
