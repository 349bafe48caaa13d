// The windows' timers: alone they fire on time; beside a fast heartbeat they fire on its
// wake-ups, keep their interval on average, and still fire when the heartbeat stalls.
// The screens they repaint redraw only the lines that changed.
#include "window_clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPaintEvent>
#include <QTimer>
#include <memory>

#include "console_window.h"
#include "host_app.h"
#include "live_host.h"
#include "run_events.h"
#include "screen_lines.h"
#include "test_host.h"

namespace vor {
namespace {

using test::LiveHost;

TEST(WindowClock, TimersKeepTheirIntervalWithOrWithoutAHeartbeat) {
  for (const int heartbeatMs : {0, 4}) {
    SCOPED_TRACE(heartbeatMs);
    LiveHost h(false);  // not started: no console heartbeat
    auto clock = WindowClockOf(h.app.host());
    QTimer heartbeat;  // stands for the console's
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { clock->RunDue(); });
    if (heartbeatMs > 0) {
      clock->SetHeartbeat(heartbeatMs);
      heartbeat.start(heartbeatMs);
    }
    WindowTimer timer(h.app.host());
    int ticks = 0;
    QObject::connect(&timer, &WindowTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 20);
    test::RunEventsFor(400);
    EXPECT_GE(ticks, 15);
    EXPECT_LE(ticks, 21);
    // A heartbeat held up (a wait in its own tick) does not hold the timer up.
    heartbeat.stop();
    const int before = ticks;
    test::RunEventsFor(200);
    EXPECT_GE(ticks - before, 6);
  }
}

TEST(WindowClock, ARestingTimerFiresOnlyOnceItHasWorkAndThenAtOnce) {
  LiveHost h(false);  // not started: no console heartbeat
  WindowTimer timer(h.app.host());
  int work = 0, ticks = 0;
  timer.setRestWhile([&] { return work == 0; });
  QObject::connect(&timer, &WindowTimer::timeout, [&] {
    ++ticks;
    if (work > 0) --work;
  });
  timer.start(20);
  test::RunEventsFor(200);
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(timer.isActive());
  // Work comes: the next passes of the event loop fire it, well within its interval.
  work = 1;
  for (int i = 0; i < 5 && ticks == 0; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(ticks, 1);
  // Busy again, it keeps its interval.
  work = 1000;
  test::RunEventsFor(400);
  EXPECT_GE(ticks, 1 + 15);
  EXPECT_LE(ticks, 1 + 21);
}

TEST(WindowClock, TimersStoppedOrDeletedInsideATimeoutStayQuiet) {
  LiveHost h(false);  // not started: no console heartbeat
  Host& host = h.app.host();
  WindowTimer once(host), self(host), restarted(host);
  auto doomed = std::make_unique<WindowTimer>(host);
  int onceTicks = 0, selfTicks = 0, doomedTicks = 0, restartedTicks = 0;
  once.setSingleShot(true);
  QObject::connect(&once, &WindowTimer::timeout, [&] {
    ++onceTicks;
    doomed.reset();  // due at the same time, deleted before its turn
  });
  QObject::connect(&self, &WindowTimer::timeout, [&] {
    ++selfTicks;
    self.stop();
  });
  QObject::connect(doomed.get(), &WindowTimer::timeout, [&] { ++doomedTicks; });
  QObject::connect(&restarted, &WindowTimer::timeout, [&] { ++restartedTicks; });
  once.start(10);
  doomed->start(10);
  self.start(10);
  restarted.start(30);
  test::RunEventsFor(20);
  restarted.setInterval(1000);  // a running timer starts its new interval afresh
  test::RunEventsFor(150);
  EXPECT_EQ(onceTicks, 1);
  EXPECT_FALSE(once.isActive());
  EXPECT_EQ(selfTicks, 1);
  EXPECT_EQ(doomedTicks, 0);
  EXPECT_EQ(restartedTicks, 0);
  EXPECT_TRUE(restarted.isActive());
}

TEST(ScreenLines, SplitAndCompare) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(ScreenLines("a\r\nb\r\n", LineBreak::CrLf), (Lines{"a", "b"}));
  EXPECT_EQ(ScreenLines("a\rx\r\nb", LineBreak::CrLf), (Lines{"ax", "b"}));
  EXPECT_EQ(ScreenLines("a\r\nb\r", LineBreak::Cr), (Lines{"a", "b", ""}));
  EXPECT_EQ(ScreenLines("", LineBreak::Cr), (Lines{""}));
  struct Case {
    Lines before, after;
    int first, last;  // first > last: nothing changed
  };
  const Case cases[] = {
      {{"a", "b"}, {"a", "b"}, 0, -1},
      {{"a", "b", "c"}, {"a", "x", "c"}, 1, 1},
      {{"a", "b", "c"}, {"x", "b", "y"}, 0, 2},
      {{"a"}, {"a", "b", "c"}, 1, 2},  // lines added
      {{"a", "b", "c"}, {"a"}, 1, 2},  // lines gone: their band is cleared
      {{}, {"a"}, 0, 0},
  };
  for (const Case& c : cases) {
    const LineRange r = ChangedLines(c.before, c.after);
    EXPECT_EQ(r.first > r.last, c.first > c.last);
    if (c.first <= c.last) {
      EXPECT_EQ(r.first, c.first);
      EXPECT_EQ(r.last, c.last);
    }
  }
}

// Paint events a widget gets, by the height of their area.
struct PaintLog : QObject {
  std::vector<QRect> areas;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) areas.push_back(static_cast<QPaintEvent*>(e)->rect());
    return false;
  }
};

TEST(ConsoleWindow, TheBlinkingCursorRepaintsOnlyItsLine) {
  LiveHost h;
  ConsoleWindow& console = h.app.console();
  console.show();
  // The first whole paints and the start-up's console messages are over: the lines
  // above the cursor's stay as they are.
  auto settled = [&] {
    const auto history = h.st().ConsoleHistory;
    test::RunEventsFor(300);
    return history == h.st().ConsoleHistory && h.st().ConsoleMessage.empty();
  };
  for (int i = 0; i < 30 && !settled(); ++i) {
  }
  PaintLog log;
  console.installEventFilter(&log);
  test::RunEventsFor(600);  // the cursor blinks about ten times a second
  ASSERT_GE(log.areas.size(), 3u);
  const int line = QFontMetrics(console.font()).height();
  for (const QRect& r : log.areas) EXPECT_LE(r.height(), line) << "a repaint of more than one line";
}

}  // namespace
}  // namespace vor
