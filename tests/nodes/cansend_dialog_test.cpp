#include "cansend_dialog.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QWindow>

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

  cancel = false;
  d.show();
  d.findChild<QPushButton*>()->click();
  EXPECT_TRUE(cancel);
}

TEST(CancelSendDialog, ComesAboveOtherWindowsWithoutBeingHiddenAndShownAgain) {
  bool cancel = false;
  CancelSendDialog d(cancel);
  int hides = 0;
  struct Count : QObject {
    int& n;
    explicit Count(int& c) : n(c) {}
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Hide) ++n;
      return false;
    }
  } count(hides);
  d.installEventFilter(&count);
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  EXPECT_TRUE(d.windowFlags() & Qt::WindowStaysOnTopHint);
  ASSERT_TRUE(d.windowHandle());
  EXPECT_TRUE(d.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(hides, 0);
  d.removeEventFilter(&count);
}

}  // namespace
}  // namespace vor
