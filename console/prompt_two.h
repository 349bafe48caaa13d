// The second console's logic: its own command line typed on the keyboard or by
// pointing at a drawn keyboard with the mouse or a joystick-driven cursor. Positions are
// in twips, window coordinates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vor {

struct Host;
struct HostState;

struct PromptTwoState {
  std::string line;        // the line being typed
  std::string pendingKey;  // added to the line at the next repaint
  int16_t cursorX = 0, cursorY = 0;
  int16_t joyButton = 0;  // button value of the joystick at the last repaint
  bool joyLatch = false;
  int16_t mouseX = 0, mouseY = 0, mouseButtons = 0;
  bool mouseLatch = false;
  std::string printed;  // the text the last repaint printed at the top left
};

struct PromptTwoKey {
  int x, y;  // top left corner; each key is 300 x 300
  char label;  // what it types; CR is labelled "<CR>" on the screen
};
constexpr int kPromptTwoKeySize = 300;
// Keyboard rows start this far above the bottom edge of the window's drawing area.
constexpr int kPromptTwoKeyboardHeight = 4000;

// The 26 keys in drawing order, for a keyboard whose first row stands at top; with
// commandKeys the CR key and the space bar follow them.
std::vector<PromptTwoKey> PromptTwoKeys(int top, bool commandKeys = false);

// The load: the cursor starts in the middle of the window's drawing area.
void PromptTwoLoad(PromptTwoState& s, int width, int height);

// One key's typing (the window draws it): a joystick press or a mouse drag strictly
// inside the key's box types chh once until the latch is released.
void joybutt(PromptTwoState& s, int zx, int zy, const std::string& chh);

// One repaint's logic, in the window's order: key hits, the joystick read from the
// joystick monitor's captions, the cursor's move, the printed text, the pending key.
// With runLine the keyboard has the command keys: a hit on CR types it and then calls
// runLine at once, and the printed text has an empty line before the typed line.
void PromptTwoRepaint(PromptTwoState& s, const HostState& state, int width, int height,
                      const std::function<void()>& runLine = nullptr);

// Runs the second console line on "prompt2" and empties it.
void PromptTwoRunLine(Host& host, PromptTwoState& s);

// A pointer move: position in twips and the button state (1 left, 2 right, 4 middle).
void PromptTwoPointerMove(PromptTwoState& s, double x, double y, int buttons);

// A key typed at the window: its character text (CR for Enter, ESC for Esc).
void PromptTwoKeyPress(Host& host, PromptTwoState& s, const std::string& key);

}  // namespace vor
