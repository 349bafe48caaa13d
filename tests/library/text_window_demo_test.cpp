// The console's framed text windows and pointer boxes, drawn on a recording surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clock.h"
#include "host_state.h"
#include "text_window_demo.h"

namespace vor::test {
namespace {

// Checks the framed windows, text layout and pointer boxes by exact coordinates. Tests that draw
// pass a surface that turns boxes and lines into strings, kept in draw order with corners as given
// and colours in decimal. A test sets the demo's fields, calls its methods, then compares the
// strings and the fields left behind. Those fields persist between calls on one demo, which the
// pointer test depends on.
struct RecordingSurface : DemoSurface {
  std::vector<std::string> drawn;
  void Box(int x1, int y1, int x2, int y2, long colour, bool filled) override {
    drawn.push_back((filled ? "fill " : "box ") + std::to_string(x1) + "," + std::to_string(y1) +
                    " " + std::to_string(x2) + "," + std::to_string(y2) + " c" +
                    std::to_string(colour));
  }
  void Line(int x1, int y1, int x2, int y2, long colour) override {
    drawn.push_back("line " + std::to_string(x1) + "," + std::to_string(y1) + " " +
                    std::to_string(x2) + "," + std::to_string(y2) + " c" + std::to_string(colour));
  }
};

TEST(TextWindowDemo, StatusWindowIsFramedBelowTheTopMargin) {
  TextWindowDemo demo;
  RecordingSurface console;
  demo.statusText = "OK";
  demo.ShowStatusWindow(console, 10, 20);  // y is raised to 70
  // With y at 70 the outer frame runs from x - 4, y - 14 to x + 204, y + 105. The second entry
  // ends at 58, above its start at 66, so a surface must take corners in either order.
  EXPECT_EQ(console.drawn, (std::vector<std::string>{"box 6,56 214,175 c8", "fill 10,66 210,58 c5",
                                                     "fill 12,161 208,168 c5",
                                                     "box 8,68 212,172 c3"}));
  EXPECT_EQ(demo.layout, 1);
  EXPECT_EQ(demo.windowText, "OK");
  EXPECT_EQ(demo.windowColour, 5);
}

TEST(TextWindowDemo, HelloWindowShowsTheTime) {
  TextWindowDemo demo;
  RecordingSurface console;
  FakeClock clock;
  clock.now.tm_hour = 9;
  clock.now.tm_min = 5;
  clock.now.tm_sec = 7;
  demo.ShowHelloWindow(console, clock, 100, 100);
  EXPECT_EQ(demo.windowText, " Hello World\r\n" + TimeText(clock) + "\r\n\r\n");
  EXPECT_EQ(demo.windowColour, 1);
  EXPECT_EQ(console.drawn.size(), 4u);
  // y stays 100, being past the margin already. The frame ends 205 under y, against 105 for the
  // status window.
  EXPECT_EQ(console.drawn[0], "box 96,86 304,305 c8");
}

TEST(TextWindowDemo, LayoutWrapsAtCrAndTheRightEdgeAndStopsAtTheBottom) {
  TextWindowDemo demo;
  demo.width = 30;
  demo.height = 20;
  // Step 5: each character moves right 9; past x + 22 a new line starts 5 lower, but
  // never below y + 12.
  auto places = demo.LayoutWindowText(0, 0, "abcd\rxy\rz\rw", 5);
  std::vector<std::pair<int, int>> got;
  for (auto p : places) got.push_back({p.x, p.y});
  // A CR takes a place too, at the start of its new line, so 11 characters give 11 places. "d"
  // would land at 27, past 22, and wraps to 0,5; the CR after it goes to 0,10 and "x" follows at
  // 9,10. The next CR would reach 15 and is held at 12, where the last CR stays as well.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, 0}, {9, 0}, {18, 0}, {0, 5}, {0, 10},
                                                   {9, 10}, {18, 10}, {0, 12}, {9, 12}, {0, 12},
                                                   {9, 12}}));
}

TEST(TextWindowDemo, PointerBoxesEraseTheirLastPlaceOnlyWhenMoved) {
  TextWindowDemo demo;
  RecordingSurface console;
  demo.pointerColour = 0xFF;
  demo.mouseX = 50;
  demo.mouseY = 10;
  demo.DrawPointers(console);  // mode 0: no mouse box; the pointer box has not moved
  EXPECT_TRUE(console.drawn.empty());
  demo.pointerMode = 1;
  demo.DrawMouseBox(console);
  demo.DrawMouseBox(console);  // unchanged: nothing drawn
  // This is the remembered place, not the mouse's 50,10. The first call then stores the new place,
  // so the second finds no move.
  EXPECT_EQ(console.drawn, std::vector<std::string>{"fill -3,-3 25,25 c255"});
  EXPECT_EQ(demo.mouseBoxY, 40);
  demo.pointerBoxX = 8;
  demo.DrawPointerBox(console);
  EXPECT_EQ(console.drawn.back(), "fill 8,0 31,22 c255");
}

TEST(TextWindowDemo, GraphicsFrameFollowsTheMouseAndTestLine) {
  TextWindowDemo demo;
  RecordingSurface graphics;
  demo.width = 100;
  demo.height = 50;
  demo.mouseX = 300;
  demo.mouseY = 200;
  demo.RedrawWindowFrame(graphics, 20, 30);
  TextWindowDemo::DrawTestLine(graphics);
  // The first box ends at 20 + 100 + 5 and 30 + 50 + 5. The mouse's box ends 2 lower in
  // proportion: 200 + 50 + 7 = 257.
  EXPECT_EQ(graphics.drawn, (std::vector<std::string>{"fill 12,15 125,85 c0", "fill 292,185 405,257 c0",
                                                      "line 640,2 620,20 c17"}));
}

TEST(TextWindowDemo, RefreshTitleSavesAChangedInputLine) {
  TextWindowDemo demo;
  HostState st;
  st.ConsoleInputLine = "PRINT 1";
  demo.titleText = "T";
  demo.RefreshWindowTitle(st);
  // The text reads <empty> although the console line holds PRINT 1, which goes to savedInputLine
  // instead.
  EXPECT_EQ(demo.windowText, "\rBasic\r<empty>\rT\r");
  EXPECT_EQ(demo.lineEnd, "\r");
  EXPECT_EQ(demo.width, 640);
  EXPECT_EQ(demo.height, 400);
  EXPECT_EQ(demo.savedInputLine, "PRINT 1");
}

}  // namespace
}  // namespace vor::test
