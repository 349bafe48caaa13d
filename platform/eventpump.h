// Lets pending window events run while a handler waits (PLAY between notes, a
// terminal's drain). Qt never re-enters a timer's own slot, so whoever waits also asks
// the registered ticker to run the heartbeat ticks that fell due meanwhile.
#pragma once

#include <cstdint>
#include <functional>

namespace vor {

class EventPump {
 public:
  virtual ~EventPump() = default;
  // Runs pending window events once, then the due ticks (bounded by a depth guard).
  virtual void RunPending();
  // Waits ms milliseconds, letting events and due ticks run all the while.
  virtual void Wait(int ms);

  // The heartbeat registers itself here; it is called while a handler waits.
  std::function<void()> dueTicks;

  // The program is ending: waits return at once, so no handler holds the end up.
  void Stop() { stopped_ = true; }

 private:
  int depth_ = 0;
  bool stopped_ = false;
};

}  // namespace vor
