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
// How an open for writing went. Anything but Ok wrote nothing.
enum class WriteStatus { Ok, NoFolder, Link, NotRegular, Exists, Failed };
// Why a file was not written, as the console says it ("it is a link"); empty for Ok.
std::string WriteRefusal(WriteStatus status);

// A file open for writing that is only ever a regular file of its own: with Links::Refuse
// a link in its place is refused, never followed, so nothing planted there turns the
// write into one elsewhere; a FIFO or device is never blocked on nor written. It stays
// open from one write to the next (a download's lines reach the disk as they arrive).
class OutputFile {
 public:
  enum class Mode {
    Replace,    // made when missing, emptied when there
    CreateNew,  // made only when nothing (not even a link) has the name
  };
  OutputFile() = default;
  OutputFile(OutputFile&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Close(); }

  WriteStatus Open(const std::filesystem::path& p, Links links, Mode mode = Mode::Replace);
  bool IsOpen() const { return fd_ >= 0; }
  bool Write(std::string_view bytes);
  bool Close();  // false when the last writes did not reach the file

 private:
  int fd_ = -1;
};

// Replaces a regular file's bytes (creating it when missing) through OutputFile.
WriteStatus WriteFileAs(const std::filesystem::path& p, std::string_view bytes, Links links,
                        OutputFile::Mode mode = OutputFile::Mode::Replace);
// The same, answering only whether the bytes were written.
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
