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
    EXPECT_TRUE(test::RunEventsUntil([&] { return QApplication::activeWindow() == working; }, 10000));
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

// The board hides its login prompt once the login is through: the keyboard the operator
// typed the login with goes on to the call's BBS window, however the window manager
// would have handed it on; a prompt that came up behind takes nothing from the console.
TEST(CallerDesk, TheLoginPromptGoingHandsTheKeyboardToTheCallsBbsWindow) {
  test::LiveHost h(false);
  h.Start();
  QWidget* console = h.app.windows().Window(WindowId::Console);
  h.app.ForceLogin();
  QWidget* bbs = h.app.windows().Window(WindowId::BbsWindow);
  console->activateWindow();  // the keyboard had gone back to the console meanwhile
  ASSERT_TRUE(test::RunEventsUntil([&] { return QApplication::activeWindow() == console; }, 10000));
  h.Run("BBS@LOGIN\r\n", "VBTERM");
  QWidget* login = h.app.windows().Existing(WindowId::LoginDialog);
  ASSERT_TRUE(login);
  ASSERT_TRUE(test::RunEventsUntil([&] { return QApplication::activeWindow() == login; }, 10000));
  h.Run("BBS@LOGINHIDE\r\n", "VBTERM");
  EXPECT_FALSE(login->isVisible());
  EXPECT_TRUE(test::RunEventsUntil([&] { return QApplication::activeWindow() == bbs; }, 10000));

  h.Run("BBS@LOGIN\r\n", "VBTERM");  // no longer the operator's: it comes up behind
  console->activateWindow();
  ASSERT_TRUE(test::RunEventsUntil([&] { return QApplication::activeWindow() == console; }, 10000));
  h.Run("BBS@LOGINHIDE\r\n", "VBTERM");
  test::RunEventsFor(50);
  EXPECT_EQ(QApplication::activeWindow(), console);
}

}  // namespace
}  // namespace vor
