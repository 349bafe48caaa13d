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

// Whether a file may be reached through a symbolic link. The files shared with programs
// outside the host (command, reply and bridge files) are opened only as themselves:
// a link planted in their folder must not turn a write into one somewhere else.
enum class Links { Follow, Refuse };

// A whole-file read of a regular file only: a FIFO or device is never opened in a way
// that could block, and a file larger than limit is not read.
struct FileRead {
  enum class Status { Read, Missing, NotRegular, TooLarge, Failed } status = Status::Missing;
  std::string bytes;
  size_t size = 0;  // the file's size, also when it was too large to read
};
FileRead ReadRegularFile(const std::filesystem::path& p, Links links = Links::Follow,
                         size_t limit = static_cast<size_t>(-1));
// Replaces a regular file's bytes (creating it when missing). Never blocks on a FIFO or
// device, and writes nothing into anything but a regular file.
bool WriteRegularFile(const std::filesystem::path& p, std::string_view bytes,
                      Links links = Links::Follow);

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
  std::optional<std::string> ReadAll(std::string_view path, Links links = Links::Follow) const;
  bool WriteAll(std::string_view path, std::string_view bytes, Links links = Links::Follow) const;

  static std::optional<std::string> ReadFileBytes(const std::filesystem::path& p,
                                                  Links links = Links::Follow);
  static bool WriteFileBytes(const std::filesystem::path& p, std::string_view bytes,
                             Links links = Links::Follow);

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
