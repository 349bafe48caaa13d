// Two complete hosts in one process, joined by a null-modem cable of pseudo-terminals.
#include <gtest/gtest.h>

#include "host_app.h"
#include "null_modem.h"
#include "terminal_window.h"
#include "test_host.h"

namespace vor {
namespace {

struct Side {
  test::TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  std::unique_ptr<HostApp> app;
  explicit Side(const std::string& device) {
    temp.Write("comports.ini", "COM1=" + device + "\n");
    app = std::make_unique<HostApp>(temp.path(), &dialogs, &launcher);
    app->Start();
  }
  TerminalWindow& OpenTerminal(int n) {
    auto* w = qobject_cast<TerminalWindow*>(app->windows().Window(WindowId::Terminal, n));
    w->MOpen_Click();
    EXPECT_TRUE(w->Comm().PortOpen());
    return *w;
  }
};

TEST(TwoHosts, CallerLineIsRunByTheHostAndTheAnswerComesBack) {
  test::NullModem cable;
  ASSERT_TRUE(cable.ok());
  Side caller(cable.deviceA()), host(cable.deviceB());
  caller.OpenTerminal(0);  // the caller's main terminal: line 1
  host.OpenTerminal(5);    // the host's line 5
  caller.app->state().NodeMode[1] = "";  // the caller only collects what comes back

  caller.app->state().NodeOutput[1] = "PRINT 42\r";
  ASSERT_TRUE(test::RunEventsUntil([&] { return caller.app->state().NodeInput[1].size() >= 5; }, 10000));
  EXPECT_EQ(caller.app->state().NodeInput[1], "42 \r\n");
  EXPECT_EQ(host.app->state().NodeInput[5], "");
  EXPECT_TRUE(caller.dialogs.shown.empty());
  EXPECT_TRUE(host.dialogs.shown.empty());
}

}  // namespace
}  // namespace vor
