// The rotating figure: its angle sequence, the red marker and the black erase.
#include <gtest/gtest.h>

#include <cstdio>

#include "host_state.h"
#include "rotating_figure.h"

namespace vor {
namespace {

struct Lines : DrawSurface {
  std::vector<std::string> lines;
  double Width() const override { return 9000; }
  double Height() const override { return 7000; }
  void Line(double x1, double y1, double x2, double y2, int64_t colour) override {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.0f,%.0f-%.0f,%.0f c%lld", x1, y1, x2, y2,
                  static_cast<long long>(colour));
    lines.push_back(buf);
  }
};

TEST(RotatingFigure, AnglesWrapPast360AndEndAt166From175) {
  const auto steps = RotatingFigureSteps(175);
  ASSERT_EQ(steps.size(), 71u);
  EXPECT_EQ(steps.front().drawn, 180);
  EXPECT_EQ(steps.front().erased, 175);
  EXPECT_EQ(steps[37].drawn, 365);  // 360 is not above 360, so 365 comes
  EXPECT_EQ(steps[38].drawn, 6);
  EXPECT_EQ(steps[38].erased, 365);
  EXPECT_EQ(steps.back().drawn, 166);
}

TEST(RotatingFigure, MarkerIsRedWhenDrawnAndBlackWhenErasedAndTheCornerSegmentIsDropped) {
  HostState state;
  Lines gr;
  DrawContext ctx;
  ctx.targets.gr = &gr;
  ctx.state = &state;
  // The pen starts in the corner (0, 0): an empty string's marker lies on the edge.
  EXPECT_TRUE(DrawStringWithMarker(ctx, 1, 0, "", 0, 1));
  EXPECT_EQ(gr.lines, (std::vector<std::string>{}));
  gr.lines.clear();
  EXPECT_TRUE(DrawStringWithMarker(ctx, 1, 0, "S1;C12;M100,100;R100;", 0, 1));
  ASSERT_EQ(gr.lines.size(), 2u);
  EXPECT_EQ(gr.lines[1], "200,100-250,150 c255");
  const std::string figure = gr.lines[0];
  gr.lines.clear();
  EXPECT_TRUE(EraseStringWithMarker(ctx, 1, 0, "S1;C12;M100,100;R100;", 1, 1));
  ASSERT_EQ(gr.lines.size(), 2u);
  EXPECT_EQ(gr.lines[0].substr(0, gr.lines[0].find(' ')), figure.substr(0, figure.find(' ')));
  EXPECT_EQ(gr.lines[0].substr(gr.lines[0].find(' ')), " c0");
  EXPECT_EQ(gr.lines[1], "200,100-250,150 c0");
}

TEST(RotatingFigure, SpinLeavesNothingButTheLastFigureAndDrawsOnlyOnTargetOne) {
  HostState state;
  Lines gr;
  DrawContext ctx;
  ctx.targets.gr = &gr;
  ctx.state = &state;
  const SpinView views[3] = {{0.5, 90}, {0, 180}, {2, 270}};
  RotatingFigureDemo(ctx, "S1;M3000,3000;U500;", 1, 175, views);
  // Each step draws figure + marker and erases figure + marker on the one real target.
  EXPECT_EQ(gr.lines.size(), 71u * 4);
  int red = 0;
  for (const auto& l : gr.lines) red += l.ends_with(" c255");
  EXPECT_EQ(red, 71);
}

}  // namespace
}  // namespace vor
