#include "command_scheduler.h"

#include <algorithm>
#include <array>

#include "dispatcher.h"
#include "host.h"
#include "timer_schedule.h"
#include "tokens.h"

namespace vor {

namespace {

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// A clock field of a row's time by position: one or two digits, read up to the first
// non-digit ("9:30" gives hour 9 from "9:" and minute 0 from "0"). -1 when it does not
// begin with a digit.
int FieldNumber(const std::string& time, size_t from) {
  if (time.size() <= from || !IsDigitChar(time[from])) return -1;
  int v = time[from] - '0';
  if (from + 1 < time.size() && IsDigitChar(time[from + 1])) v = v * 10 + (time[from + 1] - '0');
  return v;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};

}  // namespace

int ScheduleMinuteOfDay(const std::string& time) {
  if (time.empty()) return -1;  // a free row never fires
  // Only digits and ":", with the ":" behind a one- or two-digit hour: anything else
  // (letters, control bytes, a bare number) is no time, never midnight.
  if (time.find_first_not_of("0123456789:") != std::string::npos) return -1;
  if (time.size() < 2 || (time[1] != ':' && (time.size() < 3 || time[2] != ':'))) return -1;
  const int h = FieldNumber(time, 0), m = FieldNumber(time, 3);
  if (h < 0 || h > 23 || m < 0 || m > 59) return -1;
  return h * 60 + m;
}

bool ReadScheduleFile(Host& host, const std::string& path, bool emptyFirst) {
  HostState& st = host.state;
  if (emptyFirst) {
    st.TimerScheduleListing.clear();
    for (auto& row : st.TimerSchedule) row = {};
  }
  if (path.empty()) return false;
  const auto bytes = host.data.ReadAll(path);
  if (!bytes) return false;
  host21::ReadScheduleRows(st, *bytes, path);  // a longer file is cut after its 201st line
  return true;
}

std::string ScheduleListing(const HostState& state) {
  std::string out;
  for (const auto& r : state.TimerSchedule)
    if (!r.time.empty()) out += r.time + " - " + r.verb + " " + r.text + " " + r.fired + "\r\n";
  return out;
}

std::string WeekdayFilePath(const std::string& day) {
  std::string lower;
  for (char c : day) lower.push_back((c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c);
  return "\\timer\\weekly\\" + lower + ".ini";
}

std::string NextWeekday(const std::string& day) {
  for (size_t i = 0; i < kWeekdays.size(); ++i)
    if (EqualsIgnoreCase(day, kWeekdays[i])) {
      // Saturday rolls to Sunday written in capitals, as it always has.
      if (i == 6) return "SUNDAY";
      return kWeekdays[i + 1];
    }
  return "";
}

int64_t MinuteStamp(const std::tm& t) {
  const int64_t days = DaysFromCivil(t.tm_year + 1900, static_cast<unsigned>(t.tm_mon + 1),
                                     static_cast<unsigned>(t.tm_mday));
  return days * 1440 + t.tm_hour * 60 + t.tm_min;
}

CommandScheduler::CommandScheduler(Host& host) : host_(host) {}

void CommandScheduler::Start() {
  previous_ = host_.clock.LocalNow();
  previousStamp_ = MinuteStamp(previous_);
  if (day_ < 0) day_ = previousStamp_ / 1440;
}

void CommandScheduler::UpdateDay(int days) {
  HostState& st = host_.state;
  std::string day = UpperAscii(st.CurrentWeekday);
  // Seven days bring the same weekday back; step at least once so the name is renewed.
  const int steps = days < 1 ? 1 : (days - 1) % 7 + 1;
  for (int i = 0; i < steps; ++i) {
    const std::string next = NextWeekday(day);
    if (next.empty()) break;
    day = next;
  }
  st.CurrentWeekday = day;
  ReadScheduleFile(host_, "\\TIMER\\WEEKLY\\" + day + ".INI", true);
  st.win.debugText += "WELCOME TO " + day + " MORNINMG.\r\n";
  host_.hub->TextChanged(WindowId::Debug);
}

void CommandScheduler::RunRow(const std::string& verb, const std::string& text) {
  // Nobody is there when a row fires: whatever it runs asks nothing.
  const std::string channel(kScheduleChannel);
  AskerScope unattended(host_, Asker::Row, channel, verb);
  if (verb == "PROCESS") {
    // The row's text takes the console's typed line, which the run consumes.
    host_.state.ConsoleInputLine = text + "\r\n";
    std::string reply;
    ExecuteCommandText(host_, channel, host_.state.ConsoleInputLine, reply);
  } else if (verb == "SAY") {
    host_.state.win.speechFromCaller = false;  // the operator's own schedule
    host_.hub->Say(text);
  }
}

void CommandScheduler::FireDue(int64_t after, int64_t upTo) {
  HostState& st = host_.state;
  const int64_t day = upTo / 1440;
  for (size_t i = 0; i < st.TimerSchedule.size(); ++i) {
    auto& row = st.TimerSchedule[i];
    if (row.fired != "0") continue;
    const int minute = ScheduleMinuteOfDay(row.time);
    if (minute < 0) continue;
    // The row's latest moment at or before upTo.
    int64_t at = day * 1440 + minute;
    if (at > upTo) at -= 1440;
    if (at <= after) continue;
    // Marked before it runs: a row whose text waits (PLAY) lets this tick's timer and
    // others run meanwhile, and must not fire again from them.
    row.fired = "1";
    const std::string verb = UpperAscii(row.verb), text = row.text;
    RunRow(verb, text);
    st.TimerScheduleListing = ScheduleListing(st);
  }
}

void CommandScheduler::Tick() {
  if (ticking_) return;
  ticking_ = true;
  const std::tm now = host_.clock.LocalNow();
  const int64_t nowStamp = MinuteStamp(now);
  const int64_t today = nowStamp / 1440;
  int64_t after = previousStamp_;
  if (day_ < 0) day_ = today;
  if (today > day_) {
    // What fell due before midnight belongs to the old schedule; then the new day's
    // schedule takes over, its rows due from midnight on.
    FireDue(after, today * 1440 - 1);
    UpdateDay(static_cast<int>(std::min<int64_t>(today - day_, 7 * 52)));
    after = std::max(after, today * 1440 - 1);
  }
  day_ = today;
  if (nowStamp > after) FireDue(after, nowStamp);
  previous_ = now;
  previousStamp_ = nowStamp;
  ticking_ = false;
}

}  // namespace vor
