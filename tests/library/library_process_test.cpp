// The library as its clients use it: the C client, the command-line client, a Qt
// client and a run-time loader, each a process of its own on a fresh data folder.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <filesystem>
#include <string>

#include "test_host.h"

namespace vor::test {
namespace {

struct Result {
  int exitCode = -1;
  std::string out, err;
};

// input goes to the program's standard input, which is then closed.
Result RunProgram(const QString& program, const QStringList& args,
                  QProcessEnvironment env = QProcessEnvironment::systemEnvironment(),
                  const std::string& input = {}) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  if (!input.empty()) p.write(input.data(), static_cast<qint64>(input.size()));
  p.closeWriteChannel();
  Result r;
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    r.err = "did not finish";
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
  r.out = p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  return r;
}

QString Dir(const TempDataFolder& d) { return QString::fromStdString(d.path().string()); }

// Without a display and without a platform named, as a plain client on a server, and
// without a data folder named.
QProcessEnvironment Headless() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name :
       {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "VORLASH_DATA"})
    env.remove(name);
  return env;
}

TEST(LibraryInterface, PlainCClientPassesItsChecks) {
  TempDataFolder data;
  data.Write("basic/README.txt", "programs\r\n");
  Result r = RunProgram(VOR_C_CLIENT, {Dir(data)}, Headless());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "all checks passed\n");
  EXPECT_NE(r.err.find("PROGRAM CLEARED"), std::string::npos) << r.err;  // NEW's box, said
}

TEST(LibraryInterface, ExportsOnlyItsCInterfaceUnderItsSoname) {
  Result nm = RunProgram("nm", {"-D", "--defined-only", VOR_LIBRARY});
  ASSERT_EQ(nm.exitCode, 0) << nm.err;
  int exported = 0;
  size_t start = 0;
  while (start < nm.out.size()) {
    size_t end = nm.out.find('\n', start);
    std::string line = nm.out.substr(start, end - start);
    start = end == std::string::npos ? nm.out.size() : end + 1;
    std::string name = line.substr(line.rfind(' ') + 1);
    if (name.empty() || name.find('@') != std::string::npos) continue;  // version nodes
    EXPECT_TRUE(name.starts_with("vorlash_")) << "exported: " << name;
    ++exported;
  }
  EXPECT_EQ(exported, 8);
  Result dyn = RunProgram("readelf", {"-d", VOR_LIBRARY});
  EXPECT_NE(dyn.out.find("Library soname: [libvorlashbbs.so.1]"), std::string::npos) << dyn.out;
  EXPECT_NE(dyn.out.find("NODELETE"), std::string::npos);
}

TEST(LibraryInterface, StaysLoadedAfterTheClientUnloadsIt) {
  TempDataFolder data;
  Result r = RunProgram(VOR_DLOPEN_CLIENT, {VOR_LIBRARY, Dir(data)}, Headless());
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

TEST(LibraryInterface, QtClientKeepsItsApplicationLocaleAndLoop) {
  TempDataFolder data;
  for (const char* mode : {"own-app", "core-app", "no-app"}) {
    Result r = RunProgram(VOR_QT_CLIENT, {mode, Dir(data)}, mode == std::string("no-app") ? Headless()
                                                           : QProcessEnvironment::systemEnvironment());
    EXPECT_EQ(r.exitCode, 0) << mode << ": " << r.err;
  }
}

TEST(CallProcCli, RunsEachTextInOneProcessAndPrintsEachReply) {
  TempDataFolder data;
  Result r = RunProgram(VOR_CALLPROC, {"--data", Dir(data), "LET A=5", "PRINT A", "print 1:print 2",
                                       "BBS@OPEN", "BYE", "PRINT A"},
                        Headless());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "5 \r\n2 \r\n5 \r\n");
}

// Each failed call is one line naming the statement that failed and why, whatever failed.
TEST(CallProcCli, FailedCallSaysWhyAndEndsNonZero) {
  TempDataFolder data;
  std::filesystem::copy(VOR_DEMO_DIR, data.path(), std::filesystem::copy_options::recursive);
  QProcessEnvironment env = Headless();
  env.insert("TERMINAL", QString::fromStdString((data.path() / "no-terminal").string()));
  Result r = RunProgram(VOR_CALLPROC, {"--data", Dir(data), "PRINT 32767", "PRINT 40000", "PRINT 7",
                                       "PRINT 8:DOSPROMPT:PRINT 9", "LOAD NOPE"},
                        env);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "32767 \r\n7 \r\n");  // the failed call prints nothing, the next answers
  EXPECT_EQ(r.err,
            "vorlash-callproc: PRINT 40000: \"PRINT 40000\" failed and ended the command text: "
            "40000 is outside -32768 to 32767\n"
            "vorlash-callproc: PRINT 8:DOSPROMPT:PRINT 9: \"DOSPROMPT\" failed and ended the command "
            "text: no terminal could be started\n"
            "vorlash-callproc: LOAD NOPE: \"LOAD NOPE\" failed and ended the command text: "
            "basic/NOPE.COB cannot be read\n");
}

