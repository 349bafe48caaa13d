#include "midi_console.h"

#include <algorithm>

#include "datafolder.h"
#include "host_state.h"
#include "midi_out.h"
#include "tokens.h"

namespace vor {

namespace {

// The note a tick plays, if any.
std::optional<int> PendingNote(const HostState& st) {
  std::optional<int> note = LeadingInt16(st.win.midiNoteLabel);
  if (note && *note == 0) return std::nullopt;
  return note;
}

// The log box keeps fewer than this many lines.
constexpr long kLogBoxLines = 9;

}  // namespace

void MidiWindowTick(HostState& st, MidiOut& midi, std::string& logBox) {
  if (std::optional<int> note = PendingNote(st)) {
    SendNoteOnAndRecord(midi, 0, static_cast<int16_t>(*note), 127);
    st.win.midiNoteLabel = "0";
  }
  if (!midi.MidiEventLog.empty()) {
    logBox += midi.MidiEventLog;
    midi.MidiEventLog.clear();
  }
  // Each pass drops the first line and the text of the second. Notes that come faster
  // than a line a tick (a caller's quick PLAY) would grow the box one pass a tick could
  // not keep up with: the passes run until it is short again, which leaves what as many
  // ticks would.
  const long crs = std::count(logBox.begin(), logBox.end(), '\r');
  if (crs >= kLogBoxLines) {
    size_t cut = logBox.find('\r');
    for (long n = crs - kLogBoxLines + 1; n > 0; --n) cut = logBox.find('\r', cut + 1);
    logBox.erase(0, cut);
  }
}

bool MidiWindowTickIdle(const HostState& st, const MidiOut& midi, const std::string& logBox) {
  return !PendingNote(st) && midi.MidiEventLog.empty() &&
         std::count(logBox.begin(), logBox.end(), '\r') < kLogBoxLines;
}

std::optional<std::vector<std::string>> LoadInstrumentNames(const DataFolder& data) {
  std::optional<std::string> bytes = data.ReadAll("\\genmidi.txt");
  if (!bytes) return std::nullopt;
  std::vector<std::string> names;
  std::string line;
  for (char c : *bytes) {
    if (c == '\r') {
      names.push_back(line);
      line.clear();
    } else if (c != '\n') {
      line += c;
    }
  }
  if (!line.empty()) names.push_back(line);
  return names;
}

}  // namespace vor
