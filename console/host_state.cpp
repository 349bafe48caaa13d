#include "host_state.h"

namespace vor {

HostState::HostState() : TimerPrograms(kTimerSlots) {}

}  // namespace vor
