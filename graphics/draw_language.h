// The DRAW language: a turtle-graphics program in one text, run one character at a
// time. The interpreter is plain C++ and draws through DrawSurface, so the graphics
// window, a test recorder or any later target take the same strokes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vor {

struct HostState;

// Degrees to radians the way this system has always converted them (not exact pi).
constexpr double kDrawPi = 3.142857;

// One drawing target: its drawing area in its own units and its line output.
class DrawSurface {
 public:
  virtual ~DrawSurface() = default;
  virtual double Width() const = 0;
  virtual double Height() const = 0;
  // colour: 24-bit RGB number, red in the low byte.
  virtual void Line(double x1, double y1, double x2, double y2, int64_t colour) = 0;
};

// The targets a DRAW string may name: 1 the graphics window, 2 the drawing preview
// (where a build has one).
struct DrawTargets {
  DrawSurface* gr = nullptr;
  DrawSurface* cad = nullptr;
  // Where a build sends the graphics window's strokes to another line: while set and
  // GrconTarget is not "GR", a stroke that passes the window's inside test goes here
  // (x1, y1, x2, y2 and the colour as 16-bit whole numbers) instead of being drawn.
  std::function<void(int, int, int, int, int)> forwardGr;
  DrawSurface* Get(int target) const { return target == 1 ? gr : target == 2 ? cad : nullptr; }
};

// Named shapes (SceneObjectTable) and the "~" text buffer live in the host's state.
struct DrawContext {
  DrawTargets targets;
  HostState* state = nullptr;
  mutable bool failed = false;  // a stroke could not be sent: the string ends there
};

// The pen as the caller hands it in and gets it back.
struct DrawPoint {
  double x = 0, y = 0;
};

// VB-style number reading: blanks anywhere are skipped, then a decimal number with
// optional exponent (E or D), or &H hex / &O or & octal digits; 0 when none.
double DrawNumberValue(std::string_view text);
// True when the whole text (blanks aside) is one number; value in out.
bool DrawTextIsNumber(std::string_view text, double& out);

// The number after the command letter at pos, up to (not including) the next ";".
double ReadDrawNumber(std::string_view text, size_t pos);

// The shape of the named row of SceneObjectTable (rows 0..199, case-blind), else row 200.
std::string LookupDrawObject(const HostState& state, std::string_view name);

// Draws a line only when both ends lie strictly inside the target's drawing area.
// A forwarded stroke whose colour is no 16-bit number sets ctx.failed.
void DrawClippedLine(const DrawContext& ctx, double x1, double y1, double x2, double y2,
                     int64_t colour, int target);

// Interprets a whole DRAW string. Returns false when the string failed part-way
// (a called shape too short, a "~" size that is no number, a stroke that could not be
// forwarded); what was drawn stays. On target 2 the pen starts at the target's centre.
bool RunDrawString(const DrawContext& ctx, double aspect, double baseTurn,
                   std::string_view drawString, DrawPoint& pen, int colourLock, int target,
                   double scaleBase);

// The state a called shape shares with the string that called it.
struct DrawShared {
  DrawPoint pen;
  DrawPoint next;  // new point
  double scale = 0;
  int64_t colour = 0;
};

// Runs a shape called by name, in the reduced language of shapes.
bool RunDrawSubroutine(const DrawContext& ctx, double aspect, double baseTurn,
                       std::string_view shape, int colourLock, DrawShared& shared, int target);

// Scene objects: what plotterrain needs beyond the DRAW string itself.
struct PlotHitTest {
  // Called at the string's "CALL" with the pen there; returns true when the object is hit.
  virtual bool Test(double h, double v) = 0;
  virtual ~PlotHitTest() = default;
};

// The scene's object interpreter: as RunDrawString, but the scale starts at 5 and S
// sets it, and "CALL" tests for a hit and draws the whole shape scaled by height.
bool PlotTerrain(const DrawContext& ctx, double aspect, double baseTurn, std::string_view dta,
                 DrawPoint& pen, int colourLock, int target, double shapeTurn,
                 PlotHitTest* hit, int& hitTarget);

// Stroke font of the "~" command.
// Draws text with its first cell one unit right of (x, y), y being the baseline.
void DrawVectorText(const DrawContext& ctx, std::string_view text, double x, double y,
                    double size, int64_t colour, int suppress, int target);
// Draws one glyph program from (x, y); only modes 1 and 4 draw. Returns the end point.
DrawPoint DrawStrokeString(const DrawContext& ctx, std::string_view glyph, double x, double y,
                           double unit, int64_t colour, int mode, int target);

}  // namespace vor
