// The rotating figure: a DRAW figure spun through a full turn, drawn at each new angle
// and erased at the old one, with a small red marker at the pen's end point.
#pragma once

#include <string_view>
#include <vector>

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

// The spin itself: each step draws the figure (colour lock 0) on target 1 and on the
// three views' targets 13 to 15, then erases it at the old angle with colour lock 1.
void RotatingFigureDemo(const DrawContext& ctx, std::string_view drawString, double tilt,
                        double startAngle, const SpinView (&views)[3]);

}  // namespace vor
