// The real programs where nobody sees a window, or where the display given cannot be
// used: a wrong command line is said as it is with a display; with no display to reach
// they say so in one line and end, never abort nor hang; on the offscreen platform every
// box takes its default answer and its text goes to standard error, so a scripted run
// ends on its own; and a platform of a list that fails, or a desktop's missing runtime
// folder, leaves nothing on standard error.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "listeners.h"
#include "test_host.h"
#include "virtual_display.h"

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

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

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
  e.errLines = Lines(p.readAllStandardError().toStdString());
  return e;
}

// Nothing of a display, of a desktop session or of a test's box answering.
QProcessEnvironment Bare() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                           "VOR_ANSWER_DIALOGS_MS", "VORLASH_DATA"})
    env.remove(name);
  return env;
}

std::string NameOf(const char* binary) { return fs::path(binary).filename().string(); }

// A missing sound device or MIDI output is one line at start on a machine without
// them (as here); what a test counts are the other lines.
std::vector<std::string> WithoutDeviceNotices(const std::string& name,
                                              const std::vector<std::string>& lines) {
  std::vector<std::string> kept;
  for (const std::string& line : lines)
    if (line.rfind(name + ": no MIDI output", 0) != 0 &&
        line.rfind(name + ": no sound device", 0) != 0)
      kept.push_back(line);
  return kept;
}

struct WindowedProgram {
  const char* binary;
  bool takesData;  // --data DIR
  bool takesExec;  // --exec TEXT
};
const WindowedProgram kWindowedPrograms[] = {
    {VOR_HOST_BINARY, true, true},
    {VOR_LINE_HOST_BINARY, true, true},
    {VOR_RUNNER_BINARY, true, true},
    {VOR_PAGE_MANAGER_BINARY, true, false},
    {VOR_PREFS_REMOVER_BINARY, false, false},
};

QStringList DataArgs(const WindowedProgram& program, const QString& folder) {
  return program.takesData ? QStringList{"--data", folder} : QStringList{};
}

