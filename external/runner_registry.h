// The runner's windows: the console's tool windows, the sound and desk tools, the
// drawing editor, and "egr", the empty "External Graphics Form" that stands where the
// host has its graphics window.
#pragma once

#include "build_profile.h"

namespace vor {

struct Host;
class HostWindows;

void RegisterExternalWindows(Host& host, HostWindows& windows);
// The runner's profile with its windows.
BuildProfile RunnerAppProfile();

}  // namespace vor
