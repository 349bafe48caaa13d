#include "monitors.h"

#include <algorithm>
#include <cmath>

#include "host_state.h"
#include "tokens.h"

namespace vor {

namespace {
constexpr int kDebugLines = 24;
constexpr int kTimerListRows = 21;
}  // namespace

std::string VariablesMonitorText(const HostState& st, const std::string& modeWord) {
  const std::string mode = UpperAscii(modeWord);
  std::string out;
  if (mode == "BASIC") {
    for (const auto& row : st.VariableTable) out += row.name + " >-< " + row.value + "\r\n";
  } else if (mode == "BBS") {
    for (const auto& row : st.MenuChoiceTable)
      out += row.keyword + " __ " + row.target + "\\/" + row.kind + "\r\n";
  }
  return out;
}

void DebugTrimTick(std::string& text) {
  // m is the smallest 1-based position from which exactly 24 CRs remain to the end:
  // one past the 25th CR from the end, or 1 when there are exactly 24.
  int crs = 0;
  size_t m = 0;
  bool found = false;
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] != '\r') continue;
    if (++crs == kDebugLines + 1) {
      m = i + 2;
      found = true;
      break;
    }
  }
  if (!found) {
    m = crs < kDebugLines ? 0 : 1;
  }
  text.erase(0, std::min(m, text.size()));
  // Texts without line ends (SAY's) never reach the line count: bound the size too.
  if (text.size() > kDebugTextLimit) text.erase(0, text.size() - kDebugTextLimit);
}

void BoundDebugText(std::string& text) {
  int crs = 0;
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] == '\r' && ++crs == kDebugLines + 1) {
      text.erase(0, std::min(i + 2, text.size()));
      break;
    }
  }
  if (text.size() > kDebugTextLimit) text.erase(0, text.size() - kDebugTextLimit);
}

int TimerSlotFromField(const std::string& field) {
  double v = LeadingNumber(field);
  if (!std::isfinite(v)) return 0;
  v = std::nearbyint(v);
  return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(kLastTimerSlot)));
}

std::string TimerProgramListText(const HostState& st, int slot) {
  slot = std::clamp(slot, 0, kLastTimerSlot);
  const auto& rows = st.TimerPrograms[static_cast<size_t>(slot)];
  std::string out;
  for (int r = 0; r < kTimerListRows; ++r) out += "," + rows[static_cast<size_t>(r)] + "\r\n";
  return out;
}

}  // namespace vor
