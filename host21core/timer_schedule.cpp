#include "timer_schedule.h"

#include "command_scheduler.h"
#include "conversation.h"
#include "host_state.h"
#include "protocol.h"
#include "tokens.h"

namespace vor::host21 {

namespace {

// What the console shows of a time that is not one: control bytes as "?".
std::string Printable(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return out;
}

}  // namespace

void ReadScheduleRows(HostState& st, const std::string& bytes, const std::string& source) {
  size_t row = 0;
  for (const std::string& line : TextFileLines(bytes)) {
    if (row >= st.TimerSchedule.size()) break;
    const std::string text = line + " ";
    ScheduleRow& r = st.TimerSchedule[row++];
    r = ScheduleRow{};
    int pos = 1;
    NextWord(text, r.time, pos);
    NextToken(text, r.verb, pos, QuoteRule::Keep);
    r.text = pos <= static_cast<int>(text.size()) ? text.substr(static_cast<size_t>(pos - 1)) : "";
    r.fired = "0";
    st.TimerScheduleListing += "time " + r.time + " - " + r.verb + " " + r.text + " 0\r\n";
    // Said once, as the file is read: the row stays listed and never fires.
    if (!r.time.empty() && ScheduleMinuteOfDay(r.time) < 0)
      AppendConsoleLine(st, source + " line " + std::to_string(row) + " never fires: \"" +
                                Printable(r.time) + "\" is not a time of day (hh:mm)");
  }
}

}  // namespace vor::host21
