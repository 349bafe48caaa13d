// The DRAW language and its stroke font, run on a recording target: each DRAW text
// gives an exact list of segments.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "draw_language.h"
#include "host_state.h"
#include "scene.h"

namespace vor {
namespace {

struct Recorder : DrawSurface {
  double w = 9000, h = 7000;
  std::vector<std::string> lines;
  double Width() const override { return w; }
  double Height() const override { return h; }
  void Line(double x1, double y1, double x2, double y2, int64_t colour) override {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%.1f,%.1f-%.1f,%.1f c%lld", x1, y1, x2, y2,
                  static_cast<long long>(colour));
    lines.push_back(buf);
  }
  // The lines that have a length (glyphs and hex colours leave points too).
  std::vector<std::string> Strokes() const {
    std::vector<std::string> out;
    for (const auto& l : lines) {
      const auto dash = l.find('-', 1);
      const auto sp = l.find(' ');
      if (l.substr(0, dash) != l.substr(dash + 1, sp - dash - 1)) out.push_back(l);
    }
    return out;
  }
};

struct Fixture {
  HostState state;
  Recorder gr;
  DrawContext ctx;
  Fixture() {
    ctx.targets.gr = &gr;
    ctx.state = &state;
  }
};

// Angle in the system's degrees (3.142857 for pi).
double Deg(double d) { return kDrawPi * d / 180; }

std::string Seg(double x1, double y1, double x2, double y2, long long c = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%.1f,%.1f-%.1f,%.1f c%lld", x1, y1, x2, y2, c);
  return buf;
}

TEST(DrawNumber, FollowsTheNumberRule) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},        {" 1 2 ", 12},      {"-3.5", -3.5},      {"1e2", 100},
      {"1D2", 100},      {"1E", 1},          {"+7x", 7},          {"abc", 0},
      {"", 0},           {"&HFFFF", -1},     {"&H10000", 65536},  {"&HFFFFFFFF", -1},
      {"&H00FFFFF", 1048575}, {"&O17", 15},  {"&17", 15},         {"&H", 0},
      {"&hff", 255},     {".5", 0.5},        {"-", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(DrawNumberValue(c.text), c.value) << c.text;

  // The argument ends at the next ";", or without one at the end less its last character.
  EXPECT_EQ(ReadDrawNumber("R10;", 0), 10);
  EXPECT_EQ(ReadDrawNumber("R10", 0), 1);
  EXPECT_EQ(ReadDrawNumber("R", 0), 0);
  EXPECT_EQ(ReadDrawNumber("T45;", 1), 5);

  double v = 0;
  EXPECT_TRUE(DrawTextIsNumber(" 12 ", v));
  EXPECT_EQ(v, 12);
  EXPECT_FALSE(DrawTextIsNumber("", v));
  EXPECT_FALSE(DrawTextIsNumber("x", v));
  EXPECT_FALSE(DrawTextIsNumber("1x", v));
}

struct DrawCase {
  const char* name;
  const char* text;
  double penX, penY;
  double aspect, turn;
  int lock;
  double scaleBase;
  std::vector<std::string> segments;
  double endX, endY;
};

// A point moved len along an angle in the system's degrees.
DrawPoint Go(DrawPoint p, double deg, double len) {
  return {p.x + std::cos(Deg(deg)) * len, p.y + std::sin(Deg(deg)) * len};
}
std::string Seg(DrawPoint a, DrawPoint b, long long c = 0) { return Seg(a.x, a.y, b.x, b.y, c); }

