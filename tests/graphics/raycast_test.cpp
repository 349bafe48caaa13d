// The maze view: the map file reader, exact rays through a small maze, walking and the
// view on the graphics window.
#include <gtest/gtest.h>

#include "datafolder.h"
#include "host_state.h"
#include "raycast.h"
#include "scene.h"
#include "test_host.h"

namespace vor {
namespace {

// A maze given row by row with columns 1 to 10 left to right; the file lists each row's
// columns from 10 down to 1.
std::string MazeFile(const std::vector<std::string>& rows) {
  std::string out;
  for (const auto& r : rows) {
    for (int c = 10; c >= 1; --c) {
      out += r[c - 1];
      out += c > 1 ? "," : "\r\n";
    }
  }
  return out;
}

// Walls 1 all round, a red wall (4) two rows above the viewer (2 at row 5, column 5); the
// 2 at row 2, column 2 comes earlier in reading order and does not place the viewer.
const std::vector<std::string> kMaze = {
    "1111111111", "1200000001", "1000400001", "1000000001", "1000200001",
    "1000000001", "1000000001", "1000000001", "1000000001", "1111111111",
};

struct Boxes : RaycastCanvas {
  std::vector<std::string> text;
  int boxes = 0, clears = 0;
  void Clear() override { ++clears; }
  void Text(double, double, const std::string& t, int64_t) override { text.push_back(t); }
  void FilledBox(double, double, double, double, int64_t) override { ++boxes; }
};

struct Maze {
  test::TempDataFolder temp;
  DataFolder data{temp.path()};
  RaycastState st;
  std::string error;
  bool Load(const std::string& bytes) {
    temp.Write("RAYCAST.DAT", bytes);
    return RaycastInit(data, st, error);
  }
};

TEST(RaycastMap, ReadsRowsWithColumnsReversedAndTheLastTwoPlacesTheViewer) {
  Maze m;
  ASSERT_TRUE(m.Load(MazeFile(kMaze))) << m.error;
  EXPECT_EQ(m.st.RaycastPlayerX, 5);
  EXPECT_EQ(m.st.RaycastPlayerY, 5);
  EXPECT_EQ(m.st.RaycastMap[5][5], 0);
  EXPECT_EQ(m.st.RaycastMap[2][2], 0);  // a 2 is floor even where it does not place
  EXPECT_EQ(m.st.RaycastMap[3][5], 4);
  EXPECT_EQ(m.st.RaycastMap[0][0], 0);
  EXPECT_EQ(m.st.RaycastMap[11][5], 0);
  // Field order: the first field is row 1, column 10.
  std::string first = "7" + MazeFile(kMaze).substr(1);
  ASSERT_TRUE(m.Load(first));
  EXPECT_EQ(m.st.RaycastMap[1][10], 7);
  EXPECT_EQ(m.st.RaycastSinTable[90], std::sin(90 * 0.017460316));
}

TEST(RaycastMap, FileErrorsFailClearlyAndLeaveTheMap) {
  Maze m;
  EXPECT_FALSE(RaycastInit(m.data, m.st, m.error));
  EXPECT_EQ(m.error, "\\raycast.dat is missing");
  std::string short99 = MazeFile(kMaze);
  short99.resize(short99.rfind(','));  // drop the last field
  EXPECT_FALSE(m.Load(short99));
  EXPECT_EQ(m.error, "\\raycast.dat holds 99 of the 100 map fields it needs");
  EXPECT_EQ(m.st.RaycastMap[1][1], 0);
  EXPECT_FALSE(m.Load(""));
  EXPECT_EQ(m.error, "\\raycast.dat holds 0 of the 100 map fields it needs");
  // Blanks, quotes, LF-only lines and a blank line are all read; text reads as 0.
  std::string loose;
  for (int i = 0; i < 100; ++i)
    loose += i == 0 ? "\" 3 \"" : i == 1 ? " x " : " 5 ", loose += (i % 10 == 9) ? "\n\n" : ",";
  ASSERT_TRUE(m.Load(loose)) << m.error;
  EXPECT_EQ(m.st.RaycastMap[1][10], 3);
  EXPECT_EQ(m.st.RaycastMap[1][9], 0);
  EXPECT_EQ(m.st.RaycastMap[10][1], 5);
}

TEST(RaycastRays, ExactStepsAndCellsInTheFixtureMaze) {
  Maze m;
  ASSERT_TRUE(m.Load(MazeFile(kMaze)));
  struct Case {
    int angle, n, row, column, value;
  };
  // The middle ray (i = 0). Rounding halves to even decides n: at angle 0 a ray at
  // py = 35 still lies in row 4, at 180 the cosine is just short of -1.
  const Case cases[] = {
      {0, 16, 3, 5, 4}, {90, 36, 5, 1, 1}, {180, 46, 10, 5, 1}, {270, 46, 5, 10, 1}};
  for (const Case& c : cases) {
    m.st.RaycastAngle = c.angle;
    const auto slices = RaycastCastRays(m.st);
    ASSERT_EQ(slices.size(), 61u);
    EXPECT_EQ(slices.front().c, 42);
    EXPECT_EQ(slices.back().c, 162);
    const RaycastSlice& s = slices[30];
    EXPECT_EQ(s.c, 102);
    EXPECT_TRUE(s.hit);
    EXPECT_EQ(s.n, c.n) << c.angle;
    EXPECT_EQ(s.row, c.row) << c.angle;
    EXPECT_EQ(s.column, c.column) << c.angle;
    EXPECT_EQ(s.value, c.value) << c.angle;
  }
  // A viewer standing in a wall hits it in the first step: n = 1, the tallest slice.
  m.st.RaycastPlayerX = 1;
  m.st.RaycastAngle = 0;
  EXPECT_EQ(RaycastCastRays(m.st)[30].n, 1);
}

TEST(RaycastRays, OpenBorderAndBadColours) {
  Maze m;
  std::vector<std::string> open(10, "0000000000");
  open[4] = "0000200000";
  ASSERT_TRUE(m.Load(MazeFile(open)));
  Boxes canvas;
  // Every ray leaves the table: no slice, but the frame completes.
  EXPECT_TRUE(RaycastRender(m.st, canvas));
  EXPECT_EQ(canvas.boxes, 0);
  for (const auto& s : RaycastCastRays(m.st)) EXPECT_FALSE(s.hit);
  // Walking off the table is refused.
  m.st.RaycastPlayerY = 0;
  EXPECT_EQ(RaycastCanMove(m.st, 0), 0);

  // A wall with no palette colour ends the frame at that slice; the key is not taken.
  std::vector<std::string> bad = kMaze;
  ASSERT_TRUE(m.Load(MazeFile(bad)));
  m.st.RaycastMap[3][5] = 20;
  HostState host;
  host.LastKeyText = "K";
  Boxes c2;
  EXPECT_FALSE(RaycastFrame(host, m.st, c2));
  EXPECT_EQ(c2.boxes, 12);  // the slices before the first ray that meets it
  EXPECT_EQ(m.st.RaycastAngle, 0);
  // A negative wall stops rays but can be walked onto.
  m.st.RaycastMap[3][5] = 0;
  m.st.RaycastMap[4][5] = -1;
  EXPECT_EQ(RaycastCanMove(m.st, 0), 1);
}

TEST(RaycastWalk, KeysTurnAndWalkOnceEach) {
  Maze m;
  ASSERT_TRUE(m.Load(MazeFile(kMaze)));
  HostState host;
  Boxes canvas;
  auto key = [&](const char* k) {
    host.LastKeyText = k;
    host.SceneDirectionH = "RIGHT";
    host.SceneDirectionV = "UP";
    EXPECT_TRUE(RaycastFrame(host, m.st, canvas));
    EXPECT_EQ(host.LastKeyText, "");
    EXPECT_EQ(host.SceneDirectionH, "");
    EXPECT_EQ(host.SceneDirectionV, "");
  };
  key("I");  // forward: row 4
  EXPECT_EQ(m.st.RaycastPlayerY, 4);
  key("I");  // the red wall is ahead
  EXPECT_EQ(m.st.RaycastPlayerY, 4);
  // Print zones of 14 columns.
  EXPECT_EQ(canvas.text.back(), " 5             4             0 ");
  key("M");
  EXPECT_EQ(m.st.RaycastPlayerY, 5);
  key("Z");  // sideways to angle 270: one column right
  EXPECT_EQ(m.st.RaycastPlayerX, 6);
  key("X");
  EXPECT_EQ(m.st.RaycastPlayerX, 5);
  key("J");
  EXPECT_EQ(m.st.RaycastAngle, 355);
  key("K");
  EXPECT_EQ(m.st.RaycastAngle, 0);
  for (int i = 0; i < 5; ++i) key("K");
  EXPECT_EQ(m.st.RaycastAngle, 25);
  key("I");  // sine of 25 degrees is below one half: the column stays
  EXPECT_EQ(m.st.RaycastPlayerX, 5);
  EXPECT_EQ(m.st.RaycastPlayerY, 4);
  key("i");  // lower case is no key
  EXPECT_EQ(m.st.RaycastPlayerY, 4);
}

}  // namespace
}  // namespace vor
