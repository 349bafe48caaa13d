// VorlashBBS as a complete program for tests: its real windows and pump, with a
// recording voice and a media player that answers nothing, so no test speaks aloud or
// waits on the session bus. Only tests linked with the 21-line host's windows use it.
#pragma once

#include <memory>

#include "line_host_program.h"
#include "line_host_registry.h"
#include "media_player.h"
#include "speech.h"

namespace vor::test {

struct SilentPlayer : MediaPlayer {
  bool Available() override { return false; }
  void Play() override {}
  void Pause() override {}
  void Stop() override {}
  void Next() override {}
  void Previous() override {}
  void VolumeSteps(int) override {}
  void RequestPosition(std::function<void(int64_t)>) override {}
  void RequestTrack(std::function<void(std::string, std::string)>) override {}
};

// The program's profile; voice, when given, is set to the recording voice it speaks on.
inline BuildProfile QuietLineHostProfile(RecordingSpeech** voice = nullptr) {
  return host21::AppProfile([voice](Host& host) {
    auto v = std::make_unique<RecordingSpeech>();
    if (voice) *voice = v.get();
    return std::make_unique<LineHostDevices>(host, std::move(v), std::make_unique<SilentPlayer>());
  });
}

}  // namespace vor::test
