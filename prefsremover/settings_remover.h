// prefsremover: removes Tessaview's stored settings after asking the user.
#pragma once

#include "dialogs.h"
#include "user_settings.h"

namespace vor {

// Asks, deletes the settings key on Yes and confirms. Returns the exit code (always 0).
int RemoveTessaviewSettings(Dialogs& dialogs, const UserSettingsStore& store);

}  // namespace vor
