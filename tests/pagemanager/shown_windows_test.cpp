// The page manager's windows as an operator sees them: the frame's menus opening with
// Alt and their letters, no control over another and every caption whole, its dialogs
// too.
#include <gtest/gtest.h>

#include "manager_fixture.h"
#include "manager_windows.h"
#include "run_events.h"
#include "test_host.h"
#include "window_checks.h"

namespace vor {
namespace {

TEST(ShownWindows, PageManagerWindowsAreLaidOutAndTheirMenusTakeKeys) {
  test::Manager m;
  ManagerFrame frame(m.pm, m.t.clock);
  frame.show();
  frame.loadSave->show();
  frame.insert->ShowMode("TEXT", true);
  test::RunEventsFor(100);
  EXPECT_EQ(test::ShownWindowFaults(), std::vector<std::string>{});
  test::KeepShownWindows("shown_pagemanager");
}

}  // namespace
}  // namespace vor
