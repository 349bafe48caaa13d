// The speaker tone: a square wave of a frequency for a duration. AlsaTone plays it on
// the default ALSA device when one opens, else simply lets the duration pass; it plays
// on a worker thread of its own, so Start returns at once and the window thread goes
// on serving while a long tone sounds. When the device does not open, notice (if given)
// hears it once, on the tone's thread. RecordingTone stands in for the speaker in tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vor {

class TonePlayer {
 public:
  virtual ~TonePlayer() = default;
  // Plays a tone and returns when it has ended. Frequencies outside 37..32767 Hz and
  // durations below 1 ms give no tone and no wait, as the old speaker call refused them.
  virtual void Beep(int frequencyHz, int durationMs) = 0;
  // Starts a tone and returns at once; false, starting nothing, while an earlier tone
  // still sounds. The default plays it through Beep.
  virtual bool Start(int frequencyHz, int durationMs) {
    Beep(frequencyHz, durationMs);
    return true;
  }
};

class AlsaTone : public TonePlayer {
 public:
  explicit AlsaTone(std::function<void(const std::string&)> notice = {});
  ~AlsaTone() override;  // cuts a sounding tone short
  AlsaTone(const AlsaTone&) = delete;
  AlsaTone& operator=(const AlsaTone&) = delete;
  void Beep(int frequencyHz, int durationMs) override;
  bool Start(int frequencyHz, int durationMs) override;
  bool Sounding() const;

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
