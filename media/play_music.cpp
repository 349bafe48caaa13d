/*
 * Reads PLAY strings into note lists and plays such lists in two ways. PlayString sounds each note
 * and waits in place, while PlayQueue gives each waiting string a due time and does a small step
 * of it whenever Step is called. Both go through MusicPlayer for note-on and reset and read its
 * tempo as each note plays, so their articulation timings must be changed together.
 */
#include "play_music.h"

#include <algorithm>
#include <cmath>

#include "midi_out.h"
#include "tokens.h"

namespace vor {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The digits right after position i; their value saturates at 32767 (the settings
// are 16-bit), and i moves past them.
bool ReadNumber(const std::string& s, size_t& i, int32_t& value) {
  if (i >= s.size() || !IsDigit(s[i])) return false;
  value = 0;
  // Clamping at each digit keeps the product within 32 bits however many digits follow: at worst
  // it is 32767 * 10 + 9. 99999 gives 32767.
  while (i < s.size() && IsDigit(s[i])) {
    value = std::min<int32_t>(value * 10 + (s[i] - '0'), 32767);
    ++i;
  }
  return true;
}

int LetterOffset(char c) {
  switch (c) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
  }
  return -1;
}

}  // namespace

std::vector<PlayNote> ReadPlayString(const std::string& text, PlaySettings& st) {
  std::string s;
  s.reserve(text.size());
  for (char c : text) s += Upper(c);

  std::vector<PlayNote> notes;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i++];
    const char next = i < s.size() ? s[i] : '\0';
    int32_t n = 0;
    if (const int offset = LetterOffset(c); offset >= 0) {
      int shift = 0;
      if (next == '#' || next == '+') shift = 1, ++i;
      else if (next == '-') shift = -1, ++i;
      // Octave 3 gives C as 3 * 12 + 0 + 24 = 60, the note N37 also gives as 37 + 23. The lowest,
      // O0 with C-, is 23, so a real note never meets the -1 of a rest.
      notes.push_back({st.octave * 12 + offset + shift + 24, st.length, st.articulation});
    } else if (c == 'N') {
      if (ReadNumber(s, i, n)) notes.push_back({n == 0 ? -1 : n + 23, st.length, st.articulation});
    } else if (c == 'P') {
      const int16_t len = ReadNumber(s, i, n) ? static_cast<int16_t>(n) : st.length;
      notes.push_back({-1, len, st.articulation});
    } else if (c == '.') {
      if (!notes.empty())
        notes.back().length = static_cast<int16_t>(std::lround(notes.back().length / 1.5));
    } else if (c == 'O') {
      if (next >= '0' && next <= '6') st.octave = static_cast<int16_t>(next - '0'), ++i;
    } else if (c == 'T') {
      // A tempo of 0 would make every wait endless: T0 leaves the tempo as it is.
      if (ReadNumber(s, i, n) && n > 0) st.tempo = static_cast<int16_t>(n);
    } else if (c == 'L') {
      // L0 is kept: a note of length 0 gets no wait, so the next one starts with it, as in a
      // chord.
      if (ReadNumber(s, i, n)) st.length = static_cast<int16_t>(n);
    } else if (c == 'V') {
      // Volume marks are taken but leave the sound as it is: notes play at 127.
      if (next == 'F' || next == 'O' || next == 'I' || next == 'P') ++i;
    } else if (c == 'M') {
      // The mark is consumed together with M; left in place, the D of MD would be read as a note.
      if (next == 'N' || next == 'S' || next == 'L' || next == 'D') st.articulation = next, ++i;
    }
  }
  return notes;
}

// At tempo 120 a quarter (4) lasts 60 / 120 * 4 / 4 * 1000 = 500 ms. Neither argument may be 0;
// both players check first.
double PlayNoteDuration(int16_t tempo, int16_t length) {
  return 60.0 / tempo * 4.0 / length * 1000.0;
}

void MusicPlayer::Wait(double ms) { wait_(static_cast<int>(std::floor(ms + 0.5))); }

void MusicPlayer::PlayNoteOn(int32_t note) {
  // A note past the 16-bit range is no MIDI note either; the message layer drops it.
  const int16_t n = static_cast<int16_t>(std::clamp<int32_t>(note, -32768, 32767));
  SendNoteOnAndRecord(midi_, 1, n, 127);
  midi_.MidiEventLog += "1" + DecimalText(note) + DecimalText(127) + "\r\n";
}

