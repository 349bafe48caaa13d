// The real programs where nobody sees a window: with no display to reach they say so in
// one line and end, never abort; on the offscreen platform every box takes its default
// answer and its text goes to standard error, so a scripted run ends on its own.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_host.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

struct Ended {
  bool finished = false;
  QProcess::ExitStatus status = QProcess::CrashExit;
  int code = -1;
  std::string out;
  std::vector<std::string> errLines;
};

Ended RunToEnd(const char* binary, const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(binary, args);
  Ended e;
  // A box nobody answers would hold the run for ever; a loaded sanitizer build takes seconds.
  e.finished = p.waitForFinished(20000);
  if (!e.finished) {
    p.kill();
    p.waitForFinished(5000);
  }
  e.status = p.exitStatus();
  e.code = p.exitCode();
  e.out = p.readAllStandardOutput().toStdString();
  std::istringstream err(p.readAllStandardError().toStdString());
  for (std::string line; std::getline(err, line);) e.errLines.push_back(line);
  return e;
}

// Nothing of a display or of a test's box answering.
QProcessEnvironment Bare() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                           "VOR_ANSWER_DIALOGS_MS"})
    env.remove(name);
  return env;
}

TEST(NoDisplay, EveryWindowedProgramSaysSoInOneLineAndEnds) {
  test::TempDataFolder data, runtime;
  const QString folder = QString::fromStdString(data.path().string());
  const std::pair<const char*, QStringList> programs[] = {
      {VOR_HOST_BINARY, {"--data", folder}},
      {VOR_LINE_HOST_BINARY, {"--data", folder}},
      {VOR_RUNNER_BINARY, {"--data", folder}},
      {VOR_PAGE_MANAGER_BINARY, {"--data", folder}},
      {VOR_PREFS_REMOVER_BINARY, {}},
  };
  struct Environment {
    const char* name;
    std::vector<std::pair<QString, QString>> set;
  };
  const QString deadSocket = QString::fromStdString((runtime.path() / "wayland-9").string());
  const Environment environments[] = {
      {"none", {}},
      {"DISPLAY=:199", {{"DISPLAY", ":199"}}},
      {"DISPLAY empty", {{"DISPLAY", ""}}},
      {"dead WAYLAND_DISPLAY", {{"WAYLAND_DISPLAY", deadSocket}}},
      {"xcb named", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":199"}}},
  };
  for (const auto& [binary, args] : programs) {
    const std::string name = fs::path(binary).filename().string();
    for (const Environment& how : environments) {
      SCOPED_TRACE(name + ", " + how.name);
      QProcessEnvironment env = Bare();
      for (const auto& [key, value] : how.set) env.insert(key, value);
      const Ended e = RunToEnd(binary, args, env);
      ASSERT_TRUE(e.finished);
      EXPECT_EQ(e.status, QProcess::NormalExit);  // no abort
      EXPECT_EQ(e.code, 1);
      ASSERT_EQ(e.errLines.size(), 1u);
      const std::string& line = e.errLines[0];
      EXPECT_EQ(line.rfind(name + ": no display could be reached (", 0), 0u) << line;
      EXPECT_NE(line.find("scripts/run"), std::string::npos) << line;
      EXPECT_NE(line.find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << line;
    }
  }
}

// Nobody answers a box offscreen: the closing box of BYE and every other box says its
// text on standard error and takes its default, so the run ends within seconds. A text
// in a script the fonts cannot shape (DC 9B, a Syriac letter) leaves no font notices.
TEST(Offscreen, ExecTextsEndOnByeWithTheBoxesOnStandardError) {
  for (const char* binary : {VOR_HOST_BINARY, VOR_LINE_HOST_BINARY}) {
    const std::string name = fs::path(binary).filename().string();
    SCOPED_TRACE(name);
    test::TempDataFolder data;
    fs::copy(VOR_DEMO_DIR, data.path(), fs::copy_options::recursive);
    QProcessEnvironment env = Bare();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("XDG_RUNTIME_DIR");
    const Ended e = RunToEnd(binary,
                        {"--data", QString::fromStdString(data.path().string()), "--exec",
                         "PRINT 5", "--exec", QString::fromUtf8("SAY \xdc\x9b"), "--exec", "BYE"},
                        env);
    ASSERT_TRUE(e.finished) << "still running after 20 s";
    EXPECT_EQ(e.status, QProcess::NormalExit);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.out, "5 \r\n");
    bool closingBox = false;
    for (const std::string& line : e.errLines) {
      EXPECT_EQ(line.find("OpenType"), std::string::npos) << line;
      if (line.rfind(name + ": ", 0) == 0 && line.ends_with("closing all nodes .")) closingBox = true;
    }
    EXPECT_TRUE(closingBox);
  }
}

}  // namespace
}  // namespace vor
