// The 21-line host's windows joined to the shared ones: the BBS timer window, the
// media player remote, the character window and the agent, the drawing preview, and
// the shared graphics, speech and MIDI windows with this build's settings.
#pragma once

#include <memory>

namespace vor {

struct Host;
class HostWindows;
class SpeechEngine;
class MediaPlayer;
class MediaRemote;
class AgentWindow;

// The devices these windows speak and play through; the program's main owns them.
struct LineHostDevices {
  // Unset ones get the real ones: espeak-ng and the session bus's media player.
  LineHostDevices(Host& host, std::unique_ptr<SpeechEngine> speech = nullptr,
                  std::unique_ptr<MediaPlayer> player = nullptr);
  ~LineHostDevices();

  std::unique_ptr<SpeechEngine> speech;
  std::unique_ptr<MediaPlayer> player;
  std::unique_ptr<MediaRemote> remote;
  std::unique_ptr<AgentWindow> agent;
};

// Registers after the shared windows, replacing those this build changes.
void RegisterLineHostWindows(Host& host, HostWindows& windows, LineHostDevices& devices);

}  // namespace vor
