// The profile that makes the shared console and interpreter VorlashBBS.
#pragma once

#include "build_profile.h"

namespace vor::host21 {

BuildProfile Profile();

// The help file F1 opens, in the data folder.
inline constexpr const char* kHelpFile = "vorlashbbshelp.hlp";

// The console window's load: start-up, the greeting for the agent character, the
// digest self-test and the help note.
void ConsoleLoad(Host& host);
// The console's bridge timer: the QBasic bridge of the data folder's "qbasic" folder,
// then the agent character speaks what waits for it.
void BridgeTick(Host& host);

}  // namespace vor::host21
