#include "datafolder.h"

#include <fstream>
#include <sstream>
#include <system_error>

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

fs::path DataFolder::ResolveUnder(const fs::path& base, std::string_view path) {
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
    std::error_code ec;
    if (fs::exists(exact, ec)) {
      cur = exact;
      continue;
    }
    bool found = false;
    for (fs::directory_iterator it(cur, ec), end; !ec && it != end; it.increment(ec)) {
      std::string name = it->path().filename().string();
      if (SameIgnoringCase(name, comp)) {
        cur = it->path();
        found = true;
        break;
      }
    }
    if (!found) cur = exact;
  }
  return cur;
}

fs::path DataFolder::Resolve(std::string_view path) const { return ResolveUnder(root_, path); }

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
