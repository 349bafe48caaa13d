/*
 * Checks a dialog that reports cancelling through a bool its creator owns and passes in by
 * reference; Esc and the button both set it.
 */
#include "cansend_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "event_counter.h"

namespace vor {
namespace {

TEST(CancelSendDialog, CancelAndEscSetTheFlag) {
  bool cancel = false;
  CancelSendDialog d(cancel);
  EXPECT_EQ(d.windowTitle(), "MSComm Terminal");
  d.show();
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_TRUE(cancel);
  EXPECT_FALSE(d.isVisible());

  // The test clears the flag itself, so the second check proves the button and not the earlier
  // Esc.
  cancel = false;
  d.show();
  d.findChild<QPushButton*>()->click();
  EXPECT_TRUE(cancel);
}

TEST(CancelSendDialog, ComesAboveOtherWindowsWithoutBeingHiddenAndShownAgain) {
  bool cancel = false;
  CancelSendDialog d(cancel);
  // Counting starts before show(). Qt hides a visible window when setWindowFlags changes its
  // flags, so raising the dialog that way would be counted.
  test::EventCounter hides(&d, QEvent::Hide);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
  ASSERT_TRUE(d.windowHandle());
  // The native window is asked too, since the widget's flags alone do not show what reached it.
  EXPECT_TRUE(d.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(hides.count, 0);
}

}  // namespace
}  // namespace vor
