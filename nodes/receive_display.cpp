#include "receive_display.h"

#include <algorithm>

#include "dispatcher.h"

namespace vor {

namespace {

// A line received this long without a line end is settled up to its last undecided
// statement, so that each text costs a look at a bounded line.
constexpr size_t kOpenLineLimit = 1024;

size_t CommonPrefix(std::string_view a, std::string_view b) {
  size_t n = 0;
  while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

}  // namespace

LoginRedactor::Change LoginRedactor::Add(size_t erase, std::string_view text) {
  Change change;
  const size_t inLine = std::min(erase, open_.size());
  open_.resize(open_.size() - inLine);
  if (erase > inLine) {
    // Erased back past the line being received: it is shown again from its start.
    change.erase = shown_.size() + (erase - inLine);
    shown_.clear();
  }
  open_.append(text);
  std::string shown;  // from the start of the line being received on
  const size_t cr = open_.rfind('\r');
  if (cr != std::string::npos) {
    size_t cut = cr + 1;
    if (cut < open_.size() && open_[cut] == '\n') ++cut;
    const std::string_view done = std::string_view(open_).substr(0, cut);
    shown = LeaveOutHidden(done, ScanShownLogins(done, start_, true));
    open_.erase(0, cut);
    start_ = LoginScanStart{};
  }
  std::string now = LeaveOutHidden(open_, ScanShownLogins(open_, start_, true));
  shown += now;
  if (open_.size() > kOpenLineLimit) {
    // Read as a stream that goes on: what is decided is settled, and the line goes on
    // from its first undecided statement; a reading open this long hides the rest.
    const LoginScan scan = ScanShownLogins(open_, start_, false);
    size_t settled = open_.size();
    LoginScanStart next{false, true};
    if (scan.hidden.empty()) {
      if (scan.openFrom < open_.size()) {
        settled = scan.openFrom;
        next = LoginScanStart{true, false};
      } else {
        const char last = open_.back();
        next = LoginScanStart{scan.pendingAtEnd || last == '\n' || last == ':', false};
      }
    }
    if (open_.size() - settled > kOpenLineLimit / 2 || settled > now.size() ||
        now.compare(0, settled, open_, 0, settled) != 0) {
      settled = open_.size();
      next = LoginScanStart{false, true};
    }
    now = settled >= open_.size() ? std::string() : now.substr(settled);
    open_.erase(0, settled);
    start_ = next;
  }
  const size_t common = CommonPrefix(shown_, shown);
  change.erase += shown_.size() - common;
  change.append = shown.substr(common);
  shown_ = std::move(now);
  return change;
}

std::string AppendReceivedText(ReceiveDisplay& d, std::string_view received,
                               std::string& consoleMessage, bool& beep) {
  // Repeated, so that a text larger than the trim cannot leave the box growing call by
  // call: the box never holds more than the limit and the latest text.
  while (d.box.size() > kTermBoxLimit) d.box.erase(0, kTermBoxTrim);
  d.selStart = d.box.size();
  d.selLength = 0;

  // Each backspace takes the character before it; one with nothing before it in the
  // text selects the box's last character, which the text then replaces. One pass, so
  // a flood of backspaces costs no more than other text.
  std::string text;
  text.reserve(received.size());
  for (char c : received) {
    if (c != '\b') {
      text.push_back(c);
    } else if (!text.empty()) {
      text.pop_back();
    } else if (!d.box.empty()) {
      d.selStart = d.box.size() - 1;
      d.selLength = 1;
    }
  }

  beep = !text.empty();

  std::string rendered;
  rendered.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\n') continue;
    rendered.push_back(c);
    if (c == '\r') rendered.push_back('\n');
  }

  // The line as the box now renders it decides what of it is a password.
  LoginRedactor::Change change = d.redactor.Add(d.selLength, rendered);
  std::string& shown = change.append;
  // The box would drop all but its last characters at the next text anyway: a flood is
  // cut here, so that no window ever lays out more than the box's limit at once.
  if (shown.size() > kTermBoxLimit) shown.erase(0, shown.size() - kTermBoxLimit);
  d.box.resize(d.box.size() - std::min(change.erase, d.box.size()));
  d.box += shown;
  d.selStart = d.box.size();
  d.selLength = 0;
  consoleMessage += shown;
  if (consoleMessage.size() > kTermBoxLimit)
    consoleMessage.erase(0, consoleMessage.size() - kTermBoxLimit);
  return std::move(shown);
}

}  // namespace vor
