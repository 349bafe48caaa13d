// The SYS statement of VorlashBBS: scene controls, the media player remote, the
// graphics target, the function-key macros, the greeting, the speaking characters
// and the drawing preview's spin.
#pragma once

#include <string>

namespace vor {
struct Host;
}

namespace vor::host21 {

// Sub-command word, number word, rest after SYS and rest after the sub-command. The
// word is compared without regard to case; a word in no row does nothing. False (a
// failure of the statement, with its cause in why when given) when the number word is
// beyond 16 bits or a file cannot be written. fromCaller: the statement came in over a serial line, where the words that
// write files, change what the operator later runs or sees, or drive the media player
// are refused.
bool RunSysCommand(Host& host, const std::string& subCommand, const std::string& numberWord,
                   const std::string& restAfterSys, const std::string& restAfterWord,
                   bool fromCaller, std::string* why = nullptr);

// Sub-command words refused on serial-line channels.
bool SysWordRefusedFromCaller(const std::string& upperWord);

}  // namespace vor::host21
