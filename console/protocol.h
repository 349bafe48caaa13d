// The "BBS@" line protocol between a host and a caller, and the routines of a call.
#pragma once

#include <string>

namespace vor {

struct Host;

// Puts text and CR into the output of the line that name names ("0"; "1", "PROMPT",
// "VBTERM"; "n" or "NODEn" for 2..24). Any other name sends nothing.
void QueueNodeOutput(Host& host, const std::string& lineName, const std::string& text);
// The line index a channel or line name addresses, or -1.
int LineIndexOfName(const std::string& lineName);

}  // namespace vor
