#include "datafolder.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <sys/stat.h>

namespace vor {

namespace fs = std::filesystem;

namespace {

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

fs::path DataFolder::ResolveImpl(const fs::path& base, std::string_view path,
                                 std::unordered_map<std::string, Listing>* cache) {
  fs::path cur = base;
  size_t i = 0;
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

std::optional<std::string> DataFolder::ReadFileBytes(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return std::nullopt;
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return std::move(ss).str();
}

bool DataFolder::WriteFileBytes(const fs::path& p, std::string_view bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.flush();
  return static_cast<bool>(out);
}

std::optional<std::string> DataFolder::ReadAll(std::string_view path) const {
  return ReadFileBytes(Resolve(path));
}

bool DataFolder::WriteAll(std::string_view path, std::string_view bytes) const {
  return WriteFileBytes(Resolve(path), bytes);
}

std::optional<std::string> ConfineReceivedName(std::string_view name) {
  size_t end = name.size();
  while (end > 0 && name[end - 1] == ' ') --end;
  std::string_view n = name.substr(0, end);
  if (n.empty() || n == "." || n == "..") return std::nullopt;
  for (char c : n) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '/' || c == ':' || u < 32 || u == 127) return std::nullopt;
  }
  return std::string(n);
}

}  // namespace vor
