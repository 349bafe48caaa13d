// The real VORmnger binary on a virtual X display, ended as a user ends it: by closing
// its frame window (the close request a window manager's close button sends).
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <filesystem>
#include <string>

#include "run_events.h"
#include "test_host.h"
#include "x_window.h"

namespace vor {
namespace {

// Xvfb picks a free display number itself and writes it; the display is ready once a
// client connects. It never resets: by default an X server resets when its last client
// leaves (here the test's own look for the window), refusing the program meanwhile.
struct VirtualDisplay {
  QProcess server;
  std::string name;
  VirtualDisplay() {
    server.start("Xvfb", {"-displayfd", "1", "-noreset", "-nolisten", "tcp", "-screen", "0",
                          "1280x800x24"});
    if (!server.waitForStarted(3000)) return;
    std::string number;
    test::RunEventsUntil(
        [&] {
          number += server.readAllStandardOutput().toStdString();
          return number.find('\n') != std::string::npos ||
                 server.state() == QProcess::NotRunning;
        },
        30000);
    number.erase(std::remove_if(number.begin(), number.end(),
                                [](char c) { return c < '0' || c > '9'; }),
                 number.end());
    if (number.empty()) return;
    if (test::RunEventsUntil([&] { return test::XDisplayAnswers(":" + number); }, 30000))
      name = ":" + number;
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
