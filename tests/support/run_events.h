// Letting a test's real window timers run.
#pragma once

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace vor::test {

// Lets window events run until pred holds or ms pass, sleeping between rounds so that
// the test's own waiting costs next to no CPU time.
template <class Pred>
bool RunEventsUntil(Pred pred, int ms = 10000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (pred()) return true;
    usleep(500);
  }
  return pred();
}

inline void RunEventsFor(int ms) { RunEventsUntil([] { return false; }, ms); }

}  // namespace vor::test
