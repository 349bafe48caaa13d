// What a terminal shows of the text its line received (families B and C): the login
// redactor and AppendReceivedText over the text of the terminal's box. Plain bytes, no
// windows, so that the same routine serves the window, its tests and the fuzzer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dispatcher.h"

namespace vor {

// What a screen shows of a line's received text, its passwords left out. The screen
// tells it what it renders (after its own backspace handling); it decides, as
// RedactLogin does, on the whole line being received, so a login split across reads,
// corrected with backspaces or deletes, or half-typed shows no password. One redactor
// per line and screen.
class LoginRedactor {
 public:
  // How the screen's text changes: erase characters at its end, then append.
  struct Change {
    size_t erase = 0;
    std::string append;
  };
  // The screen took `erase` characters off its end, then rendered `text` after them.
  Change Add(size_t erase, std::string_view text);

 private:
  // The line being received as the screen renders it, password and all (a line this
  // long without a line end is settled and goes on from its last undecided statement).
  std::string open_;
  std::string shown_;     // what the screen shows of it
  LoginScanStart start_;  // where open_ begins: a statement start, or inside a hidden rest
};

// The terminal's box as AppendReceivedText sees it: its text (CR LF line ends) and the
// selection that the next text replaces.
struct ReceiveDisplay {
  std::string box;
  size_t selStart = 0, selLength = 0;
  LoginRedactor redactor;
};

constexpr size_t kTermBoxLimit = 16383;  // above this the oldest text goes
constexpr size_t kTermBoxTrim = 4096;

// Shows received text in the box in the terminal's order: trim the box, caret to the
// end, backspaces, beep when something is left, LF/CR rewriting, replace the selection
// (the redactor leaves out passwords of the text so rendered), append to the console
// message. A text longer than the box's limit is
// shown by its last kTermBoxLimit characters, and the console message keeps at most
// that many. Takes a copy: what the port pump hands to
// the line's input is never touched. Returns the text the box gained at its end (for
// the log); beep says whether the terminal sounds.
std::string AppendReceivedText(ReceiveDisplay& display, std::string_view received,
                               std::string& consoleMessage, bool& beep);

}  // namespace vor