void ExpectNoDisplayLine(const Ended& e, const std::string& name) {
  ASSERT_TRUE(e.finished);
  EXPECT_EQ(e.status, QProcess::NormalExit);  // no abort
  EXPECT_EQ(e.code, 1);
  ASSERT_EQ(e.errLines.size(), 1u);
  const std::string& line = e.errLines[0];
  EXPECT_EQ(line.rfind(name + ": no display could be reached (", 0), 0u) << line;
  EXPECT_NE(line.find("scripts/run"), std::string::npos) << line;
  EXPECT_NE(line.find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << line;
}

TEST(NoDisplay, EveryWindowedProgramSaysSoInOneLineAndEnds) {
  test::TempDataFolder data, runtime;
  const QString folder = QString::fromStdString(data.path().string());
  struct Environment {
    const char* name;
    std::vector<std::pair<QString, QString>> set;
  };
  const QString deadSocket = QString::fromStdString((runtime.path() / "wayland-9").string());
  // A VNC port another program listens on: the platform would run where nobody sees it.
  test::Listener vncTaken;
  ASSERT_TRUE(vncTaken.listening());
  const QString vnc = "vnc:size=800x600:port=" + QString::number(vncTaken.port());
  const Environment environments[] = {
      {"none", {}},
      {"DISPLAY=:199", {{"DISPLAY", ":199"}}},
      {"DISPLAY empty", {{"DISPLAY", ""}}},
      {"dead WAYLAND_DISPLAY", {{"WAYLAND_DISPLAY", deadSocket}}},
      {"a Wayland session, no display", {{"XDG_SESSION_TYPE", "wayland"}}},
      {"xcb named", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":199"}}},
      {"wayland named", {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", deadSocket}}},
      {"a list of two that fail",
       {{"QT_QPA_PLATFORM", "wayland;xcb"}, {"WAYLAND_DISPLAY", deadSocket}, {"DISPLAY", ":199"}}},
      {"platform with no plugin", {{"QT_QPA_PLATFORM", "nosuchscreen"}}},
      // Installed platforms that abort without their device, or cannot show a window.
      {"linuxfb", {{"QT_QPA_PLATFORM", "linuxfb"}}},
      {"eglfs", {{"QT_QPA_PLATFORM", "eglfs"}}},
      {"minimalegl", {{"QT_QPA_PLATFORM", "minimalegl"}}},
      {"vkkhrdisplay", {{"QT_QPA_PLATFORM", "vkkhrdisplay"}}},
      {"VNC port taken", {{"QT_QPA_PLATFORM", vnc}}},
  };
  for (const WindowedProgram& program : kWindowedPrograms) {
    const std::string name = NameOf(program.binary);
    for (const Environment& how : environments) {
      SCOPED_TRACE(name + ", " + how.name);
      QProcessEnvironment env = Bare();
      for (const auto& [key, value] : how.set) env.insert(key, value);
      ExpectNoDisplayLine(RunToEnd(program.binary, DataArgs(program, folder), env), name);
    }
  }
}

// The command line is read before any display is looked for: with none, a wrong one
// gets what it gets with a display (status 2, what was wrong, the usage where an option
// was), the usage needs no display, and an --exec text is no option, however it reads.
TEST(NoDisplay, TheCommandLineIsReadFirst) {
  test::TempDataFolder data;
  data.Write("file.txt", "a file\n");
  const std::string folder = data.path().string(), file = (data.path() / "file.txt").string(),
                    missing = (data.path() / "none").string();
  const QString q = QString::fromStdString(folder);
  struct Case {
    const char* what;
    QStringList args;
    int code;
    std::string said;  // the first line on standard error, after "NAME: "; "" for none
    bool usage;        // the usage follows it
    bool needsData = false, needsExec = false;
    const char* only = nullptr;  // the one program the case is for
  };
  // clang-format off
  const Case cases[] = {
      {"an unknown option", {"--bogus"}, 2, "unknown option --bogus", true},
      {"--data alone", {"--data"}, 2, "--data needs its DIR", true, true},
      {"--data naming a file", {"--data", QString::fromStdString(file)}, 2,
       "data folder \"" + file + "\" is not a folder", false, true},
      {"--data naming nothing", {"--data", QString::fromStdString(missing)}, 2,
       "data folder \"" + missing + "\" does not exist", false, true},
      {"--help", {"--help"}, 0, "", false},
      {"--exec --help", {"--data", q, "--exec", "--help", "--exec", "BYE"}, 1,
       "no display could be reached (", false, true, true},
      {"--open past the terminals", {"--data", q, "--open", "25"}, 2,
       "--open takes a terminal number 0 to 24, not 25", false, true, false, VOR_HOST_BINARY},
      {"--open on a line without Open", {"--data", q, "--open", "3"}, 2,
       "--open takes a line number 1 or 2, not 3", false, true, false, VOR_LINE_HOST_BINARY},
      {"--open where there are no lines", {"--data", q, "--open", "1"}, 2,
       "unknown option --open", true, true, false, VOR_RUNNER_BINARY},
  };
  // clang-format on
  for (const WindowedProgram& program : kWindowedPrograms) {
    const std::string name = NameOf(program.binary);
    const Ended help = RunToEnd(program.binary, {"--help"}, Bare());
    const std::vector<std::string> usage = Lines(help.out);
    ASSERT_FALSE(usage.empty()) << name;
    for (const Case& c : cases) {
      if ((c.needsData && !program.takesData) || (c.needsExec && !program.takesExec) ||
          (c.only && c.only != std::string(program.binary)))
        continue;
      SCOPED_TRACE(name + ", " + c.what);
      const Ended e = RunToEnd(program.binary, c.args, Bare());
      ASSERT_TRUE(e.finished);
      EXPECT_EQ(e.status, QProcess::NormalExit);
      EXPECT_EQ(e.code, c.code);
      if (c.said.empty()) {
        EXPECT_TRUE(e.errLines.empty()) << e.errLines.front();
        EXPECT_EQ(e.out, help.out);
        continue;
      }
      EXPECT_EQ(e.out, "");
      ASSERT_FALSE(e.errLines.empty());
      EXPECT_EQ(e.errLines[0].rfind(name + ": " + c.said, 0), 0u) << e.errLines[0];
      std::vector<std::string> expected{e.errLines[0]};
      if (c.usage) expected.insert(expected.end(), usage.begin(), usage.end());
      EXPECT_EQ(e.errLines, expected);
    }
  }
  // The usage says what --open's number is.
  const Ended help = RunToEnd(VOR_HOST_BINARY, {"--help"}, Bare());
  EXPECT_NE(help.out.find("open terminal N's port (0 to 24)"), std::string::npos) << help.out;
  const Ended lineHelp = RunToEnd(VOR_LINE_HOST_BINARY, {"--help"}, Bare());
  EXPECT_NE(lineHelp.out.find("open line N's port (1 or 2)"), std::string::npos) << lineHelp.out;
}

// Nobody answers a box offscreen: the closing box of BYE and every other box says its
// text on standard error and takes its default, so the run ends within seconds. A text
// in a script the fonts cannot shape (DC 9B, a Syriac letter) leaves no font notices;
// a platform of the list that cannot start before offscreen does, and a missing runtime
// folder, leave none either: the closing box is all there is.
TEST(Offscreen, ExecTextsEndOnByeWithTheBoxesOnStandardError) {
  test::TempDataFolder runtime;
  const QString deadSocket = QString::fromStdString((runtime.path() / "wayland-9").string());
  const std::vector<std::pair<QString, QString>> platforms[] = {
      {{"QT_QPA_PLATFORM", "offscreen"}},
      {{"QT_QPA_PLATFORM", "xcb;offscreen"}, {"DISPLAY", ":199"}},
      {{"QT_QPA_PLATFORM", "wayland;offscreen"}, {"WAYLAND_DISPLAY", deadSocket}},
  };
  // Each host's closing box, whole.
  const std::pair<const char*, std::regex> hosts[] = {
      {VOR_HOST_BINARY, std::regex("Vornodeterm:  closing all nodes \\.\n")},
      {VOR_LINE_HOST_BINARY,
       std::regex(
           "VorlashBBS: time \\d\\d:\\d\\d:\\d\\d closing all nodes \\.\nSAVING DEBUG TEXT\\.\n")},
  };
  for (const auto& [binary, closingBox] : hosts) {
    const std::string name = NameOf(binary);
    for (const auto& platform : platforms) {
      SCOPED_TRACE(name + ", " + platform[0].second.toStdString());
      test::TempDataFolder data;
      fs::copy(VOR_DEMO_DIR, data.path(), fs::copy_options::recursive);
      QProcessEnvironment env = Bare();
      for (const auto& [key, value] : platform) env.insert(key, value);
      env.remove("XDG_RUNTIME_DIR");
      const Ended e =
          RunToEnd(binary,
                   {"--data", QString::fromStdString(data.path().string()), "--exec", "PRINT 5",
                    "--exec", QString::fromUtf8("SAY \xdc\x9b"), "--exec", "BYE"},
                   env);
      ASSERT_TRUE(e.finished) << "still running after 20 s";
      EXPECT_EQ(e.status, QProcess::NormalExit);
      EXPECT_EQ(e.code, 0);
      EXPECT_EQ(e.out, "5 \r\n");
      std::string err;
      for (const std::string& line : WithoutDeviceNotices(name, e.errLines)) err += line + "\n";
      EXPECT_TRUE(std::regex_match(err, closingBox)) << err;
    }
  }
}

// prefsremover offscreen, under cron (no runtime folder), with X tried first: its
// question is all it says, and its default answer (No) removes nothing.
TEST(Offscreen, PrefsremoverSaysItsQuestionAndNothingElse) {
  test::TempDataFolder home;
  home.Write(".config/Morrowkit/Tessaview.conf", "[General]\n");
  QProcessEnvironment env = Bare();
  env.insert("QT_QPA_PLATFORM", "xcb;offscreen");
  env.insert("HOME", QString::fromStdString(home.path().string()));
  for (const char* name : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) env.remove(name);
  const Ended e = RunToEnd(VOR_PREFS_REMOVER_BINARY, {}, env);
  ASSERT_TRUE(e.finished);
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(e.errLines, std::vector<std::string>{"prefsremover: This will remove all Tessaview "
                                                 "settings from the registry.  Continue?"});
  EXPECT_TRUE(home.Exists(".config/Morrowkit/Tessaview.conf"));
}

// The VNC platform on a free port is a display: a host runs there to its end (its box
// answered as a viewer would), and the port it listens on is not said again.
TEST(OnADisplay, AHostRunsOnTheVncPlatformSayingNothing) {
  int port = 0;
  {
    test::Listener probe;  // a port the system found free, given back at once
    ASSERT_TRUE(probe.listening());
    port = probe.port();
  }
  test::TempDataFolder data;
  fs::copy(VOR_DEMO_DIR, data.path(), fs::copy_options::recursive);
  QProcessEnvironment env = Bare();
  env.insert("QT_QPA_PLATFORM", "vnc:port=" + QString::number(port));
  env.insert("VOR_ANSWER_DIALOGS_MS", "50");
  const Ended e = RunToEnd(VOR_HOST_BINARY,
                           {"--data", QString::fromStdString(data.path().string()), "--exec",
                            "PRINT 5", "--exec", "BYE"},
                           env);
  ASSERT_TRUE(e.finished) << "still running after 20 s";
  EXPECT_EQ(e.code, 0);
  EXPECT_EQ(e.out, "5 \r\n");
  EXPECT_EQ(WithoutDeviceNotices("Vornodeterm", e.errLines), std::vector<std::string>{});
}

// On a Wayland desktop whose Qt lacks the Wayland plugin (the compositor answers, X runs
// beside it) the hosts run on X, and without a runtime folder, saying nothing of either.
TEST(OnADisplay, AHostRunsOnXAndSaysNothingOfWhatItPassedOver) {
  test::VirtualDisplay x;
  if (x.name.empty()) GTEST_SKIP() << "no virtual X display (Xvfb) here";
  test::TempDataFolder runtime;
  const std::string socket = (runtime.path() / "wayland-test").string();
  test::Listener compositor(socket);
  ASSERT_TRUE(compositor.listening());
  for (const char* binary : {VOR_HOST_BINARY, VOR_LINE_HOST_BINARY}) {
    const std::string name = NameOf(binary);
    SCOPED_TRACE(name);
    test::TempDataFolder data;
    fs::copy(VOR_DEMO_DIR, data.path(), fs::copy_options::recursive);
    QProcessEnvironment env = Bare();
    env.insert("DISPLAY", QString::fromStdString(x.name));
    env.remove("XDG_RUNTIME_DIR");
    // Where Qt has its Wayland plugin the host would rightly try the compositor.
    if (!test::WaylandPluginInstalled()) {
      env.insert("XDG_SESSION_TYPE", "wayland");
      env.insert("WAYLAND_DISPLAY", QString::fromStdString(socket));
    }
    env.insert("VOR_ANSWER_DIALOGS_MS", "50");  // the closing box, on the screen
    const Ended e = RunToEnd(binary,
                             {"--data", QString::fromStdString(data.path().string()), "--exec",
                              "PRINT 5", "--exec", "BYE"},
                             env);
    ASSERT_TRUE(e.finished) << "still running after 20 s";
    EXPECT_EQ(e.status, QProcess::NormalExit);
    EXPECT_EQ(e.code, 0);
    EXPECT_EQ(e.out, "5 \r\n");
    EXPECT_EQ(WithoutDeviceNotices(name, e.errLines), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vor
