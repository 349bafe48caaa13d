// Test support: a temporary data folder, and a host built on test seams (a fake
// clock, scripted dialogs, a recording launcher) with no windows.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "host.h"

namespace vor::test {

class TempDataFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder (making its folders); rel uses '/' separators.
  void Write(const std::string& rel, const std::string& bytes) const;
  std::string Read(const std::string& rel) const;  // empty when missing
  bool Exists(const std::string& rel) const;

 private:
  std::filesystem::path path_;
};

struct TestHost {
  TestHost();
  explicit TestHost(const std::filesystem::path& dataRoot);

  TempDataFolder temp;
  FakeClock clock;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  EventPump events;
  DataFolder data;
  Host host;

  // Runs text on a channel; returns the reply.
  std::string Run(const std::string& text, const std::string& channel = "PROMPT");
  std::string Var(const std::string& name) const;
};

// What the console was told and has not shown yet: the message and each of the host's
// notes, a line end between them.
std::string ConsoleSaid(const HostState& state);
// Whether the console shows text or is about to: in what it was told and has not shown
// yet (ConsoleSaid), or in its history or the back-log the operator scrolls back to,
// where a note wider than the console goes on, indented, on the lines after it (read
// here as one line again).
bool ConsoleShowed(const HostState& state, const std::string& text);

// A variable's value as the table holds it; "<unset>" when no row has the name.
std::string VariableValue(const HostState& state, const std::string& name);

// Every file below root by its relative path, with its bytes.
std::map<std::string, std::string> SnapshotFiles(const std::filesystem::path& root);

// A folder under the build tree where tests leave pictures for a person to look at.
std::filesystem::path ArtifactPath(const std::string& fileName);

}  // namespace vor::test
