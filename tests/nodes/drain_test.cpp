#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>

#include "terminal_fixture.h"

namespace vor {
namespace {

using test::TerminalHost;

int Asked(const ScriptedDialogs& d) {
  int n = 0;
  for (const auto& s : d.shown)
    if (s.text == "Data cannot be sent") {
      EXPECT_EQ(s.buttons, DialogButtons::AbortRetryIgnore);
      EXPECT_EQ(s.icon, DialogIcon::Question);
      ++n;
    }
  return n;
}

TEST(TerminalDrain, StuckOutputWaitsThenAsksAndEachAnswerDoesItsPart) {
  test::SteppingClock clock;
  TerminalHost h(2, nullptr, &clock);
  TerminalWindow& t = h.Opened(2, 2);
  std::string error;
  ASSERT_TRUE(t.Comm().Output(std::string(64 * 1024, 'x'), error));
  ASSERT_GT(t.Comm().OutBufferCount(), 0);  // the peer reads nothing

  // Abort: the window and the port stay. The pump went on sending while it waited.
  h.st().NodeOutput[2] = "queued meanwhile\r\n";
  h.dialogs.answers = {DialogAnswer::Abort};
  t.close();
  EXPECT_EQ(Asked(h.dialogs), 1);
  EXPECT_TRUE(t.isVisible());
  EXPECT_TRUE(t.Comm().PortOpen());
  EXPECT_EQ(h.st().NodeOutput[2], "");

  // Retry waits again and asks again; Ignore stops waiting and closes the port. E&xit
  // leaves the window on the screen.
  h.dialogs.answers = {DialogAnswer::Retry, DialogAnswer::Ignore};
  t.Action("E&xit")->trigger();
  EXPECT_EQ(Asked(h.dialogs), 3);
  EXPECT_FALSE(t.Comm().PortOpen());
  EXPECT_FALSE(t.Action("Port &Open")->isChecked());
  EXPECT_TRUE(t.isVisible());

  // With the port closed, unloading returns at once.
  h.dialogs.shown.clear();
  t.close();
  EXPECT_TRUE(h.dialogs.shown.empty());
  EXPECT_FALSE(t.isVisible());
}

TEST(TerminalDrain, OutputThatDrainsClosesWithoutAsking) {
  TerminalHost h(2);  // the real clock
  TerminalWindow& t = h.Opened(3, 1);
  std::string error;
  const std::string page(64 * 1024, 'y');
  ASSERT_TRUE(t.Comm().Output(page, error));
  std::string got;
  QTimer reader;
  QObject::connect(&reader, &QTimer::timeout, [&] { got += h.pty(1).ReadAvailable(); });
  reader.start(5);
  t.Action("E&xit")->trigger();
  EXPECT_FALSE(t.Comm().PortOpen());
  EXPECT_EQ(Asked(h.dialogs), 0);
  got += h.pty(1).ReadAvailable();
  EXPECT_EQ(got.size(), page.size());
  EXPECT_TRUE(got == page);
}

}  // namespace
}  // namespace vor
