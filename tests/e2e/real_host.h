// A host's real program on a copy of the demo board, started as an operator starts it
// (offscreen, its boxes answered after a while) and killed if a test leaves it running.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "run_events.h"
#include "test_host.h"

namespace vor::test {

constexpr int kAnswerBoxMs = 300;  // the operator reads the box, then presses OK

struct RealHost {
  test::TempDataFolder temp;
  QProcess process;

  // errors: standard error is kept for the test instead of passed on. files: further
  // files of the data folder (name, bytes), written before the start.
  explicit RealHost(const char* binary = VOR_HOST_BINARY, QStringList args = {},
                    const std::string& comports = "", bool errors = false,
                    const std::vector<std::pair<std::string, std::string>>& files = {}) {
    std::filesystem::copy(VOR_DEMO_DIR, temp.path(), std::filesystem::copy_options::recursive);
    if (!comports.empty()) temp.Write("comports.ini", comports);
    for (const auto& [name, bytes] : files) temp.Write(name, bytes);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VOR_ANSWER_DIALOGS_MS", QString::number(kAnswerBoxMs));
    env.remove("DISPLAY");
    env.remove("XDG_RUNTIME_DIR");
    process.setProcessEnvironment(env);
    if (!errors) process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(binary,
                  QStringList{"--data", QString::fromStdString(temp.path().string())} + args);
  }
  ~RealHost() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(5000);
    }
  }
  // Hands a command to the running host and waits until it has been taken.
  bool Command(const std::string& text) {
    temp.Write("EVORLASH/OUTCOM.TXT", text + "\r\n");
    return test::RunEventsUntil([&] { return temp.Read("EVORLASH/OUTCOM.TXT") == " \r\n"; }, 10000);
  }
  std::string Reply() const { return temp.Read("EVORLASH/INTXT.TXT"); }
};

}  // namespace vor::test