TEST(RunDrawString, GivesExactSegments) {
  const DrawPoint o{100, 100};
  // Planar moves come out at 270, 360, 95 and 185 degrees: the square does not close.
  const DrawPoint u = Go(o, 270, 10), r = Go(u, 360, 10), d = Go(r, 95, 10), l = Go(d, 185, 10);
  const DrawPoint e = Go(Go(o, 270, 10), 360, 10);
  const DrawPoint r6 = Go(o, 360, 6);
  const DrawCase cases[] = {
      {"square", "S1;U10;R10;D10;L10;", 100, 100, 1, 0, 0, 0,
       {Seg(o, u), Seg(u, r), Seg(r, d), Seg(d, l)}, l.x, l.y},
      {"negative length goes back", "S1;U-10;", 100, 100, 1, 0, 0, 0, {Seg(o, Go(o, 270, -10))},
       Go(o, 270, -10).x, 110},
      {"negative diagonal", "S1;E-10;", 100, 100, 1, 0, 0, 0,
       {Seg(o, Go(Go(o, 270, -10), 360, -10))}, Go(Go(o, 270, -10), 360, -10).x, 110},
      {"S adds to the scale base", "S3;R10;", 100, 100, 1, 0, 0, 2, {Seg(o, Go(o, 360, 50))},
       Go(o, 360, 50).x, Go(o, 360, 50).y},
      {"no S: scale is the base", "R10;", 100, 100, 1, 0, 0, 0, {Seg(o, o)}, 100, 100},
      {"M moves without drawing", "M100,200;", 5, 5, 1, 0, 0, 0, {}, 100, 200},
      {"a pen at 0 draws nothing", "S1;R10;", 0, 0, 1, 0, 0, 0, {}, 10, 0.03},
      {"a line leaving the area is dropped", "S1;R9000;R10;", 100, 100, 1, 0, 0, 0, {},
       Go(Go(o, 360, 9000), 360, 10).x, Go(Go(o, 360, 9000), 360, 10).y},
      {"colour lock keeps colour 0", "C255;S1;R10;", 100, 100, 1, 0, 6, 0,
       {Seg(o, Go(o, 360, 10))}, 110, 100.03},
      {"colour", "C255;S1;R10;", 100, 100, 1, 0, 0, 0, {Seg(o, Go(o, 360, 10), 255)}, 110, 100.03},
      {"blank skips one straight move", "S1;BR10;R10;", 100, 100, 1, 0, 0, 0,
       {Seg(Go(o, 360, 10), Go(Go(o, 360, 10), 360, 10))}, 120, 100.05},
      {"a diagonal keeps the blank flag", "S1;BE10;R10;D0;", 100, 100, 1, 0, 0, 0,
       {Seg(Go(e, 360, 10), Go(e, 360, 10))}, Go(e, 360, 10).x, Go(e, 360, 10).y},
      {"N keeps the pen after a straight move", "S1;NR10;R5;", 100, 100, 1, 0, 0, 0,
       {Seg(o, Go(o, 360, 10)), Seg(o, Go(o, 360, 5))}, 105, 100.01},
      {"N stays set across diagonals", "S1;NE10;E10;", 100, 100, 1, 0, 0, 0,
       {Seg(o, e), Seg(o, e)}, 100, 100},
      {"X and Z before any planar move with aspect 0", "S6;X10;R1;X12;Z6;", 100, 100, 0, 0, 0, 0,
       {Seg(o, o), Seg(o, r6), Seg(r6, {r6.x, r6.y + 12}), Seg({r6.x, r6.y + 12}, {r6.x, r6.y + 6})},
       r6.x, r6.y + 6},
      {"two-letter move: depth up then planar", "S6;R1;^U12;", 100, 100, 1, 0, 0, 0,
       {Seg(o, r6), Seg(r6, Go({r6.x, r6.y - 12}, 270, 72))}, Go({r6.x, r6.y - 12}, 270, 72).x,
       Go({r6.x, r6.y - 12}, 270, 72).y},
      {"lower-case v is no two-letter move", "S1;vR10;", 100, 100, 1, 0, 0, 0,
       {Seg(o, Go(o, 360, 10))}, 110, 100.03},
      {"a CALL too near the end runs as its letters", "S1;R10;CALL;", 100, 100, 1, 0, 0, 0,
       {Seg(o, Go(o, 360, 10)), Seg(Go(o, 360, 10), Go(o, 360, 10)),
        Seg(Go(o, 360, 10), Go(o, 360, 10))},
       110, 100.03},
      {"SUB definitions are passed over", "S1;SUBxR10;#;R5;", 100, 100, 1, 0, 0, 0,
       {Seg(o, Go(o, 360, 5))}, 105, 100.01},
  };
  for (const auto& c : cases) {
    Fixture f;
    DrawPoint pen{c.penX, c.penY};
    EXPECT_TRUE(RunDrawString(f.ctx, c.aspect, c.turn, c.text, pen, c.lock, 1, c.scaleBase))
        << c.name;
    EXPECT_EQ(f.gr.lines, c.segments) << c.name;
    EXPECT_NEAR(pen.x, c.endX, 0.05) << c.name;
    EXPECT_NEAR(pen.y, c.endY, 0.05) << c.name;
  }
}

