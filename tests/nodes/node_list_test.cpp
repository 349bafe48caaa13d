/*
 * Checks the music pump and the texts of the node list without opening a window. Shares sit in a
 * table in the host state; each tick takes one line from every open share's file, queues it in the
 * NodeOutput entry of the share's line if the file name counts as music, and closes the share with
 * its last line. The view functions turn the same state, together with values from the window's
 * boxes, into text. The number buttons and the ramdisk list are checked through tables of input
 * and result.
 */
#include "node_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "startup.h"
#include "test_host.h"

namespace vor {
namespace {

// A share as the dispatcher opens it on "BBS@REQUESTMUSIC".
void OpenShare(test::TestHost& t, size_t slot, const std::string& channel, const std::string& name,
               const std::string& bytes) {
  // The file has to exist before the stream below opens it for reading.
  t.temp.Write("MUSIC/" + name, bytes);
  MusicShare& s = t.host.state.MusicShareTable[slot];
  s.channel = channel;
  s.fileName = name;
  // The slot number carries a blank in front, which the music view later shows as "_  1 _".
  s.slot = " " + std::to_string(slot);
  s.state = "OPEN";
  // Binary mode hands over the bytes as written, so the pump itself has to tell CR, LF and CR LF
  // apart.
  s.file = std::make_unique<std::ifstream>(t.temp.path() / "MUSIC" / name, std::ios::binary);
}

// Runs one pump tick and returns what it queued for a line, taking it off the line.
std::string Tick(test::TestHost& t, size_t line) {
  PumpMusicShares(t.host);
  // Emptying the entry makes each result the output of one tick alone; otherwise it would pile up
  // from tick to tick.
  return std::exchange(t.host.state.NodeOutput[line], std::string());
}

// Three lines take three ticks. Each tick's output for a share closes with one extra CR; in the
// last one the data and BBS@MUSICEND share it. The end is noticed along with the last line, not
// one tick later.
TEST(MusicPump, StreamsOneLineATickAndEndsWithTheLastLine) {
  test::TestHost t;
  OpenShare(t, 0, "NODE2", "song.mid", "MThd\r\nab c\r\nlast\r\n");
  EXPECT_EQ(Tick(t, 2), "BBS@MUSICDATA MThd\r\n\r");
  EXPECT_EQ(Tick(t, 2), "BBS@MUSICDATA ab c\r\n\r");
  EXPECT_EQ(t.host.state.MusicShareTable[0].state, "OPEN");
  EXPECT_EQ(Tick(t, 2), "BBS@MUSICDATA last\r\nBBS@MUSICEND\r\n\r");
  // Closing clears the channel, the slot text and the file but keeps the file name, so the music
  // view can still name the last transfer.
  const MusicShare& s = t.host.state.MusicShareTable[0];
  EXPECT_EQ(s.state, "CLOSED");
  EXPECT_EQ(s.channel, "");
  EXPECT_EQ(s.slot, "");
  EXPECT_EQ(s.fileName, "song.mid");
  EXPECT_FALSE(s.file);
  EXPECT_EQ(Tick(t, 2), "");  // a closed slot sends nothing more
}

// Endings .mp3 and .mid count in either case and with blanks removed; .midi and .txt do not. Such
// a file is still read one line a tick: notes.txt sends nothing for x, then only the end with y. A
// lone CR or LF ends a line too, an empty file ends at once, and an empty line is sent as data.
TEST(MusicPump, OnlyMusicNamesSendTheirLines) {
  struct Case {
    const char* name;
    const char* bytes;
    std::vector<std::string> ticks;
  } cases[] = {
      {"Tune.Mp3", "x\ry", {"BBS@MUSICDATA x\r\n\r", "BBS@MUSICDATA y\r\nBBS@MUSICEND\r\n\r"}},
      {"a b.mi d", "x\n", {"BBS@MUSICDATA x\r\nBBS@MUSICEND\r\n\r"}},  // blanks do not count
      {"notes.txt", "x\r\ny\r\n", {"", "BBS@MUSICEND\r\n\r"}},
      {"song.midi", "x\r\n", {"BBS@MUSICEND\r\n\r"}},
      {"empty.mid", "", {"BBS@MUSICEND\r\n\r"}},
      {"blank.mid", "\r\n", {"BBS@MUSICDATA \r\nBBS@MUSICEND\r\n\r"}},
  };
  for (const auto& c : cases) {
    test::TestHost t;
    OpenShare(t, 3, "VBTERM", c.name, c.bytes);
    for (const auto& expected : c.ticks) EXPECT_EQ(Tick(t, 1), expected) << c.name;
    EXPECT_EQ(t.host.state.MusicShareTable[3].state, "CLOSED") << c.name;
  }
}

TEST(MusicPump, AShareWhoseFileCannotBeReadEndsAtOnce) {
  test::TestHost t;
  MusicShare& s = t.host.state.MusicShareTable[4];
  s.channel = "NODE5";
  s.fileName = "gone.mid";
  s.slot = " 4";
  s.state = "OPEN";  // no file behind it
  // A missing stream counts as a finished one: the first tick tells the caller and frees the slot
  // instead of leaving it open for good.
  EXPECT_EQ(Tick(t, 5), "BBS@MUSICEND\r\n\r");
  EXPECT_EQ(s.state, "CLOSED");
}

TEST(MusicPump, TwoSharesToOneLineAndWaitingOutputLoseNothing) {
  test::TestHost t;
  t.host.state.NodeOutput[3] = "BBS@TEXT waiting\r\n";  // the line's port is closed: it waits
  OpenShare(t, 0, "NODE3", "a.mid", "a1\r\na2\r\n");
  // "3" and "NODE3" name the same line, so the two shares add to one entry.
  OpenShare(t, 1, "3", "b.mid", "b1\r\n");
  OpenShare(t, 2, "NODE4", "c.mid", "c1\r\nc2\r\n");
  PumpMusicShares(t.host);
  PumpMusicShares(t.host);
  EXPECT_EQ(t.host.state.NodeOutput[3],
            "BBS@TEXT waiting\r\nBBS@MUSICDATA a1\r\n\rBBS@MUSICDATA b1\r\nBBS@MUSICEND\r\n\r"
            "BBS@MUSICDATA a2\r\nBBS@MUSICEND\r\n\r");
  EXPECT_EQ(t.host.state.NodeOutput[4], "BBS@MUSICDATA c1\r\n\rBBS@MUSICDATA c2\r\nBBS@MUSICEND\r\n\r");
}

// A small host state with one logged-in user whose password is on the line.
struct ViewFixture : ::testing::Test {
  test::TestHost t;
  // A reference into t, which therefore has to be declared before it.
  HostState& st = t.host.state;
  NodeListBoxes boxes;
  void SetUp() override {
    for (auto& m : st.NodeMode) m = "BBS";
    st.RamdiskActive = true;
    st.RamdiskList = "C\r\nD\r\n";
    st.NodeLineSettings[1] = "9600,N,8,1";
    st.NodeLineSettings[2] = "2400,E,7,2";
    st.NodeUserTable[1][5] = "BOB";
    st.NodeInput[1] = "BBS@USERNAME bob secret\r";
    st.NodeOutput[2] = "BBS@USERNAME eve hunter2\r";
    st.NodeInput[2] = "hi";
    st.NodeOutput[0] = "QB";
    st.ListeningSocketNumber = 7;
    for (size_t n = 1; n <= 7; ++n) boxes.comPorts[n] = "1";
    boxes.atCommands[1] = "ATZ";
    boxes.comPorts[2] = "3";
  }
};

TEST_F(ViewFixture, AllViewShowsBridgeAndLinesOneToSevenWithoutPasswords) {
  const std::string expected =
      "winsock [ 7\r\n\r\n"
      "Ramdisk Currently is Active\r\n"
      "ramdisk1 [ C\r\nD\r\n\r\n"
      " [0 QBASIC ] BBS ] off ]  [ [  : QB\r\n"
      "BOB [1] 9600,N,8,1 ] BBS [ ATZ] PORT1 ] BBS@USERNAME bob\r\r\n"
      " [2] 2400,E,7,2 ] BBS [ ] PORT3 ] hi BBS@USERNAME eve\r\r\n"
      " [3]  ] BBS [ ] PORT1 ] \r\n"
      " [4]  ] BBS [ ] PORT1 ] \r\n"
      " [5]  ] BBS [ ] PORT1 ] \r\n"
      " [6]  ] BBS [ ] PORT1 ] \r\n"
      " [7]  ] BBS [ ] PORT1 ] \r\n";
  EXPECT_EQ(NodeListAllView(st, boxes), expected);
  st.RamdiskActive = false;
  st.win.bridgeTimerOn = true;
  const std::string view = NodeListAllView(st, boxes);
  EXPECT_NE(view.find("Ramdisk Currently Off\r\n"), std::string::npos);
  EXPECT_NE(view.find(" [0 QBASIC ] BBS ] active ] "), std::string::npos);
}

// The cut ends at the line end, so the "x" after it survives. The box's text affects only the
// heading: "abc" reads as 0, and the dump is the same.
TEST_F(ViewFixture, NodeViewShowsTheDumpWithoutPassword) {
  st.NodeTrafficDump = "BBS@USERNAME bob secret\r\nx";
  EXPECT_EQ(NodeListNodeView(st, " 1"), "node  1\r\n\r\nBBS@USERNAME bob\r\nx");
  EXPECT_EQ(NodeListNodeView(st, "abc"), "node  0\r\n\r\nBBS@USERNAME bob\r\nx");
}

// The heading string already holds the empty row of slot 0; with slots 1 and 2 and the loop from 3
// to 9 that makes ten. A closed slot shows only its name and state.
TEST_F(ViewFixture, MusicViewListsTheTenSlots) {
  OpenShare(t, 1, "NODE2", "song.mid", "x\r\n");
  st.MusicShareTable[2].fileName = "old.mid";
  st.MusicShareTable[2].state = "CLOSED";
  std::string expected = " Current music transfers \r\n _  _  _  < \r\n";
  expected += "NODE2 _ song.mid _  1 _ OPEN < \r\n";
  expected += " _ old.mid _  _ CLOSED < \r\n";
  for (int i = 3; i < 10; ++i) expected += " _  _  _  < \r\n";
  EXPECT_EQ(NodeListMusicView(st), expected);
}

// Neither case nor blanks are evened out: "all" and " ALL" both give None.
TEST(NodeListView, ViewWordsCompareExactly) {
  EXPECT_EQ(NodeListViewOf("ALL"), NodeListView::All);
  EXPECT_EQ(NodeListViewOf("NODE"), NodeListView::Node);
  EXPECT_EQ(NodeListViewOf("MUSIC"), NodeListView::Music);
  for (const char* w : {"all", "Node", "MUSIC SHARRING", "", " ALL"})
    EXPECT_EQ(NodeListViewOf(w), NodeListView::None) << w;
}

// The first button takes one off and stops at 0, the second adds one and stops at 120. Results
// from 0 up get a blank in front. From "-3" the first gives 0 but the second -2, as only the way
// down is held at 0. "abc" and "99999" both count as 0.
TEST(NodeListView, LineNumberButtonsClampAtZeroAndOneHundredTwenty) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      // box, "/\", "\/"
      {"0", " 0", " 1"},     {" 5", " 4", " 6"},       {" 120", " 119", " 120"},
      {" 119", " 118", " 120"}, {"abc", " 0", " 1"},  {"-3", " 0", "-2"},
      {"99999", " 0", " 1"},
  };
  for (auto [box, up, down] : cases) {
    EXPECT_EQ(LineNumberUp(box), up) << box;
    EXPECT_EQ(LineNumberDown(box), down) << box;
  }
}

