// Command-file mailboxes shared with programs outside the host: a cheap watch for a
// file that is polled every few milliseconds, and taking a command file so that a
// command written while the host takes it is never lost.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vor {

class DataFolder;

// Watches one file of the data folder with a single stat a call while nothing changes.
// While the file is missing it watches the nearest folder on its way that exists, so a
// file (or folder) created under any letter case is still seen.
class MailboxProbe {
 public:
  // True when the file may have changed since the last call that answered true (the
  // first call always answers true).
  bool Changed(const DataFolder& data, std::string_view path);
  // Makes the next call answer true again (a command that could not be taken).
  void Forget() { primed_ = false; }

 private:
  struct Key {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    mode_t mode = 0;
    int64_t mtimeNs = 0, ctimeNs = 0;
    bool operator==(const Key&) const = default;
  };
  static Key KeyOf(const std::filesystem::path& p);

  bool primed_ = false;
  std::filesystem::path watched_;
  Key key_;
  int64_t lookedAtNs_ = 0;  // wall clock when key_ was taken
};

// Tells without a system call per look whether anything may have changed in one folder
// of the data folder: inotify watches the folder, and the data folder for the folder's
// coming and going (created later, renamed, under any letter case). A file replaced by
// rename, written, truncated or chmod-ed all count. Without inotify every look answers
// yes, and the caller falls back to looking at the file itself.
class FolderWatch {
 public:
  FolderWatch() = default;
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;
  ~FolderWatch();

  // Starts watching; returns the descriptor that becomes readable on a change, or -1
  // when no watch could be set.
  int Start(const DataFolder& data, std::string_view folder);
  bool Active() const { return fd_ >= 0; }
  // Reads the waiting events; called when the descriptor is readable.
  void Drain();
  // True once after a change (the first look included); always true when not active.
  bool TakeChanged();
  // Whether TakeChanged would find a change, without taking it.
  bool Changed() const { return changed_ || fd_ < 0; }

 private:
  void Arm();

  const DataFolder* data_ = nullptr;
  std::string folder_;
  int fd_ = -1, rootWatch_ = -1, folderWatch_ = -1;
  bool changed_ = true;
};

// Why the file, or the folder it lies in, may be written by users other than its owner;
// empty when neither can.
std::string OpenToOtherWriters(const std::filesystem::path& file);

// Command files larger than this are not run: joining and running such a file would
// stall every line for seconds.
inline constexpr size_t kCommandFileLimit = 256 * 1024;

struct TakenFile {
  enum class Status { Missing, Failed, Taken } status = Status::Missing;
  std::string bytes;  // what was taken
  std::string error;  // why it failed
};

// Takes a command file: it is moved aside and read, and blank is put in its place unless
// the writer has already put a new file there (that one then waits for the next take).
// Only a regular file no larger than kCommandFileLimit is taken, never through a link;
// anything else is put back as it was.
TakenFile TakeCommandFile(const std::filesystem::path& file, std::string_view blank);

// Writes a command file for another program to take: the reader sees the old file or
// the new one whole (a temporary file in the same folder, then a rename). The file gets
// mode, and folders made on the way folderMode, whatever the umask: a taker refuses a
// command file that group or others may write. Empty on success, else why not.
std::string WriteCommandFile(const std::filesystem::path& file, std::string_view bytes,
                             mode_t mode = 0644, mode_t folderMode = 0755);

}  // namespace vor