TEST(RunDrawString, SceneArrowReadsItsHexColourAndDrawsOneDiagonal) {
  Fixture f;
  DrawPoint pen{200, 5000};
  ASSERT_TRUE(RunDrawString(f.ctx, 1, 0, "s4;cC&H00FFFFF;f100;", pen, 0, 1, 0));
  // H and the five F digits of the colour run as diagonals of length 0 at the pen.
  ASSERT_EQ(f.gr.lines.size(), 7u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f.gr.lines[i], Seg(200, 5000, 200, 5000, 0xFFFFF));
  const double ex = 200 + std::cos(Deg(360)) * 4 * 100 + std::cos(Deg(95)) * 4 * 100;
  const double ey = 5000 + std::sin(Deg(360)) * 4 * 100 + std::sin(Deg(95)) * 4 * 100;
  EXPECT_EQ(f.gr.lines[6], Seg(200, 5000, ex, ey, 0xFFFFF));
  EXPECT_NEAR(pen.x, ex, 1e-6);
}

TEST(RunDrawString, TurnReadsTheNumberAfterTheSkippedLetter) {
  Fixture a, b, c;
  DrawPoint pa{1000, 1000}, pb{1000, 1000}, pc{1000, 1000};
  RunDrawString(a.ctx, 1, 0, "S1;T45;R100;", pa, 0, 1, 0);   // turns by 5
  RunDrawString(b.ctx, 1, 0, "S1;TA5;R100;", pb, 0, 1, 0);   // the same
  RunDrawString(c.ctx, 1, 0, "S1;TA45;R100;", pc, 0, 1, 0);  // turns by 45
  EXPECT_EQ(a.gr.lines, b.gr.lines);
  EXPECT_NE(a.gr.lines, c.gr.lines);
  EXPECT_GT(pc.y - 1000, 60);
  // The turn is absolute, from the base turn, not added to the one before.
  Fixture d;
  DrawPoint pd{1000, 1000};
  RunDrawString(d.ctx, 1, 0, "S1;TA45;TA5;R100;", pd, 0, 1, 0);
  EXPECT_EQ(d.gr.lines, a.gr.lines);
  // A base turn given by the caller acts as TA of the same angle.
  Fixture e;
  DrawPoint pe{1000, 1000};
  RunDrawString(e.ctx, 1, 45, "S1;R100;", pe, 0, 1, 0);
  EXPECT_EQ(e.gr.lines, c.gr.lines);
}

TEST(RunDrawString, HugeTurnStillEnds) {
  Fixture f;
  DrawPoint pen{1000, 1000};
  EXPECT_TRUE(RunDrawString(f.ctx, 1, 0, "S1;TA1E15;R10;TA1E300;R10;", pen, 0, 1, 0));
}

TEST(RunDrawString, LongTextsTakeTimeInProportionToTheirLength) {
  // A caller's line can be long; every command letter used to rescan the rest of it.
  for (const char* unit : {"E1", "R ", "^R1", "~;"}) {
    std::string text;
    while (text.size() < 200000) text += unit;
    Fixture f;
    f.state.SceneObjectTable[0] = {"x", "12345" + text};
    const auto start = std::chrono::steady_clock::now();
    DrawPoint pen{100, 100};
    RunDrawString(f.ctx, 1, 0, text, pen, 0, 1, 0);
    RunDrawString(f.ctx, 1, 0, "CALLx#;", pen, 0, 1, 0);
    // Quadratic work took minutes here; linear work takes well under a second.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 30)
        << unit;
  }
}

