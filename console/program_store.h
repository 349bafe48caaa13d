// The stored program, its files and the timer programs.
#pragma once

#include <string>

namespace vor {

struct Host;

// Stores text as program line n (0..800) and raises LastProgramLine; false when n is
// outside the table (a failure of the statement).
bool StoreProgramLine(Host& host, int n, const std::string& text, bool fromCaller);
void StartProgramRun(Host& host);
bool SaveProgramFile(Host& host, const std::string& name);
bool LoadProgramFile(Host& host, const std::string& name);

}  // namespace vor
