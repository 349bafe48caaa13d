// The 21-line console's menus and its typed line: once a menu has closed with Escape,
// every key is the console's again, and an entry runs only from an open menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "console_window.h"
#include "line_host_app.h"
#include "live_host.h"
#include "port_settings_dialog.h"
#include "run_events.h"

namespace vor {
namespace {

// Keys as an operator types them, once the console has shown its last message (which
// moves into the history through the typed line): the heartbeat takes one key a tick,
// and the next key comes once it has.
void Type(test::LiveHost& h, const QString& keys) {
  ASSERT_TRUE(h.RunUntil([&] { return h.st().ConsoleMessage.empty(); }));
  for (QChar k : keys) {
    QTest::keyClick(QApplication::focusWidget(), k.toLatin1());
    ASSERT_TRUE(h.RunUntil([&] { return h.st().PendingKey.empty(); }));
  }
}

TEST(ConsoleMenus, ALineTypedAfterAMenuClosedReachesTheConsole) {
  test::LiveHost h(test::QuietLineHostProfile(), true);
  // The start-up's last note is in the history: no later message takes the typed line.
  ASSERT_TRUE(h.RunUntil([&] {
    for (const std::string& line : h.st().ConsoleHistory)
      if (line.find("press <F1> for help.") != std::string::npos) return true;
    return false;
  }));
  ConsoleWindow& console = h.app.console();
  console.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&console));
  QMenuBar* bar = console.MenuBar();
  ASSERT_EQ(bar->actions().size(), 3);
  for (QAction* title : bar->actions()) {
    const std::string menu = title->text().toStdString();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activePopupWidget(), title->menu()) << menu;
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    Type(h, "PRINT 7");
    EXPECT_EQ(h.st().ConsoleInputLine, "PRINT 7") << menu;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(h.RunUntil([&] { return h.st().ConsoleHistory[0] == "7 "; })) << menu;
    EXPECT_EQ(h.st().ConsoleHistory[1], "PRINT 7") << menu;
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << menu;
  }
  // No entry ran: File > Exit ends the host, Node > Node1 shows line 1's settings dialog
  // and BBS > Answer puts ATD<CR> into the other lines'.
  EXPECT_FALSE(h.ended);
  QWidget* node1 = h.app.windows().Existing(WindowId::PortSettings, 1);
  EXPECT_FALSE(node1 && node1->isVisible());
  EXPECT_NE(NodeSettingsDialog(h.app.windows(), 2)->AtCommandsText(), "ATD<CR>");
  // Alt with a letter that opens no menu types nothing either.
  QTest::keyClick(QApplication::focusWidget(), 'q', Qt::AltModifier);
  ASSERT_TRUE(h.RunUntil([&] { return h.st().PendingKey.empty(); }));
  EXPECT_EQ(h.st().ConsoleInputLine, "");
}

}  // namespace
}  // namespace vor
