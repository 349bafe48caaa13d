// VorlashBBS's routines of a call, start-up and shut-down, and its two text readers.
// They reuse the 24-line host's routines with this build's numbering: 21 serial lines,
// each reached by its number or its channel name.
#pragma once

#include <string>

namespace vor {
struct Host;
}

namespace vor::host21 {

constexpr int kLines = 21;

// The line 0..21 a name addresses, compared upper-cased: "0"; "1", "PROMPT", "VBTERM";
// n or "NODE" n for 2..21. -1 for any other name.
int LineOfName(const std::string& name);
// Queues text and CR for the named line by the shared rule (what waits is kept and the
// new text queues behind it). Any other name queues nothing.
void QueueNodeOutput(Host& host, const std::string& name, const std::string& text);

// One line of "\PORTSETUP.INI": its first word (no blanks skipped) names the line
// ("VBTERM" or "NODE1" line 1; "NODE" n or n lines 2..21), its second the com port.
void ApplyNodeComPortLine(Host& host, const std::string& line);
void StartUp(Host& host);
// Tells lines 1 and 2 the host goes away, saves the debug text, closes the MIDI output,
// shows the closing note and ends the program.
void ShutdownAllNodes(Host& host);

// One blank-delimited word from a 1-based position: a quoted word as the tokenizer
// reads it; otherwise ":" and CR stay in the word and "=", ",", "(", ")" and quotes
// are left out of it without ending it.
void NextWord(const std::string& text, std::string& word, int& position);
// The whole file with its lines joined; empty, with a console note, when it cannot be
// read or holds nothing.
void ReadTextFile(Host& host, const std::string& path, std::string& text);

}  // namespace vor::host21
