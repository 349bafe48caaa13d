// Registers the sound, joystick and desk-tool windows with the host, and joins the
// interpreter's PLAY, MIDI close and joystick poll to the host's media devices.
#pragma once

#include "speech_window.h"

namespace vor {

struct Host;
class HostWindows;

// What a build changes of these windows.
struct MediaBuild {
  SpeechRoutes speechRoutes;         // further routes of the speech window
  bool midiExitEndsProgram = false;  // the MIDI window's Exit runs the shut-down
};

void RegisterMediaWindows(Host& host, HostWindows& windows, const MediaBuild& build = {});

}  // namespace vor
