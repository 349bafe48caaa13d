// What the fuzz targets share: a host on a temporary data folder, and a picture of the
// folder's files to show that an input changed nothing it may not change.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "host.h"

namespace vor::fuzz {

struct FuzzHost {
  FuzzHost();
  ~FuzzHost();
  std::filesystem::path root;
  FakeClock clock;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  EventPump events;
  std::unique_ptr<DataFolder> data;
  std::unique_ptr<Host> host;
};

// Every file under root whose first folder is not one of the download folders, with
// its bytes.
std::map<std::string, std::string> FilesOutsideDownloads(const std::filesystem::path& root);

// A promise of the host that an input broke: stop with the input as the finding.
inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
  }
}

}  // namespace vor::fuzz
