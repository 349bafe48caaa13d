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

// The drawing window and the views as the spin sees them: what was cleared and boxed.
struct Canvas : CadCanvas {
  std::vector<std::string>* log;
  std::string name;
  Canvas(std::vector<std::string>* l, std::string n) : log(l), name(std::move(n)) {}
  double Width() const override { return 6000; }
  double Height() const override { return 5000; }
  void Clear() override { log->push_back(name + " clear"); }
  void Line(double, double, double, double, int64_t) override { log->push_back(name + " line"); }
  void FilledBox(double x1, double y1, double x2, double y2, int64_t c) override {
    char buf[96];
    std::snprintf(buf, sizeof buf, " box %.0f,%.0f-%.0f,%.0f c%lld", x1, y1, x2, y2,
                  static_cast<long long>(c));
    log->push_back(name + buf);
  }
  void Print(const std::string&, int64_t) override {}
};

struct Spin {
  HostState state;
  Lines gr;
  DrawContext ctx;
  std::vector<std::string> log;
  Canvas drawing{&log, "drawing"}, v1{&log, "view1"}, v2{&log, "view2"}, v3{&log, "view3"};
  SpinWindows windows;
  Spin() {
    ctx.targets.gr = &gr;
    ctx.state = &state;
    windows.drawing = &drawing;
    windows.views[0] = &v1;
    windows.views[1] = &v2;
    windows.views[2] = &v3;
    windows.grInnerWidth = 9000;
    windows.grInnerHeight = 7000;
  }
};

TEST(RotatingFigure, SpinClearsItsWindowsDrawsOnlyOnTargetOneAndEndsWithTheCornerBox) {
  Spin s;
  const SpinView views[3] = {{0.5, 90}, {0, 180}, {2, 270}};
  Lines second;
  s.windows.secondTarget = &second;
  EXPECT_TRUE(RotatingFigureDemo(s.ctx, s.windows, "S1;M3000,3000;U500;", 1, 175, views));
  // Each step draws figure + marker and erases figure + marker on the one real target.
  EXPECT_EQ(s.gr.lines.size(), 71u * 4);
  int red = 0;
  for (const auto& l : s.gr.lines) red += l.ends_with(" c255");
  EXPECT_EQ(red, 71);
  const std::string box = "drawing box 9000,7000-8200,6200 c0";
  EXPECT_EQ(s.log, (std::vector<std::string>{"drawing clear", "view1 clear", "view2 clear",
                                             "view3 clear", "drawing clear", box, box}));
}

TEST(RotatingFigure, WithoutTheViewsOrTheSecondTargetTheSpinFails) {
  const SpinView views[3] = {};
  {
    // Here there is no second target: the corner routine fails inside the canvas clear,
    // which ends the spin before its own corner box.
    Spin s;
    EXPECT_FALSE(RotatingFigureDemo(s.ctx, s.windows, "S1;M3000,3000;U500;", 1, 175, views));
    EXPECT_EQ(s.gr.lines.size(), 71u * 4);
    EXPECT_EQ(s.log.back(), "drawing box 9000,7000-8200,6200 c0");
    EXPECT_EQ(s.log.size(), 6u);
    int flag = 0;
    s.log.clear();
    EXPECT_FALSE(DemoClearCanvas(s.ctx, s.windows, flag));
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(s.log, (std::vector<std::string>{"drawing clear", "drawing box 9000,7000-8200,6200 c0"}));
  }
  {
    // A view window missing: the first step cannot read its offsets; nothing happens.
    Spin s;
    s.windows.views[1] = nullptr;
    EXPECT_FALSE(RotatingFigureDemo(s.ctx, s.windows, "S1;M3000,3000;U500;", 1, 175, views));
    EXPECT_TRUE(s.gr.lines.empty());
    EXPECT_TRUE(s.log.empty());
  }
}

}  // namespace
}  // namespace vor
