// The rotating figure: a DRAW figure spun through a full turn, drawn at each new angle
// and erased at the old one, with a small red marker at the pen's end point.
#pragma once

#include <string_view>
#include <vector>

#include "cad_draw.h"
#include "draw_language.h"

namespace vor {

// RunDrawString from (0, 0) with scale base 0, then a marker line from the end point to
// 50 further right and down in colour 255 (red). Returns RunDrawString's result.
bool DrawStringWithMarker(const DrawContext& ctx, double aspect, double baseTurn,
                          std::string_view drawString, int colourLock, int target);
// The same with the marker in colour 0.
bool EraseStringWithMarker(const DrawContext& ctx, double aspect, double baseTurn,
                           std::string_view drawString, int colourLock, int target);

// One step of the spin: the angle drawn now and the angle erased (the step before).
struct SpinStep {
  double drawn = 0, erased = 0;
};
// The 71 steps from a start angle: an angle above 360 restarts at 1, then it grows by 5.
std::vector<SpinStep> RotatingFigureSteps(double startAngle);

// Three further views of the figure, each at its own tilt and turn offset.
struct SpinView {
  double tiltOffset = 0, turnOffset = 0;
};

// The windows the spin clears and boxes besides its DRAW targets.
struct SpinWindows {
  CadCanvas* drawing = nullptr;  // the drawing editor's window
  CadCanvas* views[3] = {};      // the three further windows the offsets come from
  double grInnerWidth = 0, grInnerHeight = 0;  // the graphics window's inner size, twips
  // The second drawing target, whose size the corner routine reads; the 24-line host has
  // none, so that routine fails there.
  const DrawSurface* secondTarget = nullptr;
};

// A black box on the drawing window from the graphics window's inner corner to 800 less
// on both axes; then the second target's size is read. False when there is none.
bool DrawCanvasCornerLine(SpinWindows& windows);

// Clears the drawing window, sets flag to 1, draws an empty string with its marker (which
// the clip rule drops) and runs the corner routine. False when that fails.
bool DemoClearCanvas(const DrawContext& ctx, SpinWindows& windows, int& flag);

// The spin itself: clears the drawing window and the three views, then each step draws
// the figure (colour lock 0) on target 1 and on the views' targets 13 to 15, and erases
// it at the old angle with colour lock 1; at the end the canvas clear and the corner
// routine. False when a window it needs is missing or the corner routine fails.
bool RotatingFigureDemo(const DrawContext& ctx, SpinWindows& windows, std::string_view drawString,
                        double tilt, double startAngle, const SpinView (&views)[3]);

}  // namespace vor
