/*
 * Gives a default profile the 24-line host's tables and routines.
 */
#include "build_profile.h"

#include "bridges.h"
#include "startup.h"

namespace vor {

// Borrows the statement table by pointer; the refusal set is each profile's own.
BuildProfile::BuildProfile()
    : statements(&StandardStatements()),
      refusedFromCaller(StandardRefusals()),
      isSerialChannel(IsSerialChannel),
      startUp(StartUp),
      shutDown(ShutdownAllNodes),
      bridgeFeed(QbasicFeedTick) {}

}  // namespace vor
