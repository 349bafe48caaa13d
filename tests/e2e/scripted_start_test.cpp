// What the command line's --open and --login ask of a started host.
#include <gtest/gtest.h>

#include "live_host.h"
#include "pty_pair.h"
#include "serial.h"
#include "terminal_window.h"

namespace vor {
namespace {

TEST(ScriptedStart, OpenTerminalPortOpensItOnceAndARefusalComesBackWithoutABox) {
  test::PtyPair pty;
  ASSERT_TRUE(pty.ok());
  test::LiveHost h(false);
  h.temp.Write("comports.ini", "COM1=" + pty.device() + "\r\n");
  h.Start();
  std::string error;
  ASSERT_TRUE(h.app.OpenTerminalPort(2, error)) << error;
  auto* t2 = h.Get<TerminalWindow>(WindowId::Terminal, 2);
  ASSERT_NE(t2, nullptr);
  EXPECT_TRUE(t2->Comm().PortOpen());
  EXPECT_TRUE(h.app.OpenTerminalPort(2, error));  // asked again: it stays open
  EXPECT_TRUE(t2->Comm().PortOpen());
  // Terminal 3 is on the same com port, which terminal 2 holds: refused, in words.
  error.clear();
  EXPECT_FALSE(h.app.OpenTerminalPort(3, error));
  EXPECT_FALSE(error.empty());
  const std::string held = error;
  EXPECT_FALSE(h.app.OpenTerminalPort(25, error));
  EXPECT_TRUE(h.dialogs.shown.empty());
  // Each refusal is said on the console too, a note of its own.
  EXPECT_TRUE(test::ConsoleShowed(h.st(), "terminal 3: " + held));
  EXPECT_TRUE(test::ConsoleShowed(h.st(), "terminal 25: no terminal 25"));

  h.app.ForceLogin();
  EXPECT_NE(h.st().NodeOutput[1].find("BBS@OPEN\r\n"), std::string::npos);
  QWidget* bbs = h.app.windows().Existing(WindowId::BbsWindow);
  ASSERT_NE(bbs, nullptr);
  EXPECT_TRUE(bbs->isVisible());
}

}  // namespace
}  // namespace vor
