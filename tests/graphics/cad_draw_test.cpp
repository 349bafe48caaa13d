// The drawing editor's DRAW dialect, run onto a recording canvas.
#include "cad_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vor {
namespace {

struct Seg {
  double x1, y1, x2, y2;
  int64_t colour;
};

// At 12000 by 9000 the canvas has its centre at (6000, 4500), the point from which the expected
// segments below are worked out.
struct Recorder : CadCanvas {
  double w = 12000, h = 9000;
  std::vector<Seg> lines, boxes;
  std::vector<std::string> printed;
  int clears = 0;
  double Width() const override { return w; }
  double Height() const override { return h; }
  // A clear forgets the recorded lines and boxes, so what a test finds afterwards was drawn after
  // it. Printed texts stay.
  void Clear() override {
    ++clears;
    lines.clear();
    boxes.clear();
  }
  void Line(double x1, double y1, double x2, double y2, int64_t c) override {
    lines.push_back({x1, y1, x2, y2, c});
  }
  void FilledBox(double x1, double y1, double x2, double y2, int64_t c) override {
    boxes.push_back({x1, y1, x2, y2, c});
  }
  void Print(const std::string& t, int64_t) override { printed.push_back(t); }
};

// Runs a text at the tool box's first settings (angle 175, tilt 3) from centre (6000, 4500).
Recorder RunText(const std::string& text, double angle = 175, double tilt = 3) {
  Recorder r;
  CadToolFields f;
  double h = 0, v = 0;
  // Tilt comes before angle here, the reverse of this helper's own parameters. With h and v at 0
  // the pen starts at the centre.
  CadInterpret(r, f, tilt, angle, text, h, v, 0);
  return r;
}

// Within 6 units: the system's pi (3.142857) puts headings slightly off the axes.
void ExpectSegs(const std::vector<Seg>& got, const std::vector<Seg>& want, const char* why) {
  // A fatal failure leaves just this helper, which keeps the loop from indexing past the shorter
  // list; the calling test carries on.
  ASSERT_EQ(got.size(), want.size()) << why;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].x1, want[i].x1, 6.0) << why << " #" << i;
    EXPECT_NEAR(got[i].y1, want[i].y1, 6.0) << why << " #" << i;
    EXPECT_NEAR(got[i].x2, want[i].x2, 6.0) << why << " #" << i;
    EXPECT_NEAR(got[i].y2, want[i].y2, 6.0) << why << " #" << i;
    EXPECT_EQ(got[i].colour, want[i].colour) << why << " #" << i;
  }
}

// At angle 175 the letters seem swapped on screen. The headings at angle 0 plus 175 explain it: D
// is 95 + 175 = 270, towards smaller y, and L is 185 + 175 = 360, to the right. Tilt 3 divides the
// planar y part, so D800 climbs 800 / 3, while X and Z move straight down and up by half their
// length.
TEST(CadDraw, MovesAtTheFirstToolBoxSettings) {
  const double cx = 6000, cy = 4500;
  struct Case {
    const char* text;
    // An empty list means that nothing may be drawn. After M100,100 the R800 would end at x = 100
    // - 800 = -700, off the canvas, so its line is dropped. B hides one move but still shifts the
    // pen, and N draws one move and puts the pen back.
    std::vector<Seg> want;
  } cases[] = {
      {"S1;D800;", {{cx, cy, cx, cy - 800.0 / 3, 0}}},
      {"S1;U800;", {{cx, cy, cx, cy + 800.0 / 3, 0}}},
      {"S1;X800;", {{cx, cy, cx, cy + 400, 0}}},
      {"S1;Z800;", {{cx, cy, cx, cy - 400, 0}}},
      {"S1;R800;", {{cx, cy, cx - 800, cy, 0}}},
      {"S1;L800;", {{cx, cy, cx + 800, cy, 0}}},
      {"S2;R800;", {{cx, cy, cx - 1600, cy, 0}}},
      {"S1;C255;D800;", {{cx, cy, cx, cy - 800.0 / 3, 255}}},
      {"S1;C 255;D800;", {{cx, cy, cx, cy - 800.0 / 3, 255}}},
      {"S1;B;D800;", {}},
      {"S1;B;D800;R800;", {{cx, cy - 800.0 / 3, cx - 800, cy - 800.0 / 3, 0}}},
      {"S1;N;D800;R800;", {{cx, cy, cx, cy - 800.0 / 3, 0}, {cx, cy, cx - 800, cy, 0}}},
      {"S1;M100,100;R800;", {}},
      {"S1;M1000,1000;L800;", {{1000, 1000, 1800, 1000, 0}}},
      {"U800;", {{cx, cy, cx, cy, 0}}},  // one command alone reuses the number 0
      {"S1;R800;R;", {{cx, cy, cx - 800, cy, 0}, {cx - 800, cy, cx - 800, cy, 0}}},
  };
  for (const auto& c : cases) ExpectSegs(RunText(c.text).lines, c.want, c.text);
}

