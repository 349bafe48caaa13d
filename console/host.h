// One running host: its tables and the seams it reaches the platform and windows by.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
        launcher(l), events(e) {
    events.guard = &guardedDialogs;
  }
  ~Host() {
    if (events.guard == &guardedDialogs) events.guard = nullptr;
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  BuildProfile profile;  // what this program makes of the shared routines
  // Every box goes through this guard, which knows who is asking (AskerScope).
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
  std::vector<std::unique_ptr<DispatchRoom>> dispatchRooms;  // one per nesting depth
  bool ending = false;  // the program is ending: no statement runs any more
};

// Who is asking for the work that runs while the scope lives. Nobody answers a box for a
// line's work (a statement from a serial line or a stored line that came from one, a
// caller's queued music or note) nor for a scheduled row: their boxes are not shown, and
// the first is said once as a console note when the scope ends, prefixed with the channel
// and what ran. Work that is the operator's, run meanwhile (a tick or a window event
// inside a wait), gets the boxes back.
class AskerScope {
 public:
  // said: for work that runs in several scopes (a caller's music, step by step) and says
  // its first held box once in all; set once said, and while set nothing more is said.
  AskerScope(Host& host, Asker who, std::string_view channel, std::string_view what,
             bool* said = nullptr)
      : host_(host),
        active_(who != Asker::Operator || !host.guardedDialogs.OperatorAsking()),
        said_(said) {
    // The operator's work, inside the operator's: no change, and nothing to name.
    if (!active_) return;
    channel_ = channel;
    what_ = what;
    outer_ = host.guardedDialogs.Begin(who);
  }
  ~AskerScope() {
    if (!active_) return;
    const std::string held = host_.guardedDialogs.End(std::move(outer_));
    if (held.empty() || (said_ && *said_)) return;
    if (said_) *said_ = true;
    AppendConsoleLine(host_.state, channel_ + " " + what_ + ": " + held);
  }
  AskerScope(const AskerScope&) = delete;
  AskerScope& operator=(const AskerScope&) = delete;

 private:
  Host& host_;
  const bool active_;
  bool* said_;
  std::string channel_, what_;
  GuardedDialogs::Stretch outer_;
};

}  // namespace vor
