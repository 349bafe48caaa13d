/*
 * Maps paths written with either slash and any letter case onto real files, and reads and writes
 * those files whole. ReadAll and WriteAll resolve a path under the data folder first, then use the
 * same routines as callers that already hold a real path. Reading and writing both open first and
 * check the open descriptor with fstat, so the file checked is the file used, and anything but a
 * regular file is refused. Failures come back as a status, which the simpler wrappers reduce to an
 * empty optional or false.
 */
#include "datafolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace vor {

namespace fs = std::filesystem;

namespace {

// Folds ASCII letters only; other bytes, such as those of UTF-8 letters, must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

DataFolder::DataFolder(fs::path root) : root_(std::move(root)) {}

// Walks the path one component at a time. An exact name wins, then the first name in the folder's
// listing that differs only in case, and otherwise the name as written, so a file yet to be made
// still gets a path. With "BBS/Main.txt" on disk, "\bbs\main.txt" finds it. ".." drops the last
// component by text alone.
fs::path DataFolder::ResolveImpl(const fs::path& base, std::string_view path,
                                 std::unordered_map<std::string, Listing>* cache) {
  fs::path cur = base;
  size_t i = 0;
  // The last component leaves i at size + 1, which ends the loop; an empty path makes one pass and
  // returns the base.
  while (i <= path.size()) {
    size_t j = path.find_first_of("\\/", i);
    if (j == std::string_view::npos) j = path.size();
    std::string_view comp = path.substr(i, j - i);
    i = j + 1;
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      cur = cur.parent_path();
      continue;
    }
    fs::path exact = cur / std::string(comp);
    struct stat st {};
    if (::stat(exact.c_str(), &st) == 0) {
      cur = exact;
      continue;
    }
    struct stat dirStat {};
    if (::stat(cur.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) {
      cur = exact;
      continue;
    }
    const int64_t mtime = int64_t(dirStat.st_mtim.tv_sec) * 1000000000 + dirStat.st_mtim.tv_nsec;
    Listing scratch;
    Listing* listing = cache ? &(*cache)[cur.string()] : &scratch;
    // A folder's modification time changes when names are added or removed, so a cached listing is
    // reused only while that time is the same.
    if (listing->mtimeNs != mtime) {
      listing->names.clear();
      std::error_code ec;
      for (fs::directory_iterator it(cur, ec), end; !ec && it != end; it.increment(ec))
        listing->names.push_back(it->path().filename().string());
      listing->mtimeNs = mtime;
    }
    fs::path next = exact;
    for (const std::string& name : listing->names) {
      if (SameIgnoringCase(name, comp)) {
        next = cur / name;
        break;
      }
    }
    cur = next;
  }
  return cur;
}

fs::path DataFolder::ResolveUnder(const fs::path& base, std::string_view path) {
  return ResolveImpl(base, path, nullptr);
}

fs::path DataFolder::Resolve(std::string_view path) const {
  return ResolveImpl(root_, path, &listings_);
}

namespace {

// O_NONBLOCK keeps the open from waiting on a pipe with no partner, and O_NOCTTY keeps a terminal
// from becoming the controlling one. O_NOFOLLOW refuses a link only as the last component; links
// among the folders are still followed.
int OpenFlags(Links links) {
  return O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
}

bool WriteAllBytes(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    // A short write just continues the loop; a write of zero bytes counts as failure, so the loop
    // cannot spin forever.
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

FileRead ReadRegularFile(const fs::path& p, Links links, size_t limit) {
  FileRead r;
  int fd = ::open(p.c_str(), O_RDONLY | OpenFlags(links));
  if (fd < 0) {
    r.status = errno == ENOENT || errno == ENOTDIR ? FileRead::Status::Missing
               : errno == ELOOP || errno == ENXIO  ? FileRead::Status::NotRegular
                                                   : FileRead::Status::Failed;
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    r.status = FileRead::Status::NotRegular;
    return r;
  }
  // This size only allows an early refusal and sizes the buffer. Reading goes on to end of file,
  // since the file may change meanwhile.
  r.size = static_cast<size_t>(st.st_size);
  if (r.size > limit) {
    ::close(fd);
    r.status = FileRead::Status::TooLarge;
    return r;
  }
  r.bytes.reserve(r.size);
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      r.bytes.clear();
      r.status = FileRead::Status::Failed;
      return r;
    }
    if (n == 0) break;
    r.bytes.append(buf, static_cast<size_t>(n));
    if (r.bytes.size() > limit) {  // grew while being read
      ::close(fd);
      r.bytes.clear();
      r.status = FileRead::Status::TooLarge;
      return r;
    }
  }
  ::close(fd);
  r.status = FileRead::Status::Read;
  return r;
}

std::string WriteRefusal(WriteStatus status) {
  switch (status) {
    case WriteStatus::Ok:
      return "";
    case WriteStatus::NoFolder:
      return "its folder is missing";
    case WriteStatus::Link:
      return "it is a link";
    case WriteStatus::NotRegular:
      return "it is not a regular file";
    case WriteStatus::Exists:
      return "it exists already";
    case WriteStatus::Failed:
      break;
  }
  return "it cannot be written";
}

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  // Without this test a self-assignment would close the descriptor and lose it.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

WriteStatus OutputFile::Open(const fs::path& p, Links links, Mode mode) {
  Close();
  const int flags = O_WRONLY | O_CREAT | OpenFlags(links) | (mode == Mode::CreateNew ? O_EXCL : 0);
  const int fd = ::open(p.c_str(), flags, 0666);
  if (fd < 0) {
    // Saved before lstat, which may overwrite errno. The lstat is needed because O_EXCL reports a
    // link as EEXIST, not ELOOP, and it would otherwise be returned as Exists.
    const int err = errno;
    struct stat st {};
    if (err == ELOOP || (::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode)))
      return WriteStatus::Link;
    if (err == EEXIST) return WriteStatus::Exists;
    if (err == ENOENT || err == ENOTDIR) return WriteStatus::NoFolder;
    if (err == ENXIO || err == EISDIR) return WriteStatus::NotRegular;
    return WriteStatus::Failed;
  }
  // Emptied only once it is known to be a regular file.
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return WriteStatus::NotRegular;
  }
  // Writes to a regular file do not block; the flag only guarded the open.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (mode == Mode::Replace && st.st_size != 0 && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return WriteStatus::Failed;
  }
  fd_ = fd;
  return WriteStatus::Ok;
}

