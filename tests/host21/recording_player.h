// A media player that records the remote's presses instead of reaching one on the bus.
#pragma once

#include <string>
#include <vector>

#include "media_player.h"

namespace vor::test {

struct RecordingPlayer : MediaPlayer {
  bool available = false;
  int64_t position = -1;  // the play position it reports; none while negative
  std::vector<std::string> calls;
  bool Available() override { return available; }
  void Play() override { calls.push_back("Play"); }
  void Pause() override { calls.push_back("Pause"); }
  void Stop() override { calls.push_back("Stop"); }
  void Next() override { calls.push_back("Next"); }
  void Previous() override { calls.push_back("Previous"); }
  void VolumeSteps(int n) override { calls.push_back("Volume" + std::to_string(n)); }
  void RequestPosition(std::function<void(int64_t)> answer) override {
    if (position >= 0) answer(position);
  }
  void RequestTrack(std::function<void(std::string, std::string)>) override {}
};

}  // namespace vor::test
