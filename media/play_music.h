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
  void Reset();  // every sounding note off
  bool Playing() const { return playing_ > 0; }  // a PlayString is under way

  PlaySettings settings;

 private:
  int playing_ = 0;
  void Wait(double ms);

  MidiOut& midi_;
  std::function<void(int)> wait_;
  std::function<void()> runPending_;
};

// Music that callers asked for, played by a window timer rather than inside the
// statement: a caller's PLAY returns at once and never holds the heartbeat or another
// line. Strings play one after another in the order they came, each with the waits,
// resets and tempo of PlayString; Step does what has fallen due.
class PlayQueue {
 public:
  static constexpr size_t kStringsPerChannel = 4;  // waiting or playing, per channel
  static constexpr size_t kNotesWaiting = 65536;   // over all channels

  // False, queueing nothing, when the channel has its strings waiting already or the
  // queue holds too many notes.
  bool Add(const std::string& channel, std::vector<PlayNote> notes, int64_t nowMs);
  // Plays what is due at nowMs (at most a bounded number of notes, so that a chord of
  // thousands cannot hold the caller of Step). Returns the ms until more falls due, or
  // -1 when nothing waits. Each step of a string runs as around(channel, said, step),
  // which runs step() inside whatever the owner keeps around it (who is asking) for as
  // long as it runs; said, false at each string's start, lets the owner say what the
  // string set off once per string.
  using Around = std::function<void(const std::string& channel, bool& said,
                                    const std::function<void()>& step)>;
  int Step(int64_t nowMs, MusicPlayer& player, const Around& around);
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string channel;
    std::vector<PlayNote> notes;
    size_t next = 0;     // the entry to start
    int phase = 0;       // 0: start the entry; 1: reset, then the second wait
    double secondWait = 0;
    double dueMs = 0;
    bool said = false;
  };
  // One step of a string: a note started, or the reset and wait after it.
  static void StepEntry(Entry& e, MusicPlayer& player);
  std::vector<Entry> entries_;  // front first
  size_t notes_ = 0;
};

}  // namespace vor
