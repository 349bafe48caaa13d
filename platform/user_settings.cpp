/*
 * Turns a settings key into a .conf file and a folder under one root, and deletes both. DeleteKey
 * refuses an empty root or key path, then removes the file, then the folder tree. The store's only
 * state is its root, fixed at construction.
 */
#include "user_settings.h"

#include <cstdlib>
#include <vector>

namespace vor {

namespace {

std::filesystem::path DefaultRoot() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return xdg;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".config";
  return {};
}

// "Software\Maker\Program" -> "Maker/Program". The leading "Software" is where
// every program keeps its settings; no component may climb out of the root.
std::filesystem::path KeyPath(const std::string& key) {
  std::vector<std::string> parts;
  std::string part;
  // The added backslash ends the last part, which would otherwise never be pushed.
  for (char c : key + "\\") {
    if (c == '\\' || c == '/') {
      if (!part.empty() && part != "." && part != "..") parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!parts.empty() && (parts.front() == "Software" || parts.front() == "SOFTWARE"))
    parts.erase(parts.begin());
  std::filesystem::path p;
  for (const auto& s : parts) p /= s;
  return p;
}

}  // namespace

UserSettingsStore::UserSettingsStore(std::filesystem::path root)
    : root_(root.empty() ? DefaultRoot() : std::move(root)) {}

std::filesystem::path UserSettingsStore::KeyFolder(const std::string& key) const {
  return root_ / KeyPath(key);
}

std::filesystem::path UserSettingsStore::KeyFile(const std::string& key) const {
  auto folder = KeyFolder(key);
  // Appended to the whole name, since replace_extension would turn "App 1.2" into "App 1.conf".
  return folder.parent_path() / (folder.filename().string() + ".conf");
}

KeyDeletionResult UserSettingsStore::DeleteKey(const std::string& key) const {
  KeyDeletionResult result;
  // "Software" or ".." alone yields an empty path; KeyFolder would then be the root itself, and
  // remove_all would take every program's settings.
  if (root_.empty() || KeyPath(key).empty()) {
    result.outcome = KeyDeletion::Failed;
    result.error = "no settings folder";
    return result;
  }
  bool any = false;
  std::error_code ec;
  auto file = KeyFile(key);
  // symlink_status looks at a link itself, so a dangling one still counts as present.
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
    any = true;
    // False without an error means the file vanished meanwhile, which is no failure.
    if (!std::filesystem::remove(file, ec) && ec) {
      result.outcome = KeyDeletion::Failed;
      result.error = ec.message();
      return result;
    }
  }
  auto folder = KeyFolder(key);
  if (std::filesystem::exists(std::filesystem::symlink_status(folder, ec))) {
    any = true;
    std::filesystem::remove_all(folder, ec);
    if (ec) {
      result.outcome = KeyDeletion::Failed;
      result.error = ec.message();
      return result;
    }
  }
  result.outcome = any ? KeyDeletion::Deleted : KeyDeletion::Absent;
  return result;
}

}  // namespace vor
