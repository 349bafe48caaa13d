#include "receive_display.h"

namespace vor {

namespace {

constexpr std::string_view kLoginKey = "BBS@USERNAME";

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
bool IsNameEnd(char c) { return c == ' ' || c == '=' || c == ','; }
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string LoginRedactor::Filter(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (IsLineEnd(c)) {
      state_ = State::Scan;
      tail_.clear();
      out.push_back(c);
      continue;
    }
    switch (state_) {
      case State::Scan:
        out.push_back(c);
        tail_.push_back(UpperAscii(c));
        if (tail_.size() > kLoginKey.size()) tail_.erase(0, tail_.size() - kLoginKey.size());
        if (tail_ == kLoginKey) {
          state_ = State::AfterKey;
          tail_.clear();
        }
        break;
      case State::AfterKey:
        if (IsNameEnd(c)) {
          out.push_back(c);
          break;
        }
        state_ = State::Name;
        [[fallthrough]];
      case State::Name:
        if (IsNameEnd(c) || c == ':') state_ = State::Hidden;  // the rest is the password
        else out.push_back(c);
        break;
      case State::Hidden:
        break;
    }
  }
  return out;
}

std::string AppendReceivedText(ReceiveDisplay& d, std::string_view received,
                               std::string& consoleMessage, bool& beep) {
  std::string text = d.redactor.Filter(received);

  // Repeated, so that a text larger than the trim cannot leave the box growing call by
  // call: the box never holds more than the limit and the latest text.
  while (d.box.size() > kTermBoxLimit) d.box.erase(0, kTermBoxTrim);
  d.selStart = d.box.size();
  d.selLength = 0;

  // Each backspace takes the character before it; one with nothing before it in the
  // text selects the box's last character, which the text then replaces. One pass, so
  // a flood of backspaces costs no more than other text.
  {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
      if (c != '\b') {
        kept.push_back(c);
      } else if (!kept.empty()) {
        kept.pop_back();
      } else if (!d.box.empty()) {
        d.selStart = d.box.size() - 1;
        d.selLength = 1;
      }
    }
    text.swap(kept);
  }

  beep = !text.empty();

  std::string shown;
  shown.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\n') continue;
    shown.push_back(c);
    if (c == '\r') shown.push_back('\n');
  }

  d.box.replace(d.selStart, d.selLength, shown);
  d.selStart = d.box.size();
  d.selLength = 0;
  consoleMessage += shown;
  return shown;
}

}  // namespace vor