TEST(RunDrawString, CalledShapesShareScaleColourAndPen) {
  Fixture f;
  f.state.SceneObjectTable[3] = {"Box", "12345S2;C255;R10;"};
  f.state.SceneObjectTable[200] = {"last", "12345S1;C9;D10;"};
  DrawPoint pen{100, 100};
  // The DRAW statement's lock keeps the string's own C, but the shape sets its colour and
  // the string goes on in it; the character after "#" is passed over.
  ASSERT_TRUE(RunDrawString(f.ctx, 1, 0, "S1;C7;CALLbox#;R5;", pen, 6, 1, 0));
  EXPECT_EQ(f.gr.lines,
            (std::vector<std::string>{Seg({100, 100}, Go({100, 100}, 360, 20), 255),
                                      Seg(Go({100, 100}, 360, 20),
                                          Go(Go({100, 100}, 360, 20), 360, 10), 255)}));
  EXPECT_EQ(f.state.DrawTextBuffer, "");

  // A "#" at the very end closes the name.
  Fixture h;
  h.state.SceneObjectTable[7] = {"ab", "12345C9;S1;R10;"};
  DrawPoint p3{100, 100};
  ASSERT_TRUE(RunDrawString(h.ctx, 1, 0, "CALLab#", p3, 0, 1, 0));
  EXPECT_EQ(h.gr.lines, (std::vector<std::string>{Seg({100, 100}, Go({100, 100}, 360, 10), 9)}));

  // A name that no row holds draws row 200's shape.
  Fixture g;
  g.state.SceneObjectTable[200] = {"last", "12345S1;C9;D10;"};
  DrawPoint p2{100, 100};
  ASSERT_TRUE(RunDrawString(g.ctx, 1, 0, "CALLnone#;", p2, 0, 1, 0));
  EXPECT_EQ(g.gr.Strokes(), (std::vector<std::string>{Seg(
                                100, 100, 100 + 10 * std::cos(Deg(95)), 100 + 10 * std::sin(Deg(95)), 9)}));
}

TEST(RunDrawString, ShortShapeEndsTheStringButKeepsWhatWasDrawn) {
  Fixture f;
  f.state.SceneObjectTable[0] = {"tiny", "R1;"};
  DrawPoint pen{100, 100};
  EXPECT_FALSE(RunDrawString(f.ctx, 1, 0, "S1;R10;CALLtiny#;R10;", pen, 0, 1, 0));
  EXPECT_EQ(f.gr.lines, (std::vector<std::string>{Seg({100, 100}, Go({100, 100}, 360, 10))}));
}

TEST(RunDrawString, CalledShapeRunsItsReducedLanguage) {
  Fixture f;
  // In a shape E is one segment at 315, C clears B, S is absolute.
  f.state.SceneObjectTable[0] = {"s", "12345S2;E10;BC5;R10;~HI,x;X3;"};
  DrawPoint pen{1000, 1000};
  ASSERT_TRUE(RunDrawString(f.ctx, 1, 0, "S7;CALLs#;", pen, 0, 1, 0));
  const double ex = 1000 + std::cos(Deg(315)) * 20, ey = 1000 + std::sin(Deg(315)) * 20;
  EXPECT_EQ(f.gr.lines, (std::vector<std::string>{Seg(1000, 1000, ex, ey),
                                                  Seg(ex, ey, ex + 20, ey, 5),
                                                  Seg(ex + 20, ey, ex + 20, ey + 1, 5)}));
  EXPECT_EQ(f.state.DrawTextBuffer, "HI");  // read, not drawn, and no failure
}

TEST(RunDrawString, RunawayShapeComesBackToZeroAndStopsDrawingDepth) {
  Fixture f;
  f.state.SceneObjectTable[0] = {"far", "12345S1;R3000000000;M100,100;X60;R10;"};
  DrawPoint pen{100, 100};
  ASSERT_TRUE(RunDrawString(f.ctx, 1, 0, "CALLfar#;", pen, 0, 1, 0));
  EXPECT_EQ(f.gr.lines, (std::vector<std::string>{Seg({100, 110}, Go({100, 110}, 360, 10))}));
}

