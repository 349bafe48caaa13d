/*
 * Picks a program, starts it detached in a working folder and hands back its process id; an empty
 * result means it was not found or did not start.
 */
#include "launcher.h"

#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>

#include "datafolder.h"

namespace vor {

std::optional<long> ProcessLauncher::Start(OutsideProgram which) {
  QString program;
  QStringList args;
  if (which == OutsideProgram::CommandShell) {
    const char* term = std::getenv("TERMINAL");
    // An unset and an empty TERMINAL both lead to the search; a set one is used unchecked, so a
    // wrong name fails only at startDetached.
    QString t = term ? QString::fromLocal8Bit(term) : QString();
    if (t.isEmpty()) t = QStandardPaths::findExecutable("x-terminal-emulator");
    if (t.isEmpty()) t = QStandardPaths::findExecutable("xterm");
    if (t.isEmpty()) return std::nullopt;
    program = t;
  } else {
    std::filesystem::path script = DataFolder::ResolveUnder(dataRoot_, "qbasic.sh");
    std::error_code ec;
    // With ec given, a missing or unreadable path yields false here instead of an exception.
    if (!std::filesystem::is_regular_file(script, ec)) return std::nullopt;
    program = "/bin/sh";
    // The shell starts in the data folder, where a relative script path would be looked up
    // wrongly.
    args << QString::fromStdString(std::filesystem::absolute(script).string());
  }
  qint64 pid = 0;
  if (!QProcess::startDetached(program, args, QString::fromStdString(dataRoot_.string()), &pid))
    return std::nullopt;
  return static_cast<long>(pid);
}

std::optional<long> ProcessLauncher::StartScript(const std::filesystem::path& script,
                                                 const std::filesystem::path& folder) {
  std::error_code ec;
  if (!script.is_absolute() || !std::filesystem::is_regular_file(script, ec)) return std::nullopt;
  qint64 pid = 0;
  if (!QProcess::startDetached("/bin/sh", {QString::fromStdString(script.string())},
                               QString::fromStdString(folder.string()), &pid))
    return std::nullopt;
  return static_cast<long>(pid);
}

}  // namespace vor
