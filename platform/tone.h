// The speaker tone: a square wave of a frequency for a duration, returning when it has
// ended. AlsaTone plays it on the default ALSA device when one opens, else simply
// waits the duration; RecordingTone stands in for the speaker in tests.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace vor {

class TonePlayer {
 public:
  virtual ~TonePlayer() = default;
  // Frequencies outside 37..32767 Hz and durations below 1 ms give no tone and no wait,
  // as the old speaker call refused them.
  virtual void Beep(int frequencyHz, int durationMs) = 0;
};

class AlsaTone : public TonePlayer {
 public:
  AlsaTone();
  ~AlsaTone() override;
  AlsaTone(const AlsaTone&) = delete;
  AlsaTone& operator=(const AlsaTone&) = delete;
  void Beep(int frequencyHz, int durationMs) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class RecordingTone : public TonePlayer {
 public:
  void Beep(int frequencyHz, int durationMs) override { beeps.emplace_back(frequencyHz, durationMs); }
  std::vector<std::pair<int, int>> beeps;  // frequency, duration
};

bool ToneAudible(int frequencyHz, int durationMs);

}  // namespace vor