TEST(RunDrawString, TextCommandWritesTheBufferAndFailsOnABadSize) {
  Fixture f;
  DrawPoint pen{1000, 1000};
  ASSERT_TRUE(RunDrawString(f.ctx, 1, 0, "C3;~I,10;", pen, 0, 1, 0));
  EXPECT_EQ(f.state.DrawTextBuffer, "I");
  // The letters of the text run no commands: only the glyph's strokes appear.
  EXPECT_EQ(f.gr.Strokes().size(), 14u);
  EXPECT_EQ(f.gr.Strokes()[0], Seg(1010, 1000, 1020, 1000, 3));

  Fixture g;
  DrawPoint p2{1000, 1000};
  EXPECT_FALSE(RunDrawString(g.ctx, 1, 0, "~AB,big;S1;R10;", p2, 0, 1, 0));
  EXPECT_EQ(g.state.DrawTextBuffer, "AB");
  EXPECT_TRUE(g.gr.lines.empty());
  // Without a "," the text runs to the ";" and the missing size fails the string.
  DrawPoint p3{1000, 1000};
  EXPECT_FALSE(RunDrawString(g.ctx, 1, 0, "~CD;S1;R10;", p3, 0, 1, 0));
  EXPECT_EQ(g.state.DrawTextBuffer, "CD");
}

TEST(RunDrawString, OtherTargetsDrawNothing) {
  Fixture f;
  DrawPoint pen{100, 100};
  RunDrawString(f.ctx, 1, 0, "S1;R10;~A,10;", pen, 0, 2, 0);
  EXPECT_TRUE(f.gr.lines.empty());
  EXPECT_NEAR(pen.x, 110, 0.01);
}

struct RecordingHit : PlotHitTest {
  std::vector<DrawPoint> at;
  bool answer = false;
  bool Test(double h, double v) override {
    at.push_back({h, v});
    return answer;
  }
};

TEST(PlotTerrain, ObjectTextPlacesThePenThenDrawsTheShapeScaledByHeight) {
  Fixture f;
  f.state.SceneObjectTable[0] = {"Robot1", "C255;S2;R10;"};
  RecordingHit hit;
  hit.answer = true;
  DrawPoint pen{2000, 2000};
  int hitTarget = 0;
  ASSERT_TRUE(PlotTerrain(f.ctx, 1, 6, "S1;r 1000;d 1000;C &234567;callRobot1;", pen, 0, 1, 90,
                          &hit, hitTarget));
  // r and d run at the base turn 6: 371 and 101 degrees; "C &234567" is replaced by the
  // C of "call" before any line uses it.
  const DrawPoint p1 = Go({2000, 2000}, 371, 1000), p2 = Go(p1, 101, 1000);
  // The shape runs with aspect 2, the object's turn (R at 455 degrees) and a scale base of
  // its height / 16000; the name is all after "call" but the last character.
  const double len = (p2.y / 16000 + 2) * 10;
  const DrawPoint p3{p2.x + std::cos(Deg(455)) * len, p2.y + std::sin(Deg(455)) * len / 2};
  EXPECT_EQ(f.gr.lines, (std::vector<std::string>{Seg({2000, 2000}, p1), Seg(p1, p2),
                                                  Seg(p2, p3, 255)}));
  ASSERT_EQ(hit.at.size(), 1u);
  EXPECT_NEAR(hit.at[0].x, p2.x, 1e-9);
  EXPECT_NEAR(hit.at[0].y, p2.y, 1e-9);
  EXPECT_EQ(hitTarget, 1);
  EXPECT_NEAR(pen.x, p3.x, 1e-9);
}

TEST(PlotTerrain, ScaleStartsAtFiveAndSIsAbsolute) {
  Fixture f;
  DrawPoint pen{1000, 1000};
  int hitTarget = 0;
  PlotTerrain(f.ctx, 1, 0, "R10;S2;R10;", pen, 0, 1, 0, nullptr, hitTarget);
  const DrawPoint a = Go({1000, 1000}, 360, 50), b = Go(a, 360, 20);
  EXPECT_EQ(f.gr.lines, (std::vector<std::string>{Seg({1000, 1000}, a), Seg(a, b)}));
  EXPECT_EQ(hitTarget, 0);
}

TEST(PlotTerrain, EmptyShapeDrawsNothingButCanBeHit) {
  Fixture f;
  f.state.SceneObjectTable[0] = {"ghost", ""};
  RecordingHit hit;
  hit.answer = true;
  DrawPoint pen{1000, 1000};
  int hitTarget = 0;
  PlotTerrain(f.ctx, 1, 0, "callghost;", pen, 0, 1, 0, &hit, hitTarget);
  EXPECT_TRUE(f.gr.lines.empty());
  EXPECT_EQ(hitTarget, 1);
}

