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

struct Host {
  Host(DataFolder& d, Clock& c, Dialogs& dl, Launcher& l, EventPump& e,
       BuildProfile p = BuildProfile())
      : profile(std::move(p)), data(d), clock(c), dialogs(dl), launcher(l), events(e) {}
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  BuildProfile profile;  // what this program makes of the shared routines
  HostState state;
  DataFolder& data;
  Clock& clock;
  Dialogs& dialogs;
  Launcher& launcher;
  EventPump& events;
  WindowHub nullHub;         // does nothing: the hub until windows are joined
  WindowHub* hub = &nullHub;
  std::shared_ptr<MediaDevices> media;  // MIDI output, PLAY settings, joysticks (with the windows)

  int execDepth = 0;  // nesting of ExecuteCommandText (INCERTLINE, LOAD, waits)
  bool ending = false;  // the program is ending: no statement runs any more
};

}  // namespace vor
