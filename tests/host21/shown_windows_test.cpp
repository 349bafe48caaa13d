// Every window the hosts show, as an operator sees it: menu bars shown and drawn and
// opening with Alt and their letters, every control clickable where it stands, none over
// another and every caption whole, also in the windows an operator opens later.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>

#include "console_window.h"
#include "every_window.h"
#include "line_host_app.h"
#include "live_host.h"
#include "run_events.h"
#include "window_checks.h"

namespace vor {
namespace {

using Faults = std::vector<std::string>;

TEST(ShownWindows, VorlashBbsWindowsAreLaidOutAndTheirMenusTakeKeys) {
  test::LiveHost h(test::QuietLineHostProfile(), true);
  test::RunEventsFor(50);
  EXPECT_EQ(test::ShownWindowFaults(), Faults{}) << "at start";
  h.app.console().resize(h.app.console().width() + 40, h.app.console().height() + 30);
  test::ExpectEveryWindowRight(h.app.windows(), "shown_vorlash");
}

TEST(ShownWindows, VornodetermWindowsAreLaidOutAndTheirMenusTakeKeys) {
  test::LiveHost h;
  test::RunEventsFor(50);
  EXPECT_EQ(test::ShownWindowFaults(), Faults{}) << "at start";
  test::ExpectEveryWindowRight(h.app.windows(), "shown_vornodeterm");
  // A menu bar made after its window appeared shows too.
  h.app.console().MenuBar()->addMenu("File")->addAction("Exit");
  QApplication::processEvents();
  EXPECT_EQ(test::MenuBarFaults(&h.app.console()), Faults{});
}

}  // namespace
}  // namespace vor
