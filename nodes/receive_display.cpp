#include "receive_display.h"

#include <algorithm>

#include "dispatcher.h"

namespace vor {

std::string LoginRedactor::Filter(std::string_view text) {
  std::string all = context_;
  const size_t old = all.size();
  all.append(text);
  LoginScanStart start;
  start.candidate = startIsCandidate_ || old > 0;
  start.hidden = hiding_;
  const LoginScan scan = ScanLogins(all, start, false);
  std::string out;
  out.reserve(text.size());
  size_t i = old;
  for (const auto& [from, to] : scan.hidden) {
    if (to <= i) continue;
    if (from > i) out.append(all, i, from - i);
    i = std::max(i, to);
  }
  if (i < all.size()) out.append(all, i, std::string::npos);

  // What the next text needs: the open reading, or where a statement may start, and
  // whether a hidden rest runs on.
  hiding_ = false;
  for (const auto& [from, to] : scan.hidden)
    if (to == all.size() && all.find('\r', from) == std::string::npos) hiding_ = true;
  if (scan.openFrom < all.size() && !hiding_) {
    context_ = all.substr(scan.openFrom);
    startIsCandidate_ = true;
  } else {
    context_.clear();
    const char last = all.empty() ? '\r' : all.back();
    startIsCandidate_ =
        scan.pendingAtEnd || (all.empty() && startIsCandidate_) || last == '\r' || last == '\n' || last == ':';
  }
  // A reading open this long is no login keyword's: the rest of its line is hidden.
  if (context_.size() > 4096) {
    context_.clear();
    hiding_ = true;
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

  // The box would drop all but its last characters at the next text anyway: a flood is
  // cut here, so that no window ever lays out more than the box's limit at once.
  if (shown.size() > kTermBoxLimit) shown.erase(0, shown.size() - kTermBoxLimit);
  d.box.replace(d.selStart, d.selLength, shown);
  d.selStart = d.box.size();
  d.selLength = 0;
  consoleMessage += shown;
  if (consoleMessage.size() > kTermBoxLimit)
    consoleMessage.erase(0, consoleMessage.size() - kTermBoxLimit);
  return shown;
}

}  // namespace vor