TEST(CadDraw, HeadingsLieOnTheFiveDegreeGridFromTheTurn) {
  auto dir = [](const char* text, double angle) {
    // Tilt 1 leaves y undivided, so the angle measured on the canvas is the heading itself.
    Recorder r = RunText(text, angle, 1);
    EXPECT_EQ(r.lines.size(), 1u) << text;
    // The lambda returns a value, so it cannot use a fatal assertion; -1 matches none of the
    // headings expected below.
    if (r.lines.empty()) return -1.0;
    const Seg& s = r.lines[0];
    double d = std::atan2(s.y2 - s.y1, s.x2 - s.x1) * 180 / M_PI;
    // atan2 gives -180 to 180, so U arrives as about -90 and becomes 270.
    return d < 0 ? d + 360 : d;
  };
  EXPECT_NEAR(dir("S1;U800;", 0), 270, 0.3);
  EXPECT_NEAR(dir("S1;R800;", 0), 0, 0.3);
  EXPECT_NEAR(dir("S1;D800;", 0), 95, 0.3);
  EXPECT_NEAR(dir("S1;L800;", 0), 185, 0.3);
  // TA45 turns by 45 plus the angle; T45 skips its first digit and turns by 5.
  EXPECT_NEAR(dir("S1;TA45;R800;", 0), 45 + 5, 0.3);
  // The 5 that is read, plus the 5 degrees that a turned R gains, makes 10.
  EXPECT_NEAR(dir("S1;T45;R800;", 0), 10, 0.3);
}

TEST(CadDraw, CallsRunTheFirstDefinitionNumberedAtLeastTheCall) {
  const double cx = 6000, cy = 4500;
  // Definition 1 draws left, definition 3 draws up; the definitions themselves draw nothing.
  ExpectSegs(RunText("SUB1,R800;#;SUB3,D800;#;S1;CALL2#;").lines,
             {{cx, cy, cx, cy - 800.0 / 3, 0}}, "2 -> 3");
  // No definition has a number of 2 or more, so the call falls back to the last one, here number
  // 1.
  ExpectSegs(RunText("SUB1,R800;#;S1;CALL2#;").lines, {{cx, cy, cx - 800, cy, 0}}, "2 -> last");
  // The body continues from the caller's pen and leaves it where it ends.
  ExpectSegs(RunText("SUB1,R800;#;S1;D800;CALL1#;D800;").lines,
             {{cx, cy, cx, cy - 800.0 / 3, 0},
              {cx, cy - 800.0 / 3, cx - 800, cy - 800.0 / 3, 0},
              {cx - 800, cy - 800.0 / 3, cx - 800, cy - 1600.0 / 3, 0}},
             "pen shared");
  // No definition at all: the call does nothing.
  ExpectSegs(RunText("S1;CALL1#;").lines, {}, "none");
}

TEST(CadDraw, TextPrintsItsTextAndItsLettersRunNoCommands) {
  Recorder r = RunText("S1;~RUDE,12;D800;");
  EXPECT_EQ(r.printed, std::vector<std::string>{"RUDE"});
  // R, U and D are also move letters. Had the text been run as commands, there would be more lines
  // than the one from D800.
  ASSERT_EQ(r.lines.size(), 1u);
}

TEST(CadDraw, APenBeyondTheWrapBoundStopsTheRunAndShowsTheCount) {
  Recorder r;
  CadToolFields f;
  double h = 0, v = 0;
  CadInterpret(r, f, 3, 175, "S1;D800;", h, v, 0);
  EXPECT_EQ(f.wrapX, "");
  EXPECT_EQ(f.wrapY, "");
  // The recorder is emptied so that the count below covers the second run alone.
  r.lines.clear();
  // R800 stays inside. At scale 10000000, L800 then carries the pen 8000000000 units away, which
  // ends the run before the last S1;D800 can draw.
  CadInterpret(r, f, 3, 175, "S1;R800;S10000000;L800;S1;D800;", h, v, 0);
  EXPECT_EQ(f.wrapX, "1");
  EXPECT_EQ(r.lines.size(), 1u);  // the first R; the huge L is outside, then nothing draws
}

