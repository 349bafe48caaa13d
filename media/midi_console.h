// The MIDI window's routines that are not about drawing: its 25 ms tick (the pending
// note of the MIDI statement, the note log) and the instrument file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vor {

struct HostState;
class DataFolder;
class MidiOut;

// One tick: plays the pending note (win.midiNoteLabel) on channel 0 and sets it back
// to "0"; moves MidiEventLog into the log box text; keeps the box to its last lines.
void MidiWindowTick(HostState& state, MidiOut& midi, std::string& logBox);
// True when a tick would do none of that: no note pending, no logged event waiting, the
// box within its lines.
bool MidiWindowTickIdle(const HostState& state, const MidiOut& midi, const std::string& logBox);

// The instrument names of "\genmidi.txt", one a line, line n naming program n;
// nullopt when the file cannot be read.
std::optional<std::vector<std::string>> LoadInstrumentNames(const DataFolder& data);

}  // namespace vor
