/*
 * Works on plain strings and the host state for the caller's windows. Typed characters gather in
 * BbsWindowInputLine, which BbsWindowScreen prints after the page text; Enter moves the line into
 * the page text and passes it on as a menu choice. The login and launcher functions work only from
 * the texts they are given.
 */
#include "caller_side.h"

#include <cmath>

#include "host.h"
#include "protocol.h"
#include "tokens.h"

namespace vor {

// Scans back from the end, so the cut falls after the 24th CR from the last: of 30 CRs the first 7
// lines go and 23 stay.
void TrimToLastLines(std::string& text) {
  int crs = 0;
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] != '\r') continue;
    if (++crs == 24) {
      size_t cut = i + 1;
      if (cut < text.size() && text[cut] == '\n') ++cut;
      text.erase(0, cut);
      return;
    }
  }
}

std::string BbsWindowScreen(const HostState& st) {
  return st.BbsWindowText + "\r\n" + st.BbsWindowInputLine + st.BlinkCursor + " ";
}

void BbsWindowKeyPress(Host& host, int keyCode) {
  HostState& st = host.state;
  const char key = static_cast<char>(keyCode);
  st.LastKeyText = std::string(1, key);
  if (keyCode == 8) {
    if (!st.BbsWindowInputLine.empty()) st.BbsWindowInputLine.pop_back();
  } else if (keyCode != 13) {
    st.BbsWindowInputLine.push_back(key);
  }
  st.LastKeyText = UpperAscii(st.LastKeyText);
  if (keyCode == 13) {
    // The typed line goes only to the window and the menu: it is not run in front of
    // whatever the host sends next.
    std::string line = std::move(st.BbsWindowInputLine);
    // A moved-from string has an unspecified value, so this clear is what guarantees an empty
    // line.
    st.BbsWindowInputLine.clear();
    AppendKeepingNewest(st.BbsWindowText, line + "\r\n", kWindowTextLimit);
    RequestMenuChoice(host, "VBTERM", line);
  }
}

void SubmitLogin(Host& host, const std::string& userName, const std::string& password) {
  QueueNodeOutput(host, "VBTERM", "BBS@USERNAME " + userName + " " + password + "\r\n");
}

namespace {

bool HoldsNumber(const std::string& box) {
  size_t i = 0;
  while (i < box.size() && box[i] == ' ') ++i;
  if (i < box.size() && (box[i] == '-' || box[i] == '+')) ++i;
  bool digits = false;
  while (i < box.size() && box[i] >= '0' && box[i] <= '9') ++i, digits = true;
  if (i < box.size() && box[i] == '.') {
    ++i;
    while (i < box.size() && box[i] >= '0' && box[i] <= '9') ++i, digits = true;
  }
  while (i < box.size() && box[i] == ' ') ++i;
  return digits && i == box.size();
}

}  // namespace

std::string StepLauncherNumber(const std::string& box, int delta) {
  if (!HoldsNumber(box)) return box;
  double v = LeadingNumber(box) + delta;
  // Each limit is tested only in the direction of the step: 230 stays at 230 going up, but 300 can
  // still step down to 299.
  if (delta < 0 && v < 0) return box;
  if (delta > 0 && v > 230) return box;
  long whole = std::lround(v);
  if (static_cast<double>(whole) == v) return std::to_string(whole);
  std::string s = CNumberText(v, true, 6);  // std::to_string's form, with a point always
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}

int LauncherNumber(const std::string& box) {
  double v = std::nearbyint(LeadingNumber(box));
  // Checked before the cast, since converting a double outside int's range is undefined.
  if (v < -1e6 || v > 1e6) return -1;
  return static_cast<int>(v);
}

}  // namespace vor
