// One running host: its tables and the seams it reaches the platform and windows by.
#pragma once

#include <memory>

#include "build_profile.h"
#include "clock.h"
#include "datafolder.h"
#include "dialogs.h"
#include "eventpump.h"
#include "host_state.h"
#include "launcher.h"
#include "window_hub.h"

namespace vor {

class MediaDevices;
class PortPool;
class WindowClock;

struct Host {
  Host(DataFolder& d, Clock& c, Dialogs& dl, Launcher& l, EventPump& e,
       BuildProfile p = BuildProfile())
      : profile(std::move(p)), guardedDialogs(dl), data(d), clock(c), dialogs(guardedDialogs),
        launcher(l), events(e) {}
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  BuildProfile profile;  // what this program makes of the shared routines
  // Every box goes through this guard: a caller's statement shows none (CallerScope).
  GuardedDialogs guardedDialogs;
  HostState state;
  DataFolder& data;
  Clock& clock;
  Dialogs& dialogs;
  Launcher& launcher;
  EventPump& events;
  WindowHub nullHub;         // does nothing: the hub until windows are joined
  WindowHub* hub = &nullHub;
  std::shared_ptr<MediaDevices> media;  // MIDI output, PLAY settings, joysticks (with the windows)
  std::shared_ptr<PortPool> ports;      // the serial ports, whichever windows show them
  std::shared_ptr<WindowClock> windowClock;  // the windows' timers (WindowClockOf)

  int execDepth = 0;  // nesting of ExecuteCommandText (INCERTLINE, LOAD, waits)
  bool ending = false;  // the program is ending: no statement runs any more
};

// While a caller's work runs (a statement from a serial line or a stored line that came
// from one, a caller's queued music), failures it causes show no box: the first is
// reported once in the console message when the scope ends, prefixed with what. Work
// that is not a caller's, run meanwhile (a tick inside a wait), gets the boxes back.
class CallerScope {
 public:
  // channel and what name the work in the report; both must outlive the scope.
  CallerScope(Host& host, bool caller, const std::string& channel, const std::string& what)
      : host_(host), channel_(channel), what_(what),
        active_(caller || host.guardedDialogs.quiet) {
    if (!active_) return;  // not a caller's, inside nothing of a caller's: no change
    GuardedDialogs& g = host.guardedDialogs;
    wasQuiet_ = g.quiet;
    outer_ = std::move(g.firstQuietText);
    g.quiet = caller;
    g.firstQuietText.clear();
  }
  ~CallerScope() {
    if (!active_) return;
    GuardedDialogs& g = host_.guardedDialogs;
    if (g.quiet && !g.firstQuietText.empty())
      host_.state.ConsoleMessage = channel_ + " " + what_ + ": " + g.firstQuietText;
    g.quiet = wasQuiet_;
    g.firstQuietText = std::move(outer_);
  }
  CallerScope(const CallerScope&) = delete;
  CallerScope& operator=(const CallerScope&) = delete;

 private:
  Host& host_;
  const std::string& channel_;
  const std::string& what_;
  const bool active_;
  bool wasQuiet_ = false;
  std::string outer_;
};

}  // namespace vor
