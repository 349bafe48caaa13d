// Every window the library can show, as an operator sees it: menus opening with Alt and
// their letters, no control over another and every caption whole.
#include <gtest/gtest.h>

#include "every_window.h"
#include "library_app.h"
#include "run_events.h"
#include "test_host.h"
#include "window_checks.h"

namespace vor {
namespace {

TEST(ShownWindows, LibraryWindowsAreLaidOutAndTheirMenusTakeKeys) {
  test::TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  LibraryApp app(temp.path(), &dialogs, &launcher);
  app.Start();
  test::ShowEveryWindow(app.windows());
  test::RunEventsFor(50);
  EXPECT_EQ(test::ShownWindowFaults(), std::vector<std::string>{});
  test::KeepShownWindows("shown_library");
}

}  // namespace
}  // namespace vor