// Blanks before an item go, and a quoted item keeps its comma but loses what follows the closing
// quote. An open quote runs to the end. An empty line between items stays as an empty item, while
// a line end after the last one adds none.
TEST(RamdiskList, ItemsSplitAtCommasAndLineEnds) {
  const std::pair<const char*, const char*> cases[] = {
      {"C,D", "C\r\nD\r\n"},
      {"C,D\r\n", "C\r\nD\r\n"},
      {"  C, D", "C\r\nD\r\n"},
      {"\"E:\\ram\",F\r\nG", "E:\\ram\r\nF\r\nG\r\n"},
      {"\"a,b\" tail,c", "a,b\r\nc\r\n"},
      {"\"open", "open\r\n"},
      {"C\r\n\r\nD", "C\r\n\r\nD\r\n"},
      {"", ""},
  };
  for (auto [bytes, list] : cases) EXPECT_EQ(RamdiskListText(bytes), list) << bytes;
}

// The file and the state take a letter differently: the file is replaced, so after "R" and "" it
// holds just a line end, while the list in the state grows by one line each time. When the file
// cannot be written the list stays as it was.
TEST(RamdiskList, SetLetterWritesTheFileOrChangesNothing) {
  test::TestHost t;
  EXPECT_FALSE(SetRamdiskLetter(t.host, "R"));  // no ramdrives folder: cannot be written
  EXPECT_EQ(t.host.state.RamdiskList, "");
  t.temp.Write("ramdrives/disklist.txt", "C,D\r\n");
  t.host.state.RamdiskList = "C\r\n";
  EXPECT_TRUE(SetRamdiskLetter(t.host, "R"));
  EXPECT_TRUE(SetRamdiskLetter(t.host, ""));
  EXPECT_EQ(t.temp.Read("ramdrives/disklist.txt"), "\r\n");
  EXPECT_EQ(t.host.state.RamdiskList, "C\r\nR\r\n\r\n");
}

}  // namespace
}  // namespace vor