// Standard error carries what went wrong with the calls and nothing of the platform's:
// without a display, with no platform named or with offscreen named as CI does, and
// without a runtime folder.
TEST(CallProcCli, StandardErrorIsEmptyOnSuccessAndOneLineForAFailedCall) {
  QProcessEnvironment ci = Headless();
  ci.insert("QT_QPA_PLATFORM", "offscreen");
  for (QProcessEnvironment env : {Headless(), ci}) {
    const std::string how = env.contains("QT_QPA_PLATFORM") ? "offscreen named" : "no platform";
    env.remove("XDG_RUNTIME_DIR");
    // A copy of the demo, as the README has the user make.
    TempDataFolder data;
    std::filesystem::copy(VOR_DEMO_DIR, data.path(), std::filesystem::copy_options::recursive);
    // SAY with a letter the fonts cannot shape (DC 9B) brings no font notices.
    Result ok = RunProgram(VOR_CALLPROC,
                           {"--data", Dir(data), "LET A=5", QString::fromUtf8("SAY \xdc\x9b"),
                            "PRINT A"},
                           env);
    EXPECT_EQ(ok.exitCode, 0) << how;
    EXPECT_EQ(ok.out, "5 \r\n") << how;
    EXPECT_EQ(ok.err, "") << how;
    Result bad = RunProgram(VOR_CALLPROC, {"--data", Dir(data), "PRINT 40000"}, env);
    EXPECT_EQ(bad.exitCode, 1) << how;
    EXPECT_EQ(bad.err.rfind("vorlash-callproc: PRINT 40000: ", 0), 0u) << how << ": " << bad.err;
    EXPECT_EQ(std::count(bad.err.begin(), bad.err.end(), '\n'), 1) << how << ": " << bad.err;
  }
}

TEST(CallProcCli, SerialLineChannelMeetsTheLinesRefusals) {
  TempDataFolder data;
  Result r = RunProgram(VOR_CALLPROC, {"--data", Dir(data), "--node", "NODE3", "10 PRINT 1",
                                       "SAVE PROG", "PRINT 4"},
                        Headless());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "4 \r\n");
  EXPECT_FALSE(data.Exists("basic/PROG.COB"));
}

TEST(CallProcCli, WithoutADisplayABoxTakesItsDefaultAndGoesToStandardError) {
  namespace fs = std::filesystem;
  TempDataFolder data;
  fs::copy(VOR_DEMO_DIR, data.path(), fs::copy_options::recursive);
  QElapsedTimer took;
  took.start();
  Result r = RunProgram(VOR_CALLPROC, {"--data", Dir(data), "NEW", "PRINT 6"}, Headless());
  EXPECT_LT(took.elapsed(), 10000);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "6 \r\n");
  EXPECT_NE(r.err.find("PROGRAM CLEARED"), std::string::npos) << r.err;
}

// A library never ends its client: where the display named cannot be reached, its
// windows run offscreen, said once; a display that names nothing says nothing, nor does
// a list whose first platform fails. A platform that would abort without its device
// (linuxfb) or start and show nothing (vkkhrdisplay) is one that cannot be reached.
TEST(LibraryInterface, ADisplayThatCannotBeReachedLeavesTheClientRunning) {
  TempDataFolder runtime;
  const QString deadSocket = QString::fromStdString((runtime.path() / "wayland-9").string());
  const struct {
    QString key, value;
    bool said;
  } environments[] = {
      {"DISPLAY", ":199", true},
      {"DISPLAY", "", false},
      {"WAYLAND_DISPLAY", deadSocket, true},
      {"QT_QPA_PLATFORM", "linuxfb", true},
      {"QT_QPA_PLATFORM", "vkkhrdisplay", true},
      {"QT_QPA_PLATFORM", "xcb;offscreen", false},
  };
  for (const auto& [key, value, saysIt] : environments) {
    const std::string how = (key + "=" + value).toStdString();
    QProcessEnvironment env = Headless();
    env.insert(key, value);
    TempDataFolder board;
    std::filesystem::copy(VOR_DEMO_DIR, board.path(), std::filesystem::copy_options::recursive);
    Result cli = RunProgram(VOR_CALLPROC, {"--data", Dir(board), "LET A=5", "PRINT A"}, env);
    EXPECT_EQ(cli.exitCode, 0) << how << ": " << cli.err;
    EXPECT_EQ(cli.out, "5 \r\n") << how;
    const std::string said = saysIt ? "vorlashbbs: no display could be reached (" : "";
    EXPECT_EQ(cli.err.substr(0, said.size()), said) << how << ": " << cli.err;
    EXPECT_EQ(std::count(cli.err.begin(), cli.err.end(), '\n'), said.empty() ? 0 : 1)
        << how << ": " << cli.err;
    TempDataFolder data;  // the C client's checks want a fresh one
    data.Write("basic/README.txt", "programs\r\n");
    Result c = RunProgram(VOR_C_CLIENT, {Dir(data)}, env);
    EXPECT_EQ(c.exitCode, 0) << how << ": " << c.err;
    EXPECT_EQ(c.out, "all checks passed\n") << how;
  }
}

