#include "mailbox.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "datafolder.h"
#include "inotify_events.h"

namespace vor {

namespace fs = std::filesystem;

namespace {

// File times come from a coarse clock: a change made within this span of our look may
// carry the same time as the state we saw, so such a file is looked at again.
constexpr int64_t kTimeGrainNs = 100'000'000;

int64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

std::string ErrorText(int err) { return std::strerror(err); }

bool PutBlank(const fs::path& file, const std::string& dir, const std::string& name,
              std::string_view blank, mode_t mode) {
  std::string tmp = dir + "/." + name + ".blank.XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = ::write(fd, blank.data(), blank.size()) == static_cast<ssize_t>(blank.size());
  ::fchmod(fd, mode);
  ::close(fd);
  if (ok && ::link(tmp.c_str(), file.c_str()) != 0 && errno != EEXIST) {
    // A folder without hard links: create the file only if nobody has written one since.
    int out = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, mode);
    if (out >= 0) {
      ok = ::write(out, blank.data(), blank.size()) == static_cast<ssize_t>(blank.size());
      ::close(out);
    } else if (errno != EEXIST) {
      ok = false;
    }
  }
  ::unlink(tmp.c_str());
  return ok;
}

}  // namespace

MailboxProbe::Key MailboxProbe::KeyOf(const fs::path& p) {
  Key k;
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return k;
  k.exists = true;
  k.dev = st.st_dev;
  k.ino = st.st_ino;
  k.size = st.st_size;
  k.mode = st.st_mode;
  k.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  k.ctimeNs = int64_t(st.st_ctim.tv_sec) * 1'000'000'000 + st.st_ctim.tv_nsec;
  return k;
}

bool MailboxProbe::Changed(const DataFolder& data, std::string_view path) {
  if (primed_) {
    const bool settled = std::max(key_.mtimeNs, key_.ctimeNs) + kTimeGrainNs <= lookedAtNs_;
    if (settled && KeyOf(watched_) == key_) return false;
  }
  fs::path watched = data.Resolve(path);
  Key key = KeyOf(watched);
  while (!key.exists && watched != data.Root() && watched.has_parent_path() &&
         watched.parent_path() != watched) {
    watched = watched.parent_path();
    key = KeyOf(watched);
  }
  watched_ = std::move(watched);
  key_ = key;
  lookedAtNs_ = NowNs();
  primed_ = true;
  return true;
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) ::close(fd_);
}

int FolderWatch::Start(const DataFolder& data, std::string_view folder) {
  data_ = &data;
  folder_ = std::string(folder);
  if (fd_ < 0) fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return -1;
  Arm();
  if (rootWatch_ < 0) {
    ::close(fd_);
    fd_ = -1;
  }
  changed_ = true;
  return fd_;
}

void FolderWatch::Arm() {
  constexpr uint32_t kEntries = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  // Adding a watch again to the same folder keeps its number, so re-arming makes no
  // events of its own.
  rootWatch_ = ::inotify_add_watch(fd_, data_->Root().c_str(), kEntries | IN_ONLYDIR);
  // The folder as it is spelt on disk now; a link to a folder is followed as Resolve does.
  const fs::path folder = data_->Resolve(folder_);
  const int w = ::inotify_add_watch(
      fd_, folder.c_str(),
      kEntries | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
  if (folderWatch_ >= 0 && folderWatch_ != w && folderWatch_ != rootWatch_)
    ::inotify_rm_watch(fd_, folderWatch_);  // a folder moved away is no longer ours
  folderWatch_ = w;
}

void FolderWatch::Drain() {
  if (fd_ < 0) return;
  bool rearm = false;
  const bool any = ReadInotifyEvents(fd_, [&](const inotify_event& e) {
    // The data folder's entries changed (the folder may have come or gone), the folder
    // itself went, or events were lost: watch anew.
    if (e.wd == rootWatch_ || (e.mask & IN_Q_OVERFLOW) ||
        (e.wd == folderWatch_ && (e.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF))))
      rearm = true;
  });
  if (any) changed_ = true;
  if (rearm) Arm();
}

bool FolderWatch::TakeChanged() {
  if (fd_ < 0) return true;
  const bool c = changed_;
  changed_ = false;
  return c;
}

std::string OpenToOtherWriters(const fs::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)))
    return "the file can be written by other users";
  fs::path dir = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (::stat(dir.c_str(), &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)))
    return "its folder can be written by other users";
  return {};
}

TakenFile TakeCommandFile(const fs::path& file, std::string_view blank) {
  TakenFile r;
  const std::string dir = file.has_parent_path() ? file.parent_path().string() : ".";
  const std::string name = file.filename().string();
  // Moving the file aside is atomic: a writer that comes after it makes a new file,
  // which stays for the next take instead of being blanked unread.
  std::string aside = dir + "/." + name + ".taking.XXXXXX";
  int fd = ::mkstemp(aside.data());
  if (fd < 0) {
    r.status = TakenFile::Status::Failed;
    r.error = ErrorText(errno);
    return r;
  }
  ::close(fd);
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    int err = errno;
    ::unlink(aside.c_str());
    r.status = err == ENOENT ? TakenFile::Status::Missing : TakenFile::Status::Failed;
    r.error = ErrorText(err);
    return r;
  }
  struct stat st {};
  mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
  if (::stat(aside.c_str(), &st) == 0) mode = st.st_mode & 0777 & ~(S_IWGRP | S_IWOTH);
  FileRead read = ReadRegularFile(aside, Links::Refuse, kCommandFileLimit);
  if (read.status != FileRead::Status::Read) {
    // Put it back as it was unless a new one has come meanwhile.
    if (::link(aside.c_str(), file.c_str()) != 0) {}
    ::unlink(aside.c_str());
    r.status = TakenFile::Status::Failed;
    r.error = read.status == FileRead::Status::NotRegular ? "it is not a regular file"
              : read.status == FileRead::Status::TooLarge ? "it is larger than the limit"
                                                          : "the file could not be read";
    return r;
  }
  PutBlank(file, dir, name, blank, mode);
  ::unlink(aside.c_str());
  r.status = TakenFile::Status::Taken;
  r.bytes = std::move(read.bytes);
  return r;
}

}  // namespace vor

namespace vor {

std::string WriteCommandFile(const fs::path& file, std::string_view bytes, mode_t mode,
                             mode_t folderMode) {
  const fs::path dir = file.parent_path();
  // Folders made here get folderMode whatever the umask; folders already there keep theirs.
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), folderMode) != 0 && errno != EEXIST)
      return "cannot make folder " + it->string() + ": " + ErrorText(errno);
    ::chmod(it->c_str(), folderMode);
  }
  std::string tmp = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return "cannot write in " + dir.string() + ": " + ErrorText(errno);
  std::string error;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = "cannot write " + tmp + ": " + ErrorText(errno);
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (error.empty() && ::fchmod(fd, mode) != 0) error = "cannot set the mode of " + tmp;
  if (::close(fd) != 0 && error.empty()) error = "cannot write " + tmp + ": " + ErrorText(errno);
  if (error.empty() && ::rename(tmp.c_str(), file.c_str()) != 0)
    error = "cannot replace " + file.string() + ": " + ErrorText(errno);
  if (!error.empty()) ::unlink(tmp.c_str());
  return error;
}

}  // namespace vor
