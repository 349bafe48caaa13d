// The common part of a program's main(): "--data DIR" names the data folder (default:
// VORLASH_DATA, else the program's folder if it holds a board); "--exec TEXT"
// (repeatable) runs each TEXT in turn on the channel "PROMPT" once start-up is done and
// prints its reply on standard output (a text that fails is said on standard error, and
// the program then ends with status 1); "--open N" opens terminal (or line) N's port and
// "--login" chooses the main terminal's Force Login, as an operator would; "--help"
// prints the usage, and an option it does not know prints it as an error (status 2).
// The command line and the data folder are read first, the display looked for after
// (RunOnDisplay). The program runs until it ends itself (BYE, closing its console), which
// quits the event loop; "--exec BYE" last ends it that way. A missing sound device or
// MIDI output is one line on standard error.
#pragma once

#include "build_profile.h"

namespace vor {

int RunProgram(int argc, char** argv, BuildProfile profile);

}  // namespace vor
