// The real VORmnger binary on a virtual X display, ended as a user ends it: by closing
// its frame window (the close request a window manager's close button sends).
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>

#include "run_events.h"
#include "test_host.h"
#include "x_window.h"

namespace vor {
namespace {

struct VirtualDisplay {
  QProcess server;
  std::string name;
  VirtualDisplay() {
    for (int n = 200 + getpid() % 400, tries = 0; tries < 20; ++n, ++tries) {
      if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
      name = ":" + std::to_string(n);
      server.start("Xvfb", {QString::fromStdString(name), "-nolisten", "tcp", "-screen", "0",
                            "1280x800x24"});
      if (!server.waitForStarted(3000)) return;
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (test::RunEventsUntil([&] { return std::filesystem::exists(socket); }, 5000)) return;
      server.kill();
      server.waitForFinished();
    }
    name.clear();
  }
  ~VirtualDisplay() {
    server.terminate();
    server.waitForFinished(3000);
  }
};

TEST(VormngerBinary, StartsOnADataFolderAndEndsWhenItsFrameIsClosed) {
  VirtualDisplay x;
  if (x.name.empty()) GTEST_SKIP() << "no virtual X display (Xvfb) here";
  test::TempDataFolder data;
  data.Write("bbs/menu.txt", "BBS@TEXT hello\r\n");

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString::fromStdString(x.name));
  env.insert("QT_QPA_PLATFORM", "xcb");
  program.setProcessEnvironment(env);
  program.start(VOR_VORMNGR, {"--data", QString::fromStdString(data.path().string())});
  ASSERT_TRUE(program.waitForStarted(5000));

  const char* kTitle = "Vorlash Account Manager";
  ASSERT_TRUE(test::RunEventsUntil([&] { return test::XWindowExists(x.name, kTitle); }, 10000))
      << program.readAllStandardError().toStdString();
  test::RunEventsFor(300);
  EXPECT_EQ(program.state(), QProcess::Running);
  ASSERT_TRUE(test::XRequestClose(x.name, kTitle));
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(data.Read("bbs/menu.txt"), "BBS@TEXT hello\r\n");  // closing saves nothing
}

TEST(VormngerBinary, RefusesAMissingDataFolder) {
  QProcess program;
  program.start(VOR_VORMNGR, {"--data", "/nonexistent/folder/for/vormnger"});
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitCode(), 2);
  EXPECT_NE(program.readAllStandardError().indexOf("does not exist"), -1);
}

}  // namespace
}  // namespace vor
