// A terminal window and its settings dialog on a whole host: the dialog works on the
// terminal's own serial control, and the terminal's menu follows.
#include <gtest/gtest.h>

#include <QAction>
#include <QRadioButton>

#include "port_settings_dialog.h"
#include "terminal_fixture.h"

namespace vor {
namespace {

TEST(TerminalSettings, DialogMovesAnOpenLineToAnotherPort) {
  test::TerminalHost h(2);
  TerminalWindow& t = h.Opened(2, 1);
  t.Action("&Settings...")->trigger();
  auto* d = NodeSettingsDialog(h.app->windows(), 2);
  ASSERT_TRUE(d && d->isVisible());
  EXPECT_EQ(d->ComPortText(), "1");
  d->SetComPortText("2");
  d->findChild<QRadioButton*>("baud2400")->click();
  ASSERT_TRUE(d->ApplyPortSettings());
  EXPECT_EQ(t.Comm().CommPort(), 2);
  EXPECT_TRUE(t.Comm().PortOpen());
  EXPECT_TRUE(t.Action("Port &Open")->isChecked());
  EXPECT_EQ(t.Comm().Settings(), "2400,N,8,1");
  EXPECT_EQ(h.st().NodeLineSettings[2], "2400,N,8,1");
  h.st().NodeOutput[2] = "now on COM2\r\n";
  EXPECT_EQ(h.pty(2).ReadFor(13, 3000), "now on COM2\r\n");
  EXPECT_EQ(h.pty(1).ReadAvailable(), "");

  // The AT entry sends what the dialog's box holds.
  d->SetAtCommandsText("ATS0=1");
  t.SendAtCommandText();
  EXPECT_EQ(h.pty(2).ReadFor(8, 3000), "ATS0=1\r\n");

  // A port that will not open: the old number again, the port closed, the menu unchecked.
  d->SetComPortText("9");
  EXPECT_FALSE(d->ApplyPortSettings());
  EXPECT_EQ(t.Comm().CommPort(), 2);
  EXPECT_FALSE(t.Comm().PortOpen());
  EXPECT_FALSE(t.Action("Port &Open")->isChecked());
  ASSERT_FALSE(h.dialogs.shown.empty());
  EXPECT_EQ(h.dialogs.shown.back().icon, DialogIcon::Exclamation);
}

}  // namespace
}  // namespace vor