void MusicPlayer::Reset() { midi_.MidiOutReset(); }

void MusicPlayer::PlayString(const std::string& text) {
  ++playing_;
  // Counts down on every way out, exceptions included. It is a count, not a flag, because a PLAY
  // can start inside another.
  struct Done {
    int& n;
    ~Done() { --n; }
  } done{playing_};
  // The whole string is read before its first note sounds: each note carries its own length and
  // articulation, but the last T sets the tempo for all of them.
  const std::vector<PlayNote> notes = ReadPlayString(text, settings);
  for (size_t k = 0; k < notes.size(); ++k) {
    const PlayNote& e = notes[k];
    if (e.note != -1) PlayNoteOn(e.note);
    // The tempo is read now: a PLAY run meanwhile may have changed it.
    if (k + 1 < notes.size() && e.length > 0 && settings.tempo > 0) {
      const double d = PlayNoteDuration(settings.tempo, e.length);
      switch (e.articulation) {
        // For a 500 ms note the waits are 437.5 and 62.5, rounded to 438 and 63. The last note of
        // a string gets neither these waits nor a reset.
        case 'N':
          Wait(d * 0.875);
          midi_.MidiOutReset();
          Wait(d * 0.125);
          break;
        case 'L':
          Wait(d);
          midi_.MidiOutReset();
          Wait(1);
          break;
        case 'S':
          Wait(d * 0.5);
          midi_.MidiOutReset();
          Wait(d * 0.5);
          break;
        default:
          Wait(d);
          break;
      }
    }
    runPending_();
  }
  Wait(1);
}

bool PlayQueue::Add(const std::string& channel, std::vector<PlayNote> notes, int64_t nowMs) {
  const size_t mine = static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.channel == channel; }));
  if (mine >= kStringsPerChannel || notes_ + notes.size() > kNotesWaiting) return false;
  notes_ += notes.size();
  Entry e;
  e.channel = channel;
  e.notes = std::move(notes);
  e.dueMs = entries_.empty() ? static_cast<double>(nowMs) : 0;  // a later one starts when due
  entries_.push_back(std::move(e));
  return true;
}

// Due times grow from the previous due time, not from the clock, so a late Step does not stretch
// the music. In phase 0 a note must remain at e.next; Step checks that.
void PlayQueue::StepEntry(Entry& e, MusicPlayer& player) {
  if (e.phase == 1) {
    player.Reset();
    e.phase = 0;
    e.dueMs += std::floor(e.secondWait + 0.5);
    return;
  }
  const PlayNote& n = e.notes[e.next++];
  if (n.note != -1) player.PlayNoteOn(n.note);
  // The tempo is read now, as PlayString reads it when the note plays.
  const int16_t tempo = player.settings.tempo;
  auto rounded = [](double ms) { return std::floor(ms + 0.5); };
  if (e.next == e.notes.size()) {
    e.dueMs += 1;  // PlayString's closing wait
  } else if (n.length > 0 && tempo > 0) {
    const double d = PlayNoteDuration(tempo, n.length);
    switch (n.articulation) {
      case 'N': e.dueMs += rounded(d * 0.875), e.secondWait = d * 0.125, e.phase = 1; break;
      case 'L': e.dueMs += rounded(d), e.secondWait = 1, e.phase = 1; break;
      case 'S': e.dueMs += rounded(d * 0.5), e.secondWait = d * 0.5, e.phase = 1; break;
      default: e.dueMs += rounded(d); break;
    }
  }
}

int PlayQueue::Step(int64_t nowMs, MusicPlayer& player, const Around& around) {
  constexpr int kNotesPerStep = 64;
  const double now = static_cast<double>(nowMs);
  int budget = kNotesPerStep;
  while (!entries_.empty()) {
    Entry& e = entries_.front();
    if (e.dueMs > now) return static_cast<int>(std::ceil(e.dueMs - now));
    if (e.phase == 0 && e.next >= e.notes.size()) {  // played, and its closing wait is over
      notes_ -= e.notes.size();
      const double end = e.dueMs;
      entries_.erase(entries_.begin());
      // The next string cannot start before this one's closing wait ends.
      if (!entries_.empty()) entries_.front().dueMs = std::max(end, entries_.front().dueMs);
      continue;
    }
    // After 64 steps, resets included, 0 tells the caller that more is due already.
    if (budget-- <= 0) return 0;
    around(e.channel, e.said, [&] { StepEntry(e, player); });
  }
  return -1;
}

}  // namespace vor
