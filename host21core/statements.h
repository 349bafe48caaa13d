// VorlashBBS's statement set: the 24-line host's statements with this build's added
// and changed ones, and the words a serial line may not run here.
#pragma once

#include <set>
#include <string>

#include "dispatcher.h"

namespace vor::host21 {

const StatementTable& Statements();
// The 24-line host's refusals and this build's own: the port toggles and the
// force-login, and the higher SENDNODE lines.
std::set<std::string, std::less<>> Refusals();

}  // namespace vor::host21