TEST(SceneHitTest, ShootsWithFireOrClickAtMouseAndTarget) {
  HostState st;
  SceneState scene;
  SceneHitTest t(st, scene);
  st.GrMouseX = 1999;
  st.GrMouseY = 1000;
  EXPECT_FALSE(t.Test(1000, 1000));  // neither fire nor click
  EXPECT_EQ(st.PendingToneFrequency, 0);

  st.FireFlag = 1;
  st.GrMouseX = 2000;  // the edge is outside
  EXPECT_FALSE(t.Test(1000, 1000));
  EXPECT_EQ(st.PendingToneFrequency, 455);
  EXPECT_EQ(st.PendingToneDuration, 20);

  st.FireFlag = 0;
  st.GrMouseButton = 1;
  st.GrMouseX = 1999;
  scene.LastTargetX = 1000;
  scene.LastTargetY = 1;
  EXPECT_TRUE(t.Test(1000, 1000));  // mouse and target cursor both hit
  EXPECT_EQ(scene.SceneScore, 400);
  EXPECT_EQ(scene.caption, "hit");
  EXPECT_EQ(st.PendingToneDuration, 10);
}

TEST(StrokeFont, GlyphProgramsDrawEveryCharacterWhileThePenIsDown) {
  Fixture f;
  const DrawPoint end = DrawStrokeString(f.ctx, "R;B;R;V;r;", 100, 100, 10, 4, 1, 1);
  EXPECT_EQ(f.gr.lines, (std::vector<std::string>{
                            Seg(100, 100, 110, 100, 4), Seg(110, 100, 110, 100, 4),
                            Seg(120, 100, 120, 100, 4), Seg(120, 100, 120, 100, 4),
                            Seg(120, 100, 130, 100, 4),
                            Seg(130, 100, 130, 100, 4)}));
  EXPECT_EQ(end.x, 130);
  Fixture g;
  DrawStrokeString(g.ctx, "R;", 100, 100, 10, 4, 2, 1);  // only modes 1 and 4 draw
  EXPECT_TRUE(g.gr.lines.empty());
}

TEST(StrokeFont, TextLayout) {
  struct Case {
    const char* text;
    double firstX, firstY;  // start of the last glyph's strokes
  } cases[] = {
      {"I", 1010, 1000},   {" I", 1070, 1000},  {"TI", 1070, 1000}, {"WI", 1130, 1000},
      {"aI", 1010, 1000},  {"4I", 1010, 1000},  {"I#I", 1000, 1080}, {"V", 1010, 940},
  };
  for (const auto& c : cases) {
    Fixture f;
    DrawVectorText(f.ctx, c.text, 1000, 1000, 10, 0, 0, 1);
    // The last glyph begins where the recorded lines last jump to a new start.
    Fixture one;
    const std::string last(1, c.text[std::string(c.text).size() - 1]);
    DrawVectorText(one.ctx, last, 1000, 1000, 10, 0, 0, 1);
    const size_t n = one.gr.lines.size();
    ASSERT_GE(f.gr.lines.size(), n) << c.text;
    const std::string& first = f.gr.lines[f.gr.lines.size() - n];
    EXPECT_EQ(first.substr(0, first.find('-')),
              Seg(c.firstX, c.firstY, 0, 0).substr(0, Seg(c.firstX, c.firstY, 0, 0).find('-')))
        << c.text;
  }
  // T starts 2 units in.
  Fixture t;
  DrawVectorText(t.ctx, "T", 1000, 1000, 10, 0, 0, 1);
  EXPECT_EQ(t.gr.lines[0], Seg(1030, 1000, 1030, 990));
}

TEST(StrokeFont, StartOutsideTheWindowOrSuppressedDrawsNothing) {
  Fixture f;
  DrawVectorText(f.ctx, "ABC", 0, 1000, 10, 0, 0, 1);
  DrawVectorText(f.ctx, "ABC", 1000, 1000, 10, 0, 1, 1);
  EXPECT_TRUE(f.gr.lines.empty());
  // Strokes that leave the area are dropped one by one.
  Fixture g;
  DrawVectorText(g.ctx, "I", 8975, 1000, 10, 0, 0, 1);
  EXPECT_FALSE(g.gr.lines.empty());
  EXPECT_LT(g.gr.lines.size(), 28u);
}

}  // namespace
}  // namespace vor
