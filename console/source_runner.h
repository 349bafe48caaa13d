// The source editor's runner: its text runs one line per tick on the channel "PROMPT"
// while the console's status word is "RUN", through the console's typed line.
#pragma once

#include <string>

namespace vor {

struct Host;
struct HostState;

// The text a fresh source editor holds.
extern const char* const kInitialSourceText;

// One tick of the source editor's timer over its text. position is the 1-based
// character position of the next line to run (0 is taken as 1). It is wider than the
// editor's old 16-bit counter, so texts past 32,767 characters run to their end.
void SourceRunTick(Host& host, const std::string& text, long& position);
// True when the tick would run nothing: the status word is not "RUN".
bool SourceRunTickIdle(const HostState& state, long position);

// CR LF text as an edit box shows it, and an edit box's text back as CR LF text.
std::string EditBoxText(const std::string& text);
std::string TextFromEditBox(const std::string& boxText);

}  // namespace vor
