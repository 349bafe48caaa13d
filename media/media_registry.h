// Registers the sound, joystick and desk-tool windows with the host, and joins the
// interpreter's PLAY, MIDI close and joystick poll to the host's media devices.
#pragma once

namespace vor {

struct Host;
class HostWindows;

void RegisterMediaWindows(Host& host, HostWindows& windows);

}  // namespace vor
