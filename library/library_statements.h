// The library's statement set: the host's, less the statements of windows the library
// has not got and of the "BBS@" protocol.
#pragma once

#include "dispatcher.h"

namespace vor {

const StatementTable& LibraryStatements();

// The library's whole shut-down: the MIDI output is closed and nothing else, so a
// command text never ends the client's process.
void CloseMidiOutput(Host& host);

}  // namespace vor
