// Starts outside programs without waiting: the operator's command shell and the
// outside QBasic program's start script. Returns the started task's number.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace vor {

enum class OutsideProgram { CommandShell, QBasicBatch };

class Launcher {
 public:
  virtual ~Launcher() = default;
  virtual std::optional<long> Start(OutsideProgram which) = 0;
  // A shell script given by absolute path, run by /bin/sh in the given folder.
  // A launcher that cannot run scripts starts nothing.
  virtual std::optional<long> StartScript(const std::filesystem::path& /*script*/,
                                          const std::filesystem::path& /*folder*/) {
    return std::nullopt;
  }
};

// Linux: a terminal emulator with the user's shell, and "qbasic.sh" of the data folder
// (the counterpart of the old QBASIC.BAT) run by /bin/sh by absolute path.
class ProcessLauncher : public Launcher {
 public:
  explicit ProcessLauncher(std::filesystem::path dataRoot) : dataRoot_(std::move(dataRoot)) {}
  std::optional<long> Start(OutsideProgram which) override;
  std::optional<long> StartScript(const std::filesystem::path& script,
                                  const std::filesystem::path& folder) override;

 private:
  std::filesystem::path dataRoot_;
};

class RecordingLauncher : public Launcher {
 public:
  std::optional<long> Start(OutsideProgram which) override {
    started.push_back(which);
    return nextTaskNumber;
  }
  std::optional<long> StartScript(const std::filesystem::path& script,
                                  const std::filesystem::path& folder) override {
    scripts.push_back({script, folder});
    return nextTaskNumber;
  }
  struct ScriptStart {
    std::filesystem::path script, folder;
  };
  std::vector<OutsideProgram> started;
  std::vector<ScriptStart> scripts;
  std::optional<long> nextTaskNumber = 1234;
};

}  // namespace vor
