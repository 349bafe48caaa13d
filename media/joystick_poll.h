// The joystick poll: the joystick monitor's captions are where the joystick state
// lives; the poll writes them and every reader reads them as texts.
#pragma once

namespace vor {

struct HostState;
class JoystickSource;

constexpr int kJoysticks = 11;  // ids 0..10

// Reads joysticks 0 to 10 into the monitor's captions: horizontal, vertical, buttons
// (empty with no button held, else the button mask).
void getjoyvalues(HostState& state, JoystickSource& joysticks);

}  // namespace vor
