/*
 * Draws a demo text window and pointer boxes as plain rectangles on the DemoSurface passed in. The
 * Show methods set layout, height and width before they call DrawTextWindow, which reads those
 * members instead of taking them as arguments. The same width and height size the text rows and
 * the redrawn frame. The two pointer boxes remember their last place and are painted only when the
 * position has changed.
 */
#include "text_window_demo.h"

#include <algorithm>

#include "clock.h"
#include "host_state.h"

namespace vor {

namespace {
constexpr long kFrameColour = 8, kTitleColour = 5, kInnerFrameColour = 3;
constexpr int kMinTop = 70, kMinMouseY = 40;

// The pointer device is not read yet, and nothing hooks the pointer's moves.
void ReadPointerPosition(int& /*x*/, int& /*y*/) {}
void PointerHook(int /*x*/, int /*y*/) {}
}  // namespace

// A y above 70 is moved down to 70 first, so the title bar keeps its room. ShowStatusWindow at y =
// 10 thus gives an outer frame from 56 to 175, a title bar from 58 to 66 and a coloured strip from
// 161 to 168.
void TextWindowDemo::DrawTextWindow(DemoSurface& console, int x, int y, const std::string& text,
                                    long colour) {
  y = std::max(y, kMinTop);
  const int h = height, w = width;
  console.Box(x - 4, y - 14, x + w + 4, y + h + 5, kFrameColour, false);
  console.Box(x, y - 4, x + w, y - 12, kTitleColour, true);
  console.Box(x + 2, y + h - 9, x + w - 2, y + h - 2, colour, true);
  console.Box(x - 2, y - 2, x + w + 2, y + h + 2, kInnerFrameColour, false);
  windowColour = colour;
  windowText = text;
  if (layout == 1) LayoutWindowText(x + 5, y + 5, text, 5);
  // Dragging the window by its corner was begun but reads a switch nothing sets.
}

void TextWindowDemo::ShowStatusWindow(DemoSurface& console, int x, int y) {
  layout = 1;
  height = 100;
  width = 200;
  DrawTextWindow(console, x, y, statusText, 5);
}

void TextWindowDemo::ShowHelloWindow(DemoSurface& console, const Clock& clock, int x, int y) {
  layout = 0;
  height = 200;
  width = 200;
  DrawTextWindow(console, x, y, " Hello World\r\n" + TimeText(clock) + "\r\n\r\n" + helloText, 1);
}

void TextWindowDemo::RefreshWindowTitle(const HostState& state) {
  lineEnd = "\r";
  windowText = "\rBasic\r<empty>\r" + titleText + "\r";
  height = 400;
  width = 640;
  if (state.ConsoleInputLine != savedInputLine) savedInputLine = state.ConsoleInputLine;
}

// A character takes step + 4 across. With x = 15, width 200 and step 5 the right limit is 207, so
// a row holds 22 characters (15 to 204) before it wraps. Rows that would pass the bottom limit all
// stay on it.
std::vector<TextWindowDemo::Place> TextWindowDemo::LayoutWindowText(int x, int y,
                                                                    const std::string& text,
                                                                    int step) const {
  std::vector<Place> places;
  const int right = x + width - 8, bottom = y + height - 8;
  int cx = x, cy = y;
  for (char c : text) {
    if (c == '\r' || cx > right) {
      cx = x;
      cy = std::min(cy + step, bottom);
    }
    places.push_back({cx, cy});
    cx += step + 4;
  }
  return places;
}

void TextWindowDemo::DrawPointers(DemoSurface& console) {
  DrawMouseBox(console);
  DrawPointerBox(console);
}

void TextWindowDemo::DrawMouseBox(DemoSurface& console) {
  if (pointerMode != 1) return;
  // Clamped before the comparison, since mouseBoxY holds the clamped value: a mouse resting at y =
  // 10 counts as 40 and is not taken for a move every time.
  const int my = std::max(mouseY, kMinMouseY);
  if (mouseX == mouseBoxX && my == mouseBoxY) return;
  // Painted at the remembered place, so this must come before the new position is stored.
  console.Box(mouseBoxX - 3, mouseBoxY - 3, mouseBoxX + 25, mouseBoxY + 25, pointerColour, true);
  mouseBoxX = mouseX;
  mouseBoxY = my;
  PointerHook(mouseBoxX, mouseBoxY);
}

void TextWindowDemo::DrawPointerBox(DemoSurface& console) {
  int px = 0, py = 0;
  ReadPointerPosition(px, py);
  px *= 2;
  if (px != pointerBoxX || py != pointerBoxY) {
    console.Box(pointerBoxX, pointerBoxY, pointerBoxX + 23, pointerBoxY + 22, pointerColour, true);
    pointerBoxX = px;
    pointerBoxY = py;
  }
  PointerHook(pointerBoxX, pointerBoxY);
}

void TextWindowDemo::RedrawWindowFrame(DemoSurface& graphics, int x, int y) {
  graphics.Box(x - 8, y - 15, x + width + 5, y + height + 5, pointerColour, true);
  // From here x and y are the mouse's position, so the second box is drawn there and not at the
  // caller's place.
  x = mouseX;
  y = mouseY;
  graphics.Box(x - 8, y - 15, x + width + 5, y + height + 7, pointerColour, true);
}

void TextWindowDemo::DrawTestLine(DemoSurface& graphics) { graphics.Line(640, 2, 620, 20, 17); }

}  // namespace vor
