// EXTERNALVORLASH: the console and interpreter without serial lines, run beside a host
// in the same data folder. It reaches the host only through the exchange folder: its
// TOVORBBS statement writes the host's command file "\EVORLASH\OUTCOM.TXT", which the
// host's heartbeat runs on the channel "EVORLASH" and answers into INTXT.TXT.
#pragma once

#include <string>

#include "build_profile.h"

namespace vor {

struct Host;

// The runner's profile without its windows (RunnerAppProfile adds them).
BuildProfile ExternalRunnerProfile();
// The host's statements, less the serial-line and tool-window ones, plus TOVORBBS.
const StatementTable& ExternalStatements();
void ExternalStartUp(Host& host);
// The bridge timer's tick: takes "\EVORLASH\incom.txt" only while the ramdisk switch is
// on, which nothing in the runner turns on.
void ExternalFeedTick(Host& host);
// Hands text to the host: "\EVORLASH\OUTCOM.TXT" becomes the text, CR and CR LF. A
// text of blanks writes nothing. Empty on success, else why it was not written.
std::string WriteHostCommand(Host& host, const std::string& text);

}  // namespace vor
