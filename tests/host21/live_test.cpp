// The 21-line profile on a complete host with its console window and real timers: an
// unattended start raises no box, the bridge timer runs from the load, and what a
// caller sends on line 21 is served by the heartbeat under the caller's refusals.
#include <gtest/gtest.h>

#include <memory>

#include "console_window.h"
#include "host_app.h"
#include "profile.h"
#include "run_events.h"
#include "test_host.h"

namespace vor {
namespace {

struct Live21 {
  test::TempDataFolder temp;
  ScriptedDialogs dialogs;
  RecordingLauncher launcher;
  std::unique_ptr<HostApp> app;
  Live21() {
    temp.Write("qbasic/incom.txt", " \r\n");
    temp.Write("greeting.txt", "welcome\r\n");
    app = std::make_unique<HostApp>(temp.path(), &dialogs, &launcher, nullptr, host21::Profile());
    app->Start();
  }
  HostState& st() { return app->state(); }
};

TEST(Host21Live, StartsUnattendedAndServesLineTwentyOne) {
  Live21 h;
  EXPECT_TRUE(h.dialogs.shown.empty());
  EXPECT_EQ(h.app->console().windowTitle().toStdString(), "Vorlash BBS basic prompt");
  EXPECT_TRUE(h.app->console().BridgeTimer().isActive());
  EXPECT_EQ(h.app->console().BridgeTimer().interval(), 240);
  // The bridge timer hands the greeting to the agent character.
  EXPECT_TRUE(test::RunEventsUntil([&] { return h.st().AgentSpeechQueue.empty(); }, 10000));

  h.st().NodeInput[21] = "PRINT 7\r\n";
  ASSERT_TRUE(test::RunEventsUntil([&] { return !h.st().NodeOutput[21].empty(); }, 10000));
  EXPECT_EQ(h.st().NodeOutput[21], "7 \r\n");
}

TEST(Host21Live, ACallersWordsStayOnItsLine) {
  Live21 h;
  h.st().GrconTarget = "NODE3";
  const auto macros = h.st().FunctionKeyMacros;
  h.st().NodeInput[21] =
      "VBTERMLOGIN:SYS SETF1 DOSPROMPT:SENDNODE11 x:NODEOUT 2 x:SYS GRCON 5:CIRCLE 1 2 3 4:"
      "GRPRINT 1 2 3 x:PRINT 1\r\n";
  ASSERT_TRUE(test::RunEventsUntil([&] { return !h.st().NodeOutput[21].empty(); }, 10000));
  EXPECT_EQ(h.st().NodeOutput[21], "1 \r\n");
  for (size_t n = 0; n < h.st().NodeOutput.size(); ++n) {
    if (n != 21) {
      EXPECT_EQ(h.st().NodeOutput[n], "") << n;
    }
  }
  EXPECT_EQ(h.st().FunctionKeyMacros, macros);
  EXPECT_EQ(h.st().GrconTarget, "NODE3");
  EXPECT_TRUE(h.dialogs.shown.empty());
}

}  // namespace
}  // namespace vor
