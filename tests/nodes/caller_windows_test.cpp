/*
 * Checks what a caller at the host's own screen sees and sends, first through plain functions and
 * then through live windows driven by key and mouse events. Typed keys gather in an input line in
 * the host state, and Enter turns them into a BBS@REQUESTPAGE queued in NodeOutput[1]. In the
 * other direction, statements run on channel VBTERM change the page or show and hide the login
 * dialog. Painting runs on a timer, so checks of printed text have to let events run first.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

#include "caller_side.h"
#include "caller_windows.h"
#include "console_window.h"
#include "dispatcher.h"
#include "host_app.h"
#include "live_host.h"
#include "test_host.h"

namespace vor {
namespace {

// Of 30 finished lines the first 30 - 23 = 7 go. The tail "part" has no CR, so it is kept on top
// of the 23 and not counted as one of them.
TEST(CallerSide, TrimKeepsTheLast23LinesAndTheUnfinishedOne) {
  std::string text, expected;
  for (int i = 1; i <= 30; ++i) {
    std::string line = "line " + std::to_string(i) + "\r\n";
    text += line;
    if (i > 7) expected += line;
  }
  text += "part";
  TrimToLastLines(text);
  EXPECT_EQ(text, expected + "part");
  TrimToLastLines(text);  // 23 CRs: left as it is
  EXPECT_EQ(text, expected + "part");
}

// Keys arrive as character codes: 8 is backspace, 13 is Enter. Backspace on an empty line must
// leave it empty, yet it is still noted in LastKeyText like other keys.
TEST(CallerSide, TypedKeysAndEnter) {
  test::TestHost h;
  BbsWindowKeyPress(h.host, 8);  // backspace on an empty line
  EXPECT_EQ(h.host.state.BbsWindowInputLine, "");
  for (char c : std::string("mx")) BbsWindowKeyPress(h.host, c);
  BbsWindowKeyPress(h.host, 8);
  EXPECT_EQ(h.host.state.BbsWindowInputLine, "m");
  EXPECT_EQ(h.host.state.LastKeyText, "\b");
  BbsWindowKeyPress(h.host, 8);
  BbsWindowKeyPress(h.host, 13);  // Enter on an empty line still asks: the first free row
  EXPECT_EQ(h.host.state.BbsWindowText, "\r\n");
  // With nothing typed the page name is empty, so the blank after the command stands right before
  // the line end. The request goes to the line's output; its input stays untouched.
  EXPECT_EQ(h.host.state.NodeOutput[1], "BBS@REQUESTPAGE \r\n\r");
  EXPECT_EQ(h.host.state.NodeInput[1], "");
}

// The result stays within 0 to 230, and a text that is not wholly a number comes back as it was:
// "7x" does not become 8. LauncherNumber is the reading side, rounding 2.6 to 3 and taking "x" as
// 0.
TEST(CallerSide, LauncherNumberBox) {
  struct Case { const char* box; int delta; const char* result; } cases[] = {
      {"0", -1, "0"}, {"0", +1, "1"}, {"5", -1, "4"}, {"230", +1, "230"}, {"229", +1, "230"},
      {"abc", +1, "abc"}, {"", -1, ""}, {"7x", +1, "7x"}};
  for (const Case& c : cases) EXPECT_EQ(StepLauncherNumber(c.box, c.delta), c.result) << c.box;
  EXPECT_EQ(LauncherNumber("2.6"), 3);
  EXPECT_EQ(LauncherNumber("x"), 0);
}

struct LiveHost : test::LiveHost {
  template <class W>
  W* Window(WindowId id, int n = 0) { return Get<W>(id, n); }
};

TEST(CallerWindows, BbsWindowShowsPagesAndSendsTypedChoices) {
  LiveHost h;
  auto* bbs = h.Window<BbsWindow>(WindowId::BbsWindow);
  ASSERT_TRUE(bbs);
  EXPECT_TRUE(bbs->isVisible());
  EXPECT_EQ(bbs->windowTitle(), "bbs window");
  EXPECT_EQ(bbs->RepaintTimer().interval(), 234);
  // The text appears only once the repaint timer has fired, so the test runs events until it does
  // instead of reading at once.
  ASSERT_TRUE(h.RunUntil([&] { return bbs->Printed().starts_with("< not connected >\r\n"); }));

  QWidget* bar = h.app.windows().Existing(WindowId::MenuBar);
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->isVisible());
  bbs->move(300, 400);
  // The bar keeps 1234 twips above the window. The expected distance is converted for this window,
  // so the test assumes no fixed number of pixels.
  EXPECT_EQ(bar->pos(), QPoint(300, 400 - TwipsToPixelsY(bbs, 1234)));
  // At the top of the screen the BBS window moves down to make room for the bar above it:
  // neither covers the other.
  const int screenTop = bbs->screen()->availableGeometry().top();
  bbs->move(200, screenTop);
  EXPECT_EQ(bbs->pos(), QPoint(200, screenTop + TwipsToPixelsY(bbs, 1234)));
  EXPECT_EQ(bar->pos(), QPoint(200, screenTop));

  // BBS@CLS comes first so that the new page starts at the top; otherwise the starts_with check
  // below would still meet the "not connected" line. The choice pairs the word NEWS with the file
  // news.txt.
  h.Run("BBS@CLS\r\nBBS@TEXT Pick one\r\nBBS@CHOICE NEWS news.txt PAGE\r\n", "VBTERM");
  QTest::keyClicks(bbs, "news");
  QTest::keyClick(bbs, Qt::Key_Return);
  // The lower-case "news" matches the choice NEWS, and the request carries the choice's file, not
  // the typed word.
  EXPECT_EQ(h.st().NodeOutput[1], "BBS@REQUESTPAGE news.txt\r\n\r");
  ASSERT_TRUE(h.RunUntil([&] { return bbs->Printed().starts_with("Pick one \r\nnews\r\n\r\n"); }));
  QImage shot = bbs->grab().toImage();
  shot.save(QString::fromStdString(test::ArtifactPath("bbs_window.png").string()));
}

TEST(CallerWindows, LoginDialogSendsMaskedPasswordAndHidesOnAnswer) {
  LiveHost h;
  h.Run("BBS@LOGIN", "VBTERM");
  auto* login = h.Window<LoginDialog>(WindowId::LoginDialog);
  ASSERT_TRUE(login);
  EXPECT_TRUE(login->isVisible());
  EXPECT_EQ(login->windowTitle(), "BBSLOGINFRM");
  EXPECT_EQ(login->passwordBox()->echoMode(), QLineEdit::Password);
  QTest::keyClicks(login->userBox(), "bob");
  QTest::keyClicks(login->passwordBox(), "top secret");
  h.st().NodeOutput[1] = "CHAT,1,hi\r";  // waiting output is kept
  QTest::mouseClick(login->loginButton(), Qt::LeftButton);
  // The login statement is added behind the chat that was waiting. User and password are joined by
  // one blank, and the blank inside the password is sent as typed.
  EXPECT_EQ(h.st().NodeOutput[1], "CHAT,1,hi\rBBS@USERNAME bob top secret\r\n\r");
  EXPECT_TRUE(login->isVisible());  // it stays until the host hides it
  EXPECT_FALSE(login->grab().isNull());
  h.Run("BBS@LOGINHIDE", "VBTERM");
  EXPECT_FALSE(login->isVisible());
}

TEST(CallerWindows, TerminalLauncherShowsByNumber) {
  LiveHost h;
  h.app.windows().Show(WindowId::TerminalLauncher, 0);
  auto* launcher = h.Window<TerminalLauncherWindow>(WindowId::TerminalLauncher);
  ASSERT_TRUE(launcher);
  EXPECT_EQ(launcher->windowTitle(), "terminal windows");
  EXPECT_EQ(launcher->numberBox()->text(), "0");
  QTest::mouseClick(launcher->button("/\\"), Qt::LeftButton);
  EXPECT_EQ(launcher->numberBox()->text(), "0");
  launcher->numberBox()->setText("25");
  QTest::mouseClick(launcher->button("Show Terminal"), Qt::LeftButton);
  // Number 25 opens no terminal, though the box accepts it as text.
  EXPECT_EQ(h.app.windows().Existing(WindowId::Terminal, 25), nullptr);
  QTest::mouseClick(launcher->button("/\\"), Qt::LeftButton);
  QTest::mouseClick(launcher->button("Show Settings"), Qt::LeftButton);
  ASSERT_TRUE(h.app.windows().Existing(WindowId::PortSettings, 24));
  EXPECT_TRUE(h.app.windows().Existing(WindowId::PortSettings, 24)->isVisible());
  // The numbered buttons go by their own number: terminal 6 opens while the box still reads 24.
  QTest::mouseClick(launcher->button("Term 6"), Qt::LeftButton);
  ASSERT_TRUE(h.app.windows().Existing(WindowId::Terminal, 6));
}

}  // namespace
}  // namespace vor
