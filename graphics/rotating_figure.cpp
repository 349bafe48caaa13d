/*
 * Spins a DRAW figure by drawing it at a new angle and then erasing it at the previous one, on a
 * main target and three offset views. Drawing and erasing share StringWithMarker and differ in the
 * marker's colour and in the colour lock the caller passes. RotatingFigureDemo checks its windows,
 * clears them, walks the list from RotatingFigureSteps and finishes with the canvas clear and
 * corner box.
 */
#include "rotating_figure.h"

namespace vor {

namespace {

bool StringWithMarker(const DrawContext& ctx, double aspect, double baseTurn,
                      std::string_view drawString, int colourLock, int target, int64_t marker) {
  DrawPoint pen{0, 0};
  const bool ok =
      RunDrawString(ctx, aspect, baseTurn, drawString, pen, colourLock, target, 0);
  // The marker starts where RunDrawString left the pen, so it must come second; it is drawn even
  // when the string failed.
  DrawClippedLine(ctx, pen.x, pen.y, pen.x + 50, pen.y + 50, marker, target);
  return ok;
}

}  // namespace

bool DrawStringWithMarker(const DrawContext& ctx, double aspect, double baseTurn,
                          std::string_view drawString, int colourLock, int target) {
  return StringWithMarker(ctx, aspect, baseTurn, drawString, colourLock, target, 255);
}

bool EraseStringWithMarker(const DrawContext& ctx, double aspect, double baseTurn,
                           std::string_view drawString, int colourLock, int target) {
  return StringWithMarker(ctx, aspect, baseTurn, drawString, colourLock, target, 0);
}

std::vector<SpinStep> RotatingFigureSteps(double startAngle) {
  std::vector<SpinStep> steps;
  double angle = startAngle;
  for (int i = 0; i < 71; ++i) {
    // Saved before the restart at 1, so that the erased angle is the one really drawn. From a
    // start of 20, step 69 draws 365 and step 70 erases 365 and draws 6.
    const double old = angle;
    if (angle > 360) angle = 1;
    angle += 5;
    steps.push_back({angle, old});
  }
  return steps;
}

bool DrawCanvasCornerLine(SpinWindows& windows) {
  if (!windows.drawing) return false;
  const double w = windows.grInnerWidth, h = windows.grInnerHeight;
  // The box is drawn before the second target is checked, so it stays on the window even when the
  // result is false.
  windows.drawing->FilledBox(w, h, w - 800, h - 800, 0);
  if (!windows.secondTarget) return false;
  // Read for the second target's own corner, which draws nothing more here.
  (void)windows.secondTarget->Width();
  (void)windows.secondTarget->Height();
  return true;
}

bool DemoClearCanvas(const DrawContext& ctx, SpinWindows& windows, int& flag) {
  if (!windows.drawing) return false;
  windows.drawing->Clear();
  flag = 1;
  DrawStringWithMarker(ctx, 1, 0, "", 0, 1);
  return DrawCanvasCornerLine(windows);
}

bool RotatingFigureDemo(const DrawContext& ctx, SpinWindows& windows, std::string_view drawString,
                        double tilt, double startAngle, const SpinView (&views)[3]) {
  // The offsets come from the three windows: without them the spin cannot start.
  if (!windows.drawing) return false;
  // The windows are checked before anything is cleared, so a refused spin leaves the pictures as
  // they were.
  for (CadCanvas* v : windows.views)
    if (!v) return false;
  windows.drawing->Clear();
  for (CadCanvas* v : windows.views) v->Clear();
  for (const SpinStep& s : RotatingFigureSteps(startAngle)) {
    DrawStringWithMarker(ctx, tilt, s.drawn, drawString, 0, 1);
    for (int v = 0; v < 3; ++v)
      DrawStringWithMarker(ctx, tilt + views[v].tiltOffset, s.drawn + views[v].turnOffset,
                           drawString, 0, 13 + v);
    // Tilt and turn offsets must match those of the drawing calls, or the erasing strokes would
    // miss the old figure.
    EraseStringWithMarker(ctx, tilt, s.erased, drawString, 1, 1);
    for (int v = 0; v < 3; ++v)
      EraseStringWithMarker(ctx, tilt + views[v].tiltOffset, s.erased + views[v].turnOffset,
                            drawString, 1, 13 + v);
  }
  int cleared = 0;
  if (!DemoClearCanvas(ctx, windows, cleared)) return false;
  return DrawCanvasCornerLine(windows);
}

}  // namespace vor
