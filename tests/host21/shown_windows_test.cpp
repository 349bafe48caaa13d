// Every window the hosts show, as an operator sees it: menu bars shown and drawn, and
// every control clickable where it stands, also in the windows an operator opens later.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>

#include "cad_toolbox_window.h"
#include "cad_window.h"
#include "console_window.h"
#include "line_host_app.h"
#include "live_host.h"
#include "run_events.h"
#include "window_checks.h"

namespace vor {
namespace {

using Faults = std::vector<std::string>;

void ShowEveryWindow(test::LiveHost& h) {
  for (int id = int(WindowId::Console); id <= int(WindowId::HelpViewer); ++id)
    for (int n : {0, 1}) h.app.windows().Show(WindowId(id), n);
  auto* cad = dynamic_cast<CadWindow*>(h.app.windows().Existing(WindowId::DrawingEditor));
  if (cad && cad->ToolBox()) cad->ToolBox()->show();
  QApplication::processEvents();
}

TEST(ShownWindows, VorlashBbsMenusAreDrawnAndItsControlsClickable) {
  test::LiveHost h(test::QuietLineHostProfile(), true);
  test::RunEventsFor(50);
  EXPECT_EQ(test::ShownWindowFaults(), Faults{}) << "at start";
  h.app.console().resize(h.app.console().width() + 40, h.app.console().height() + 30);
  ShowEveryWindow(h);
  EXPECT_EQ(test::ShownWindowFaults(), Faults{}) << "after a resize and every window shown";
}

TEST(ShownWindows, VornodetermMenusAreDrawnAndItsControlsClickable) {
  test::LiveHost h;
  test::RunEventsFor(50);
  EXPECT_EQ(test::ShownWindowFaults(), Faults{}) << "at start";
  ShowEveryWindow(h);
  EXPECT_EQ(test::ShownWindowFaults(), Faults{}) << "every window shown";
  // A menu bar made after its window appeared shows too.
  h.app.console().MenuBar()->addMenu("File")->addAction("Exit");
  QApplication::processEvents();
  EXPECT_EQ(test::MenuBarFaults(&h.app.console()), Faults{});
}

}  // namespace
}  // namespace vor
