// The current user's stored program settings. A settings key such as
// "Software\Maker\Program" lives, as Qt's settings do on Linux, under the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config): "Maker/Program.conf" and,
// for keys below it, the folder "Maker/Program".
#pragma once

#include <filesystem>
#include <string>

namespace vor {

enum class KeyDeletion { Deleted, Absent, Failed };

struct KeyDeletionResult {
  KeyDeletion outcome = KeyDeletion::Absent;
  std::string error;  // why it failed
};

class UserSettingsStore {
 public:
  // root: the configuration folder; empty: the user's own.
  explicit UserSettingsStore(std::filesystem::path root = {});

  const std::filesystem::path& root() const { return root_; }
  // Where a key's values are kept (the .conf file) and its sub-keys (the folder).
  std::filesystem::path KeyFile(const std::string& key) const;
  std::filesystem::path KeyFolder(const std::string& key) const;
  // Deletes the key with everything below it.
  KeyDeletionResult DeleteKey(const std::string& key) const;

 private:
  std::filesystem::path root_;
};

}  // namespace vor
