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
  if (std::count(logBox.begin(), logBox.end(), '\r') >= kLogBoxLines) {
    const size_t first = logBox.find('\r');
    const size_t second = logBox.find('\r', first + 1);
    logBox.erase(0, second);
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