bool OutputFile::Write(std::string_view bytes) { return fd_ >= 0 && WriteAllBytes(fd_, bytes); }

bool OutputFile::Close() {
  if (fd_ < 0) return true;
  const bool ok = ::close(fd_) == 0;
  fd_ = -1;
  return ok;
}

WriteStatus WriteFileAs(const fs::path& p, std::string_view bytes, Links links,
                        OutputFile::Mode mode) {
  OutputFile file;
  const WriteStatus status = file.Open(p, links, mode);
  if (status != WriteStatus::Ok) return status;
  const bool written = file.Write(bytes);
  // Close comes first so that it runs even after a failed write; its own result counts because
  // some write errors only appear there.
  return file.Close() && written ? WriteStatus::Ok : WriteStatus::Failed;
}

bool WriteRegularFile(const fs::path& p, std::string_view bytes, Links links) {
  return WriteFileAs(p, bytes, links) == WriteStatus::Ok;
}

std::optional<std::string> DataFolder::ReadFileBytes(const fs::path& p, Links links) {
  FileRead r = ReadRegularFile(p, links);
  // An empty regular file gives an empty string, not nullopt.
  if (r.status != FileRead::Status::Read) return std::nullopt;
  return std::move(r.bytes);
}

bool DataFolder::WriteFileBytes(const fs::path& p, std::string_view bytes, Links links) {
  return WriteRegularFile(p, bytes, links);
}

std::optional<std::string> DataFolder::ReadAll(std::string_view path, Links links) const {
  return ReadFileBytes(Resolve(path), links);
}

bool DataFolder::WriteAll(std::string_view path, std::string_view bytes, Links links) const {
  return WriteFileBytes(Resolve(path), bytes, links);
}

std::optional<std::string> ConfineReceivedName(std::string_view name) {
  size_t end = name.size();
  while (end > 0 && name[end - 1] == ' ') --end;
  // Trailing spaces go before the tests, so ".. " is refused like ".." and a name of spaces like
  // an empty one, while "main.txt " passes as "main.txt".
  std::string_view n = name.substr(0, end);
  if (n.empty() || n == "." || n == "..") return std::nullopt;
  for (char c : n) {
    // Where char is signed, bytes above 127 would be negative and fail the control-character test;
    // as unsigned they pass.
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/' || c == ':' || u < 32 || u == 127) return std::nullopt;
  }
  return std::string(n);
}

}  // namespace vor
