// Framed text windows and pointer boxes drawn with boxes and lines on the console and
// the graphics window: the start of a windowing layer. Nothing calls these yet; the
// positions, sizes and switches they read are set only by each other.
#pragma once

#include <string>
#include <vector>

namespace vor {

class Clock;
struct HostState;

// Where the routines draw. Colours are plain red-green-blue values.
class DemoSurface {
 public:
  virtual ~DemoSurface() = default;
  virtual void Box(int x1, int y1, int x2, int y2, long colour, bool filled) = 0;
  virtual void Line(int x1, int y1, int x2, int y2, long colour) = 0;
};

struct TextWindowDemo {
  int height = 0, width = 0;  // of the next window drawn
  int layout = 0;             // 1: the window's text is laid out inside it
  long windowColour = 0;      // of the last window drawn
  std::string windowText;
  long pointerColour = 0;
  int pointerMode = 0;        // 1: the mouse box follows the mouse
  int mouseX = 0, mouseY = 0;  // the position the mouse box follows
  int mouseBoxX = 0, mouseBoxY = 0, pointerBoxX = 0, pointerBoxY = 0;  // last drawn
  std::string lineEnd = "\r\n";
  std::string savedInputLine;
  std::string statusText, helloText, titleText;  // texts the windows show

  struct Place {
    int x, y;
  };

  void DrawTextWindow(DemoSurface& console, int x, int y, const std::string& text, long colour);
  void ShowStatusWindow(DemoSurface& console, int x, int y);
  void ShowHelloWindow(DemoSurface& console, const Clock& clock, int x, int y);
  void RefreshWindowTitle(const HostState& state);
  // Where each character of text would stand inside the window; draws nothing.
  std::vector<Place> LayoutWindowText(int x, int y, const std::string& text, int step) const;
  void DrawPointers(DemoSurface& console);
  void DrawMouseBox(DemoSurface& console);
  void DrawPointerBox(DemoSurface& console);
  void RedrawWindowFrame(DemoSurface& graphics, int x, int y);
  static void DrawTestLine(DemoSurface& graphics);
};

}  // namespace vor
