#include "joystick_poll.h"

#include "host_state.h"
#include "joystick.h"

namespace vor {

void getjoyvalues(HostState& st, JoystickSource& joysticks) {
  for (int id = 0; id < kJoysticks; ++id) {
    // A joystick that is not there reads as a zeroed record: it must not repeat the
    // values of the joystick polled before it.
    JoystickReading r;
    if (!joysticks.Poll(id, r)) r = JoystickReading{};
    auto& labels = st.win.joystickLabels[id];
    labels[2] = r.buttons < 1 ? std::string() : std::to_string(r.buttons);
    labels[0] = std::to_string(r.x);
    labels[1] = std::to_string(r.y);
  }
}

}  // namespace vor
