#include "settings_remover.h"

namespace vor {

namespace {
constexpr const char* kCaption = "Uninstall Tessaview";
constexpr const char* kKey = "Software\\Morrowkit\\Tessaview";
}  // namespace

int RemoveTessaviewSettings(Dialogs& dialogs, const UserSettingsStore& store) {
  if (dialogs.Message("This will remove all Tessaview settings from the registry.  Continue?",
                      kCaption, DialogButtons::YesNo, DialogIcon::Question) != DialogAnswer::Yes)
    return 0;
  KeyDeletionResult result = store.DeleteKey(kKey);
  // Settings that are already gone count as removed; a deletion that failed is said so
  // rather than confirmed.
  if (result.outcome == KeyDeletion::Failed) {
    dialogs.Message("Tessaview's settings could not be removed: " + result.error, kCaption,
                    DialogButtons::Ok, DialogIcon::Exclamation);
    return 0;
  }
  dialogs.Message("Tessaview's settings have been removed from the registry.", kCaption,
                  DialogButtons::Ok, DialogIcon::None);
  return 0;
}

}  // namespace vor