TEST(CadDraw, RotateEndsAtTheLastAngleAndKeepsTheToolBoxAngle) {
  Recorder r;
  CadToolFields f;
  CadRotate(r, f, "S1;R800;");
  EXPECT_EQ(f.angle, "175");
  Recorder last;
  CadToolFields g;
  double h = 0, v = 0;
  CadInterpret(last, g, 3, 166, "S1;R800;", h, v, 0);
  ASSERT_GE(r.lines.size(), 1u);
  // The last drawing is not erased, so the last recorded line belongs to it. The text has a single
  // move, which makes one line enough to compare.
  ExpectSegs({r.lines.back()}, last.lines, "final drawing at 166");
  // 71 drawings and 71 erasures with their markers, the last drawing's, and the swatch.
  EXPECT_EQ(r.boxes.size(), 71u * 2 + 2);
  EXPECT_EQ(r.boxes[1].colour, 0);
}

TEST(CadDraw, PasteClearsDrawsMarksAndShowsTheSwatch) {
  Recorder r;
  CadToolFields f;
  f.red = "255";
  f.blue = "300";  // out of range: kept to 255
  CadPaste(r, f, "S1;D800;");
  EXPECT_EQ(r.clears, 1);
  ASSERT_EQ(r.boxes.size(), 2u);
  EXPECT_NEAR(r.boxes[0].x1, 6000, 3);
  // The first box marks where the pen ended: D800 lifts it by 800 / 3, from 4500 to about 4233.
  EXPECT_NEAR(r.boxes[0].y1, 4500 - 800.0 / 3, 3);
  EXPECT_EQ(r.boxes[0].colour, 255);
  EXPECT_EQ(r.boxes[1].x1, 12000);
  // The swatch runs from the right edge leftwards, so a box may arrive with x1 greater than x2.
  EXPECT_EQ(r.boxes[1].x2, 11200);
  // Red counts once and blue 65536 times: 255 + 65536 * 255 = 16711935, with the untouched green
  // adding nothing.
  EXPECT_EQ(r.boxes[1].colour, 255 + 65536 * 255);
}

TEST(CadText, RuleDeleteAndSteps) {
  struct RuleCase {
    const char* in;
    const char* out;
  } rules[] = {{"", ";"}, {"S1", "S1;"}, {"S1;", "S1;"}, {"Text1", "Text1;"}};
  for (const auto& c : rules) {
    std::string t = c.in;
    CadTextRule(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
  // Deleting cuts back to the previous ";" and also removes an unclosed tail such as R8. The first
  // command stays, so the text never becomes empty.
  struct DelCase {
    const char* in;
    const char* out;
  } dels[] = {{"S1;D800;", "S1;"}, {"S1;", "S1;"}, {";", ";"}, {"S1;D800;R8", "S1;D800;"},
              {"AB;C;", "AB;"}};
  for (const auto& c : dels) {
    std::string t = c.in;
    CadDelete(t);
    EXPECT_EQ(t, c.out) << c.in;
  }

  CadToolFields f;
  std::string text = "S1;";
  // In the starting mode a step appends a command to the text and leaves the offsets alone.
  CadStepOp(CadStep::Up, f, text);
  CadStepOp(CadStep::DownRight, f, text);
  EXPECT_EQ(text, "S1;D800;H800;");
  EXPECT_EQ(f.offsetX, "0");
  f.mode = "MD";
  f.step = "100";
  // MD does both: it appends F100 and moves the offsets, each by the step of 100. Left and up
  // count as positive.
  CadStepOp(CadStep::UpLeft, f, text);
  EXPECT_EQ(text, "S1;D800;H800;F100;");
  EXPECT_EQ(f.offsetX, "100");
  EXPECT_EQ(f.offsetY, "100");
  f.mode = "M";
  // M moves the offset alone: right takes X from 100 back to 0, and the text check further down
  // shows that no command was added.
  CadStepOp(CadStep::Right, f, text);
  EXPECT_EQ(f.offsetX, "0");
  f.mode = "d";  // exact comparison: lower case does nothing
  CadStepOp(CadStep::Down, f, text);
  EXPECT_EQ(text, "S1;D800;H800;F100;");
  EXPECT_EQ(f.offsetY, "100");

  f.offsetX = "2000000000001";
  f.offsetY = "-2000000000001";
  // A value past the limit jumps to the limit of the opposite sign instead of stopping at its own.
  CadChpos(f);
  EXPECT_EQ(f.offsetX, "-2000000000000");
  EXPECT_EQ(f.offsetY, "2000000000000");
}

}  // namespace
}  // namespace vor

