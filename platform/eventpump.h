// Lets pending window events run while a handler waits (PLAY between notes, a
// terminal's drain). Qt never re-enters a timer's own slot, so whoever waits also asks
// the registered ticker to run the heartbeat ticks that fell due meanwhile.
//
// Whoever waits, what runs meanwhile is not its work: a window event is the operator's
// (a click, a key), and a tick's work names its own asker (a line's text, a row). So the
// guard's asker is the operator's for the events run here, and the waiting work's again
// after.
#pragma once

#include <cstdint>
#include <functional>

namespace vor {

class GuardedDialogs;

class EventPump {
 public:
  virtual ~EventPump() = default;
  // Runs pending window events once, then the due ticks (bounded by a depth guard).
  virtual void RunPending();
  // Waits ms milliseconds, letting events and due ticks run all the while.
  virtual void Wait(int ms);

  // The heartbeat registers itself here; it is called while a handler waits.
  std::function<void()> dueTicks;
  // The host's guard, whose asker the events run here take (the host sets it).
  GuardedDialogs* guard = nullptr;

  // The program is ending: waits return at once, so no handler holds the end up.
  void Stop() { stopped_ = true; }

 private:
  int depth_ = 0;
  bool stopped_ = false;
};

}  // namespace vor
