// What a terminal shows of the text its line received (families B and C): the login
// redactor and AppendReceivedText over the text of the terminal's box. Plain bytes, no
// windows, so that the same routine serves the window, its tests and the fuzzer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vor {

// Leaves out the password of every login in received text, deciding what is a login as
// the dispatcher does (ScanLogins): such a line keeps only its keyword and user name. It
// keeps what it still needs of the line between calls, so a login split across two
// reads is redacted as a whole. One redactor per line.
class LoginRedactor {
 public:
  std::string Filter(std::string_view text);

 private:
  std::string context_;        // text already passed on whose reading is still open
  bool startIsCandidate_ = true;  // a statement may start where the next text begins
  bool hiding_ = false;        // inside a login's hidden rest, up to the next CR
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

// Shows received text in the box in the terminal's order: redact, trim the box, caret to
// the end, backspaces, beep when something is left, LF/CR rewriting, replace the
// selection, append to the console message. A text longer than the box's limit is
// shown by its last kTermBoxLimit characters, and the console message keeps at most
// that many. Takes a copy: what the port pump hands to
// the line's input is never touched. Returns the text as shown; beep says whether the
// terminal sounds.
std::string AppendReceivedText(ReceiveDisplay& display, std::string_view received,
                               std::string& consoleMessage, bool& beep);

}  // namespace vor