namespace vor {
namespace {

// The angle moves by 5 within 6 to 360. 360 + 5 = 365 wraps to 6, and 10 - 5 = 5 falls below the
// range and wraps to 360.
TEST(CadToolBox, SettingButtonsKeepTheirRanges) {
  struct Case {
    const char* field;
    void (*op)(CadToolFields&);
    const char* want;
  } cases[] = {
      {"360", [](CadToolFields& f) { CadAngleStep(f, 1); }, "6"},
      {"6", [](CadToolFields& f) { CadAngleStep(f, -1); }, "360"},
      {"10", [](CadToolFields& f) { CadAngleStep(f, -1); }, "360"},
      {"175", [](CadToolFields& f) { CadAngleStep(f, 1); }, "180"},
  };
  for (const auto& c : cases) {
    CadToolFields f;
    f.angle = c.field;
    c.op(f);
    EXPECT_EQ(f.angle, c.want) << c.field;
  }
  CadToolFields f;
  f.tilt = "6";
  // The tilt runs from -6 to 6 in steps of 1 and wraps at both ends. The second step starts from
  // the -6 left by the first.
  CadTiltStep(f, 1);
  EXPECT_EQ(f.tilt, "-6");
  CadTiltStep(f, -1);
  EXPECT_EQ(f.tilt, "6");
  struct ModeCase {
    const char* in;
    const char* out;
  } modes[] = {{"md", "D"}, {"X", "X"}, {"D", "M"}, {"M", "D"}, {"MD", "D"}};
  for (const auto& m : modes) {
    f.mode = m.in;
    // Letter case is ignored, and MD becomes D, as M does. An unknown mode is left as it is.
    CadToggleMode(f);
    EXPECT_EQ(f.mode, m.out) << m.in;
  }
}

TEST(CadToolBox, ColourAndTextCommands) {
  CadToolFields f;
  f.red = "255";
  EXPECT_EQ(CadColourCommand(f), "C 255");
  f.green = f.blue = "255";
  // All three at 255 give 255 * (1 + 256 + 65536) = 16777215.
  EXPECT_EQ(CadColourCommand(f), "C 16777215");
  f.entry = "abc";
  // The entry is put in capitals and followed by the size, 20 here. The rule then makes sure of
  // the closing ";".
  std::string text = "S1;" + CadTextCommand(f);
  CadTextRule(text);
  EXPECT_EQ(text, "S1;~ABC,20;");
}

TEST(CadToolBox, ObjectListShowsTwentyFiveRowsAndStopsAtTheTableEnd) {
  // Rows 0 to 200 exist, so a list from 180 ends after 21 rows rather than 25.
  std::vector<std::array<std::string, 18>> table(201);
  for (size_t r = 0; r < table.size(); ++r) {
    table[r][0] = "N" + std::to_string(r);
    table[r][1] = "R" + std::to_string(r) + ";";
  }
  const std::string top = CadObjectList(table, 0);
  // rfind with position 0 can match at the very start only, which makes it a test of how the list
  // begins.
  EXPECT_EQ(top.rfind("N0 R0;\r\n", 0), 0u);
  EXPECT_NE(top.find("N24 R24;\r\n"), std::string::npos);
  EXPECT_EQ(top.find("N25 "), std::string::npos);
  const std::string end = CadObjectList(table, 180);
  EXPECT_EQ(end.rfind("N180 R180;\r\n", 0), 0u);
  EXPECT_NE(end.find("N200 R200;\r\n"), std::string::npos);
  // A negative first row counts as 0, while one beyond the table gives an empty list.
  EXPECT_EQ(CadObjectList(table, -5), top);
  EXPECT_EQ(CadObjectList(table, 500), "");
}

}  // namespace
}  // namespace vor
