// The PLAY music language: a text of one-letter commands read into a note list, then
// played on the MIDI output while the caller waits. The settings the commands change
// (octave, tempo, length, articulation) last from one PLAY string to the next.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vor {

class MidiOut;

struct PlaySettings {
  int16_t octave = 3;
  int16_t tempo = 120;  // quarter notes a minute
  int16_t length = 4;   // 1 whole, 2 half, 4 quarter ...
  char articulation = 'D';  // N normal, S staccato, L legato, D no release
};

struct PlayNote {
  int32_t note = -1;  // -1: a rest
  int16_t length = 4;
  char articulation = 'D';
  bool operator==(const PlayNote&) const = default;
};

// Reads a PLAY string into its note list, changing the settings as its commands say.
std::vector<PlayNote> ReadPlayString(const std::string& text, PlaySettings& settings);

// How long an entry sounds before the next one, in milliseconds (unrounded).
double PlayNoteDuration(int16_t tempo, int16_t length);

// Plays PLAY strings. Waiting lets other window events run (the heartbeat among
// them), so a PLAY may start inside another one; both share the settings.
class MusicPlayer {
 public:
  MusicPlayer(MidiOut& midi, std::function<void(int)> wait, std::function<void()> runPending)
      : midi_(midi), wait_(std::move(wait)), runPending_(std::move(runPending)) {}

  void PlayString(const std::string& text);
  void PlayNoteOn(int32_t note);

  PlaySettings settings;

 private:
  void Wait(double ms);

  MidiOut& midi_;
  std::function<void(int)> wait_;
  std::function<void()> runPending_;
};

}  // namespace vor
