/*
 * Wait repeats RunPending, sleeping a millisecond between passes, until its time is up.
 */
#include "eventpump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "dialogs.h"

namespace vor {

namespace {
// Passes nest when a handler run by processEvents waits in turn; a fifth level runs nothing, so
// its Wait only sleeps.
constexpr int kMaxWaitDepth = 4;
}

void EventPump::RunPending() {
  if (depth_ >= kMaxWaitDepth) return;
  ++depth_;
  GuardedDialogs::Stretch waiting;
  if (guard) waiting = guard->Begin(Asker::Operator);
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (dueTicks) dueTicks();
  if (guard) guard->End(std::move(waiting));
  --depth_;
}

void EventPump::Wait(int ms) {
  if (stopped_) return;
  QElapsedTimer t;
  t.start();
  do {
    RunPending();
    if (t.elapsed() >= ms) break;
    QThread::msleep(1);
  } while (t.elapsed() < ms);
}

}  // namespace vor
