// The data folder: every file the system touches lies under it. Paths are written
// the old way ("\qbasic\incom.txt"); Resolve() maps them onto the real tree, matching
// each component to an existing entry without regard to case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vor {

class DataFolder {
 public:
  explicit DataFolder(std::filesystem::path root);

  const std::filesystem::path& Root() const { return root_; }

  // Maps a backslash path onto the data folder. Components that exist under another
  // letter case take the existing name; a missing component keeps the name as given.
  std::filesystem::path Resolve(std::string_view path) const;
  // Same, relative to a folder that is itself already a real path.
  static std::filesystem::path ResolveUnder(const std::filesystem::path& base, std::string_view path);

  // Whole-file helpers: read bytes, write bytes (replacing). Failures return nullopt/false.
  std::optional<std::string> ReadAll(std::string_view path) const;
  bool WriteAll(std::string_view path, std::string_view bytes) const;

  static std::optional<std::string> ReadFileBytes(const std::filesystem::path& p);
  static bool WriteFileBytes(const std::filesystem::path& p, std::string_view bytes);

 private:
  // Folder listings used for case-blind matching, kept while the folder is unchanged:
  // the heartbeat looks for its mailbox every few milliseconds.
  struct Listing {
    int64_t mtimeNs = -1;
    std::vector<std::string> names;
  };
  static std::filesystem::path ResolveImpl(const std::filesystem::path& base, std::string_view path,
                                           std::unordered_map<std::string, Listing>* cache);

  std::filesystem::path root_;
  mutable std::unordered_map<std::string, Listing> listings_;
};

// A file name taken from a protocol line: trailing blanks go, and a name that could leave
// its folder or that holds control characters counts as missing (nullopt).
std::optional<std::string> ConfineReceivedName(std::string_view name);

}  // namespace vor
