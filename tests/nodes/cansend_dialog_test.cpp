#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "cansend_dialog.h"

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

}  // namespace
}  // namespace vor
