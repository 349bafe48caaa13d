// The library build of the shared console and interpreter.
#pragma once

#include "build_profile.h"

namespace vor {

BuildProfile LibraryProfile();

// The library's start-up, the console window's load: its tool windows, the console
// texts, lines 0 to 7 in BBS mode, the bridge files and the ramdisk list.
void LibraryStartUp(Host& host);

}  // namespace vor
