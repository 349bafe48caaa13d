// Rows of the command schedule as a schedule file gives them.
#pragma once

#include <string>

namespace vor {
struct HostState;
}

namespace vor::host21 {

// Reads the file's lines into TimerSchedule from row 0 on (at most its 201 rows; the
// rest of the file is not read), each with the fired flag "0", and appends a listing
// line per row: "time " + time + " - " + verb + " " + text + " 0" CR LF. Rows past the
// file's lines are left as they are. A row whose time is no time of day is said in a
// console note, naming source (the file) and its line.
void ReadScheduleRows(HostState& state, const std::string& bytes, const std::string& source);

}  // namespace vor::host21
