// Every window the runner can show, as an operator sees it: menus opening with Alt and
// their letters, no control over another and every caption whole (its drawing editor's
// tool box too).
#include <gtest/gtest.h>

#include "every_window.h"
#include "host_app.h"
#include "runner_registry.h"
#include "test_host.h"

namespace vor {
namespace {

TEST(ShownWindows, RunnerWindowsAreLaidOutAndTheirMenusTakeKeys) {
  test::TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  HostApp app(temp.path(), &dialogs, &launcher, nullptr, RunnerAppProfile());
  app.Start();
  test::ExpectEveryWindowRight(app.windows(), "shown_runner");
}

}  // namespace
}  // namespace vor
