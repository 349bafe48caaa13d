// A caller hangs up in the middle of a music stream: the host goes on serving its other
// lines, and the share ends with the call and frees its slot.
#include <gtest/gtest.h>

#include "node_list_window.h"
#include "protocol.h"
#include "terminal_fixture.h"

namespace vor {
namespace {

TEST(MusicHangUp, OtherLinesKeepTheirServiceAndTheHungUpShareEnds) {
  test::TerminalHost h(2);
  h.temp.Write("MUSIC/LONG.MID", "a1\r\na2\r\na3\r\na4\r\na5\r\n");
  h.temp.Write("MUSIC/SHORT.MID", "b1\r\nb2\r\nb3\r\n");
  h.Opened(2, 1);
  h.Opened(3, 2);
  OpenMusicShare(h.app->host(), "NODE2", "LONG.MID");
  OpenMusicShare(h.app->host(), "NODE3", "SHORT.MID");
  auto& shares = h.st().MusicShareTable;
  ASSERT_EQ(shares[0].state, "OPEN");
  ASSERT_EQ(shares[1].state, "OPEN");

  std::string line2 = h.pty(1).ReadFor(std::string("BBS@MUSICDATA a1\r\n").size(), 3000);
  ASSERT_NE(line2.find("BBS@MUSICDATA a1"), std::string::npos) << line2;
  h.pty(1).CloseMaster();  // the caller on line 2 hangs up

  const std::string expected3 =
      "BBS@MUSICDATA b1\r\n\rBBS@MUSICDATA b2\r\n\rBBS@MUSICDATA b3\r\nBBS@MUSICEND\r\n\r";
  std::string line3;
  ASSERT_TRUE(test::RunEventsUntil(
      [&] {
        line3 += h.pty(2).ReadAvailable();
        return line3.size() >= expected3.size();
      },
      6000));
  EXPECT_EQ(line3, expected3);

  h.pty(2).Write("PRINT 5\r");  // line 3 is still served by the interpreter
  EXPECT_EQ(h.pty(2).ReadFor(4, 3000), "5 \r\n");

  EXPECT_TRUE(test::RunEventsUntil([&] { return shares[0].state == "CLOSED"; }, 6000));
  EXPECT_EQ(shares[0].channel, "");
  EXPECT_FALSE(shares[0].file);
}

}  // namespace
}  // namespace vor
