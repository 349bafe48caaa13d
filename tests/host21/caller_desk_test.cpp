// Every statement word from a serial line, on the 24-line host and on VorlashBBS with all
// their windows: none reaches the operator's desk, and the login prompt of a board comes
// up in front only while the operator works in that call's windows.
#include <gtest/gtest.h>

#include <filesystem>

#include "caller_desk.h"
#include "line_host_app.h"
#include "live_host.h"
#include "protocol.h"

namespace vor {
namespace {

namespace fs = std::filesystem;

TEST(CallerDesk, NoWordFromALineReachesTheOperatorsDesk) {
  struct Case {
    const char* what;
    BuildProfile profile;
  } cases[] = {{"Vornodeterm", BuildProfile()}, {"VorlashBBS", test::QuietLineHostProfile()}};
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::LiveHost h(c.profile, false);
    fs::copy(VOR_DEMO_DIR, h.temp.path(), fs::copy_options::recursive);
    h.Start();
    test::RunEventsFor(50);
    EXPECT_EQ(test::WordsNotSent(*h.host().profile.statements), std::vector<std::string>{});
    for (const char* channel : {"VBTERM", "NODE2"})
      EXPECT_EQ(test::CallerDeskFaults(h.host(), h.app.windows(), h.dialogs, h.launcher, channel),
                std::vector<std::string>{});
  }
}

TEST(CallerDesk, ABoardsLoginPromptComesInFrontOnlyForTheOperatorsCall) {
  test::LiveHost h(false);
  h.Start();
  h.app.windows().Show(WindowId::BbsWindow, 0);  // the operator's call on line 1
  QWidget* bbs = h.app.windows().Window(WindowId::BbsWindow);
  QWidget* console = h.app.windows().Window(WindowId::Console);
  // The board's BBS@LOGIN with the operator's keyboard in one window: true when the
  // prompt came up in front for the operator.
  auto prompt = [&](QWidget* working, const char* channel) {
    h.app.windows().Hide(WindowId::LoginDialog, 0);
    working->activateWindow();
    test::RunEventsUntil([&] { return QApplication::activeWindow() == working; }, 1000);
    h.Run("BBS@LOGIN\r\n", channel);
    QWidget* login = h.app.windows().Existing(WindowId::LoginDialog);
    EXPECT_TRUE(login && login->isVisible()) << channel;
    return login && !login->testAttribute(Qt::WA_ShowWithoutActivating);
  };
  EXPECT_TRUE(prompt(bbs, "VBTERM"));  // the operator works in the call on line 1
  EXPECT_FALSE(prompt(console, "VBTERM"));
  EXPECT_FALSE(prompt(bbs, "NODE2"));  // the calling side calls on line 1 only
  EXPECT_TRUE(prompt(console, "PROMPT"));  // the operator's own
  // The prompt that answers the operator's Force Login is the operator's, wherever the
  // keyboard went meanwhile; once, and not past the call's end.
  h.app.ForceLogin();
  EXPECT_TRUE(prompt(console, "VBTERM"));
  EXPECT_FALSE(prompt(console, "VBTERM"));
  h.app.ForceLogin();
  EndLineCall(h.host(), 1);
  EXPECT_FALSE(prompt(console, "VBTERM"));
}

}  // namespace
}  // namespace vor
