#include "midi_console.h"

#include <algorithm>

#include "datafolder.h"
#include "host_state.h"
#include "midi_out.h"
#include "tokens.h"

namespace vor {

void MidiWindowTick(HostState& st, MidiOut& midi, std::string& logBox) {
  std::optional<int> note = LeadingInt16(st.win.midiNoteLabel);
  if (note && *note != 0) {
    SendNoteOnAndRecord(midi, 0, static_cast<int16_t>(*note), 127);
    st.win.midiNoteLabel = "0";
  }
  if (!midi.MidiEventLog.empty()) {
    logBox += midi.MidiEventLog;
    midi.MidiEventLog.clear();
  }
  if (std::count(logBox.begin(), logBox.end(), '\r') >= 9) {
    const size_t first = logBox.find('\r');
    const size_t second = logBox.find('\r', first + 1);
    logBox.erase(0, second);
  }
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
