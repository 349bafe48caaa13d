/*
 * Parses a schedule file line by line into the host's fixed table of rows and adds each row to the
 * listing text.
 */
#include "timer_schedule.h"

#include "conversation.h"
#include "host_state.h"
#include "protocol.h"
#include "tokens.h"

namespace vor::host21 {

void ReadScheduleRows(HostState& st, const std::string& bytes) {
  size_t row = 0;
  for (const std::string& line : TextFileLines(bytes)) {
    if (row >= st.TimerSchedule.size()) break;
    const std::string text = line + " ";
    ScheduleRow& r = st.TimerSchedule[row++];
    // Clears what an earlier file left in this row; rows beyond the last line read keep their
    // contents.
    r = ScheduleRow{};
    int pos = 1;
    NextWord(text, r.time, pos);
    NextToken(text, r.verb, pos, QuoteRule::Keep);
    // pos counts from 1, hence the minus one; past the end the text is empty.
    r.text = pos <= static_cast<int>(text.size()) ? text.substr(static_cast<size_t>(pos - 1)) : "";
    r.fired = "0";
    // The listing is added to, so a caller wanting a fresh one clears it first.
    st.TimerScheduleListing += "time " + r.time + " - " + r.verb + " " + r.text + " 0\r\n";
  }
}

}  // namespace vor::host21
