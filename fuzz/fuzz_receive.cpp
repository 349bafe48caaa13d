// Received text of any bytes, in pieces of any size, through the terminal's display:
// the box stays bounded, its selection inside it, and a login line's password, whatever
// text comes around it, changes nothing that is shown.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "receive_display.h"

using namespace vor;
using fuzz::Check;

namespace {

struct Shown {
  std::string message, box;
};

// Shows text in pieces, checking the display's bounds on the way.
Shown ShowInPieces(const std::string& text, size_t piece) {
  ReceiveDisplay d;
  Shown s;
  std::string all;
  size_t largest = 0;
  for (size_t i = 0; i < text.size(); i += piece) {
    bool beep = false;
    std::string shown = AppendReceivedText(d, std::string_view(text).substr(i, piece), s.message, beep);
    Check(beep || shown.empty(), "text shown without a beep");
    Check(d.selStart <= d.box.size() && d.selLength == 0, "selection outside the box");
    largest = std::max(largest, shown.size());
    Check(d.box.size() <= kTermBoxLimit + largest, "box grew past its limit");
    all += shown;
  }
  Check(s.message.size() <= kTermBoxLimit, "console message grew past its limit");
  Check(all.ends_with(s.message), "console message is not what was shown");
  s.box = d.box;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first byte picks the size of the pieces the pump hands over, the second where a
  // login line goes.
  const size_t piece = 1 + data[0] % 64 * (data[0] & 0x80 ? 512 : 1);
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  const size_t at = text.empty() ? 0 : data[1] % (text.size() + 1);
  auto withLogin = [&](const char* password) {
    std::string t = text;
    t.insert(at, std::string("\r\nBBS@USERNAME visitor ") + password + "\r\n");
    return t;
  };
  // A password is left out: which password it was changes nothing shown.
  const std::string one = withLogin("Zq7Secret"), other = withLogin("x0yz1ab2c");
  const Shown a = ShowInPieces(one, piece), b = ShowInPieces(other, piece);
  Check(a.message == b.message && a.box == b.box, "the password shows");

  // The redactor keeps its place across pieces: any split shows the same text, as long
  // as no line grows past what it keeps of a line being received.
  bool longLine = false;
  for (size_t from = 0; from < one.size() && !longLine;) {
    const size_t cr = std::min(one.find('\r', from), one.size());
    longLine = cr - from > 1000;
    from = cr + 1;
  }
  if (longLine) return 0;
  auto apply = [](std::string& screen, const LoginRedactor::Change& c) {
    screen.resize(screen.size() - std::min(c.erase, screen.size()));
    screen += c.append;
  };
  LoginRedactor whole, split;
  std::string w, p;
  apply(w, whole.Add(0, one));
  for (size_t i = 0; i < one.size(); i += piece)
    apply(p, split.Add(0, std::string_view(one).substr(i, piece)));
  Check(w == p, "redaction depends on where the text was split");
  // Unless the text around the login spells the password itself.
  Check(w.find("Zq7Secret") == std::string::npos || text.find("Zq7Secret") != std::string::npos,
        "the password shows");
  return 0;
}
