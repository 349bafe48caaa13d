/*
 * Turns pointer, joystick and keyboard input into one typed line and runs that line as a console
 * command. Pointer moves only store position and buttons; the next repaint tests them against the
 * drawn keys. The repaint tests the keys before it reads the joystick, so a joystick press is
 * judged with the button and cursor left by the repaint before. The line, the cursor and the two
 * latches live in the state passed to each call.
 */
#include "prompt_two.h"

#include <algorithm>
#include <cmath>

#include "dispatcher.h"
#include "host.h"
#include "tokens.h"

namespace vor {

namespace {

constexpr int kCursorStep = 10;
constexpr int kCursorMin = 10;
constexpr double kStickLow = 16383, kStickHigh = 49151;

int16_t Clamp16(double v) {
  // NaN and infinities must go before the cast, since clamping a NaN still leaves a NaN, which has
  // no integer value.
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(std::clamp(std::nearbyint(v), -32768.0, 32767.0));
}

// Edges count as outside, so neighbouring keys never both match: with Q at 0 and W at 301, x = 299
// hits Q, 302 hits W, and 300 or 301 hits neither.
bool StrictlyInside(int px, int py, int zx, int zy) {
  return zx < px && px < zx + kPromptTwoKeySize && zy < py && py < zy + kPromptTwoKeySize;
}

}  // namespace

std::vector<PromptTwoKey> PromptTwoKeys(int top, bool commandKeys) {
  std::vector<PromptTwoKey> keys = {
      {0, top, 'Q'},          {301, top, 'W'},        {601, top, 'E'},
      {901, top, 'R'},        {1201, top, 'T'},       {1501, top, 'Y'},
      {1801, top, 'U'},       {2101, top, 'I'},       {2401, top, 'O'},
      {2701, top, 'P'},       {150, top + 300, 'A'},  {450, top + 300, 'S'},
      {750, top + 300, 'D'},  {1050, top + 300, 'F'}, {1350, top + 300, 'G'},
      {1650, top + 300, 'H'}, {1950, top + 300, 'J'}, {2250, top + 300, 'K'},
      {2550, top + 300, 'L'}, {300, top + 601, 'Z'},  {601, top + 601, 'X'},
      {901, top + 601, 'C'},  {1201, top + 601, 'V'}, {1501, top + 601, 'B'},
      {1801, top + 601, 'N'}, {2101, top + 601, 'M'}};
  if (commandKeys) {
    keys.push_back({2571, top + 601, '\r'});
    keys.push_back({1571, top + 1201, ' '});
  }
  return keys;
}

void PromptTwoLoad(PromptTwoState& s, int width, int height) {
  s.cursorX = Clamp16(width / 2.0);
  s.cursorY = Clamp16(height / 2.0);
}

void joybutt(PromptTwoState& s, int zx, int zy, const std::string& chh) {
  if (!s.joyLatch && s.joyButton == 1 && StrictlyInside(s.cursorX, s.cursorY, zx, zy)) {
    s.line += chh;
    s.joyLatch = true;
  }
  // The mouse has its own latch, so a held joystick button does not block it. Only the value 1
  // types; left and right together (3) do not.
  if (s.mouseButtons == 1 && !s.mouseLatch && StrictlyInside(s.mouseX, s.mouseY, zx, zy)) {
    s.line += chh;
    s.mouseLatch = true;
  }
}

void PromptTwoRepaint(PromptTwoState& s, const HostState& st, int width, int height,
                      const std::function<void()>& runLine) {
  const int top = height - kPromptTwoKeyboardHeight;
  for (const PromptTwoKey& k : PromptTwoKeys(top, runLine != nullptr)) {
    const size_t before = s.line.size();
    joybutt(s, k.x, k.y, {k.label});
    // A changed length is the sign that CR was hit. The line still ends in that CR when runLine is
    // called.
    if (k.label == '\r' && s.line.size() != before) runLine();
  }

  // The joystick monitor's captions are the joystick state; text that is no number
  // reads as 0.
  const auto& joy = st.win.joystickLabels[0];
  const double x = LeadingNumber(joy[0]);
  const double y = LeadingNumber(joy[1]);
  s.joyButton = Clamp16(LeadingNumber(joy[2]));
  if (s.joyButton == 0) s.joyLatch = false;

  // Readings from 16383 to 49151 leave the cursor still. Near an edge the step is cut short: from
  // 15 it goes to 10, not 5.
  if (x < kStickLow) s.cursorX = Clamp16(std::max(s.cursorX - kCursorStep, kCursorMin));
  if (x > kStickHigh) s.cursorX = Clamp16(std::min(s.cursorX + kCursorStep, width));
  if (y < kStickLow) s.cursorY = Clamp16(std::max(s.cursorY - kCursorStep, kCursorMin));
  if (y > kStickHigh) s.cursorY = Clamp16(std::min(s.cursorY + kCursorStep, height));

  s.printed = "Ready" + DecimalText(s.mouseButtons) + "\r\n" + (runLine ? "\r\n" : "") + s.line +
              st.BlinkCursor + "\r\n";
  // Added after the text is printed, so a typed key shows one repaint later.
  if (!s.pendingKey.empty()) {
    s.line += s.pendingKey;
    s.pendingKey.clear();
  }
}

void PromptTwoPointerMove(PromptTwoState& s, double x, double y, int buttons) {
  s.mouseX = Clamp16(x);
  s.mouseY = Clamp16(y);
  s.mouseButtons = Clamp16(buttons);
  // Dragging with a button held types no second key; the latch opens only once all buttons are up.
  if (buttons == 0) s.mouseLatch = false;
}

void PromptTwoKeyPress(Host& host, PromptTwoState& s, const std::string& key) {
  s.pendingKey = key;
  if (key == "\x1b") {
    host.state.RunStatusWord = "Pause";
    host.state.ProgramRunning = 0;
  } else if (key == "\r") {
    PromptTwoRunLine(host, s);
    // Without this the Enter just handled would start the next line as a CR.
    s.pendingKey.clear();
  }
}

void PromptTwoRunLine(Host& host, PromptTwoState& s) {
  std::string text = std::move(s.line), reply;
  // A moved-from string has no guaranteed content, so it is emptied explicitly, before the command
  // runs.
  s.line.clear();
  ExecuteCommandText(host, "prompt2", text, reply);
}

}  // namespace vor
