// VorlashBBS as a program: the shared windows with this build's values (its 21 settings
// dialogs as views of the port pool, its node list, the console's menus and help) and
// its own windows, registered by RegisterLineHostWindows.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "build_profile.h"

namespace vor {

struct Host;
class HostWindows;
struct LineHostDevices;

namespace host21 {

// The caption of line n's settings dialog (1..21); empty for any other n.
std::string NodeDialogCaption(int line);

// The 21 settings dialogs on the pool's ports 1..21, the node list, the chat and caller
// windows, the hooks the statements press (Open, a line's com port), line 1's serial
// events, and the console's menus and F1 help.
void RegisterLineHostNodeWindows(Host& host, HostWindows& windows);

// Every window of the program: the console's tool windows, the node windows above,
// then RegisterLineHostWindows.
void RegisterLineHostProgramWindows(Host& host, HostWindows& windows, LineHostDevices& devices);

// "Answer": "ATD<CR>" into the AT box of dialogs 2..21, loading them hidden.
void SetBbsToAnswer(HostWindows& windows);

// The program's profile with its windows. makeDevices builds the speech and media
// devices once the host exists (default: the real ones); the profile keeps them.
BuildProfile AppProfile(
    std::function<std::unique_ptr<LineHostDevices>(Host&)> makeDevices = nullptr);

}  // namespace host21
}  // namespace vor
