/*
 * Builds a host on a fresh temporary folder, deletes that folder with it, and reads a folder into
 * a map of relative paths to contents, which can be compared before and after an input.
 */
#include "fuzz_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tokens.h"

namespace vor::fuzz {

namespace fs = std::filesystem;

FuzzHost::FuzzHost() {
  std::string tmpl = (fs::temp_directory_path() / "vorfuzz-XXXXXX").string();
  root = mkdtemp(tmpl.data());
  data = std::make_unique<DataFolder>(root);
  host = std::make_unique<Host>(*data, clock, dialogs, launcher, events);
}

FuzzHost::~FuzzHost() {
  // The host is gone before the folder it works on is deleted.
  host.reset();
  std::error_code ec;
  fs::remove_all(root, ec);
}

std::map<std::string, std::string> FilesOutsideDownloads(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    fs::path rel = fs::relative(it->path(), root, ec);
    std::string first = UpperAscii(rel.begin()->string());
    // Only the record is skipped: the walk still goes into these folders.
    if (first == "QBASIC" || first == "BASIC" || first == "MUSIC") continue;
    if (!it->is_regular_file(ec)) {
      out[rel.string()] = "<dir>";
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    out[rel.string()] = ss.str();
  }
  return out;
}

}  // namespace vor::fuzz
