// The real VORmnger binary on a virtual X display, ended as a user ends it: by closing
// its frame window (the close request a window manager's close button sends). It starts
// as on a Wayland desktop whose compositor answers but whose Qt has no Wayland plugin,
// and as under cron without a runtime folder: it runs on X and says nothing of either.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>

#include "listeners.h"
#include "run_events.h"
#include "test_host.h"
#include "virtual_display.h"
#include "x_window.h"

namespace vor {
namespace {

TEST(VormngerBinary, StartsOnADataFolderAndEndsWhenItsFrameIsClosed) {
  test::VirtualDisplay x;
  if (x.name.empty()) GTEST_SKIP() << "no virtual X display (Xvfb) here";
  test::TempDataFolder data;
  data.Write("bbs/menu.txt", "BBS@TEXT hello\r\n");

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", QString::fromStdString(x.name));
  for (const char* name : {"QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE", "WAYLAND_DISPLAY"})
    env.remove(name);
  // A compositor's socket that takes clients; where Qt has its Wayland plugin the program
  // would rightly try it, so the session is a Wayland one only where the plugin is missing.
  test::TempDataFolder runtime;
  const std::string socket = (runtime.path() / "wayland-test").string();
  test::Listener compositor(socket);
  ASSERT_TRUE(compositor.listening());
  if (!test::WaylandPluginInstalled()) {
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("WAYLAND_DISPLAY", QString::fromStdString(socket));
  }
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
  EXPECT_EQ(program.readAllStandardError().toStdString(), "");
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
