#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "cansend_dialog.h"
#include "host_state.h"

namespace vor {
namespace {

TEST(CancelSendDialog, CancelAndEscSetTheFlag) {
  HostState st;
  CancelSendDialog d(st);
  EXPECT_EQ(d.windowTitle(), "MSComm Terminal");
  d.show();
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_TRUE(st.CancelSendFlag);
  EXPECT_FALSE(d.isVisible());

  st.CancelSendFlag = false;
  d.show();
  d.findChild<QPushButton*>()->click();
  EXPECT_TRUE(st.CancelSendFlag);
}

}  // namespace
}  // namespace vor