TEST(CallProcCli, WithoutTextsItRunsTheLinesOfItsInputAndEndsWithIt) {
  const struct {
    std::string input, out;
  } cases[] = {
      {"LET A=5\nPRINT A\n", "5 \r\n"},
      {"LET A=5\r\nPRINT A\r\n\r\nPRINT 7", "5 \r\n7 \r\n"},  // the last line has no end
      {"PRINT 1\n\n\n", "1 \r\n"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    TempDataFolder data;
    Result r = RunProgram(VOR_CALLPROC, {"--data", Dir(data)}, Headless(), c.input);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
}

TEST(CallProcCli, TextsFromItsInputGiveWhatTheSameTextsGiveAsArguments) {
  // Input is read in blocks: many lines straddle one, half of them end in CR LF.
  std::string input;
  QStringList args{"--data", ""};
  for (int i = 0; i < 9000; ++i) {
    const std::string text = "LET A" + std::to_string(i % 40) + "=" + std::to_string(i) +
                             ":PRINT A" + std::to_string(i % 40);
    input += text + (i % 2 ? "\r\n" : "\n");
    args << QString::fromStdString(text);
  }
  TempDataFolder data, argsData;
  Result r = RunProgram(VOR_CALLPROC, {"--data", Dir(data)}, Headless(), input);
  args[1] = Dir(argsData);
  Result asArgs = RunProgram(VOR_CALLPROC, args, Headless());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(asArgs.exitCode, 0) << asArgs.err;
  EXPECT_EQ(r.out.size(), asArgs.out.size());
  EXPECT_TRUE(r.out == asArgs.out);
  EXPECT_EQ(asArgs.out.substr(0, 9), "0 \r\n1 \r\n2");
}

TEST(CallProcCli, TheLibrarysTimersRunWhileItWaitsForItsNextText) {
  // RUN leaves the stored program to the heartbeat, which ticks only while the client
  // waits for input.
  TempDataFolder data;
  QProcess p;
  p.setProcessEnvironment(Headless());
  p.start(VOR_CALLPROC, {"--data", Dir(data)});
  ASSERT_TRUE(p.waitForStarted());
  p.write("10 LET A=7\nRUN\n");
  std::string out;
  QElapsedTimer t;
  t.start();
  while (out.find("7 ") == std::string::npos && t.elapsed() < 20000) {
    p.write("PRINT A\n");
    p.waitForReadyRead(200);
    out += p.readAllStandardOutput().toStdString();
  }
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(20000));
  EXPECT_NE(out.find("7 \r\n"), std::string::npos) << out;
}

// Without --data the folder VORLASH_DATA names is served, as by the library and the
// hosts; without either, the usage says what is missing.
TEST(CallProcCli, UsageAndDataFolderErrors) {
  TempDataFolder data;
  Result none = RunProgram(VOR_CALLPROC, {"PRINT 1"}, Headless());
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_EQ(none.err.rfind("vorlash-callproc: no data folder given (--data DIR or VORLASH_DATA)\n", 0),
            0u)
      << none.err;
  data.Write("basic/README.txt", "programs\r\n");
  QProcessEnvironment named = Headless();
  named.insert("VORLASH_DATA", Dir(data));
  Result fromEnvironment = RunProgram(VOR_CALLPROC, {"SAVE FROMENV", "PRINT 1"}, named);
  EXPECT_EQ(fromEnvironment.exitCode, 0) << fromEnvironment.err;
  EXPECT_EQ(fromEnvironment.out, "1 \r\n");
  EXPECT_TRUE(data.Exists("basic/FROMENV.COB"));
  named.insert("VORLASH_DATA", Dir(data) + "/none");
  EXPECT_EQ(RunProgram(VOR_CALLPROC, {"PRINT 1"}, named).exitCode, 2);
  EXPECT_EQ(RunProgram(VOR_CALLPROC, {"--data", Dir(data), "--bogus", "PRINT 1"}, Headless()).exitCode, 2);
  Result missing = RunProgram(VOR_CALLPROC, {"--data", Dir(data) + "/none", "PRINT 1"}, Headless());
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("not a folder"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace vor::test
