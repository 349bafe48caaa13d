// The SYS statement of VorlashBBS: scene controls, the media player remote, the
// graphics target, the function-key macros, the greeting, the speaking characters
// and the drawing preview's spin.
#pragma once

#include <set>
#include <string>

namespace vor {
struct Host;
}

namespace vor::host21 {

// Sub-command word, number word, rest after SYS and rest after the sub-command. The
// word is compared without regard to case; a word in no row does nothing. False (a
// failure of the statement, with its cause in why when given) when the number word is
// beyond 16 bits or a file cannot be written.
bool RunSysCommand(Host& host, const std::string& subCommand, const std::string& numberWord,
                   const std::string& restAfterSys, const std::string& restAfterWord,
                   std::string* why = nullptr);

// Sub-command words a serial line may not run (the profile's refusals): those that write
// files, change what the operator later runs or sees, show the operator's windows or
// drive the media player.
std::set<std::string, std::less<>> SysWordsRefusedFromCaller();

}  // namespace vor::host21
