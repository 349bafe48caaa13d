// The command schedule: rows of a time of day, a verb and a text, read from a schedule
// file, each fired once when the clock reaches its time. PROCESS runs the text as a
// command on the channel "TIMER"; SAY hands it to the speech window.
//
// Times are compared with their dates, so a row at 00:00 fires, and ticks that pause
// over midnight (or a window closed over it) still roll the schedule over to the next
// day. All times come from the host's clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace vor {

struct Host;
struct HostState;

// Hours and minutes of a row's time, taken by position ("hh:mm" or "hh:mm:ss"):
// hours from characters 1-2, minutes from 4-5, each field one or two digits. -1 for a
// time that can never fire: a free row, a time holding anything but digits and ":",
// or one out of range.
int ScheduleMinuteOfDay(const std::string& time);

// Reads a schedule file into rows 0, 1, 2 ... (at most 201), each with the flag "0",
// and appends a listing line per row. emptyFirst empties every row and the listing
// first (the window's loads); the start-up reads onto what is there. False when the
// file cannot be read.
bool ReadScheduleFile(Host& host, const std::string& path, bool emptyFirst);

// The listing rebuilt from the rows with a time: time - verb text flag.
std::string ScheduleListing(const HostState& state);

// "\timer\weekly\<day>.ini" as the weekday menu names it.
std::string WeekdayFilePath(const std::string& day);
// The day after a weekday name (any case); "" when the text names no weekday.
std::string NextWeekday(const std::string& day);

// Minutes since 1 January 1970 of a local time, counted by the calendar (no time zone).
int64_t MinuteStamp(const std::tm& t);

// The schedule's clock: the previous tick and the day it belongs to.
class CommandScheduler {
 public:
  explicit CommandScheduler(Host& host);

  // The window's load: the time now becomes the previous tick; the day the schedule
  // belongs to is kept, so a roll-over missed while the window was closed still comes.
  void Start();
  // One tick: the roll-over when the day changed, then every due row in row order.
  void Tick();
  // The midnight roll-over: the weekday advances by days (at least one step) and its
  // weekly file replaces the schedule.
  void UpdateDay(int days = 1);

  // Runs one due row (upper-cased verb). Tests and the window may replace how SAY
  // reaches the speech window; by default it goes through the host's window hub.
  void RunRow(const std::string& verb, const std::string& text);

  const std::tm& PreviousTick() const { return previous_; }

 private:
  void FireDue(int64_t after, int64_t upTo);

  Host& host_;
  std::tm previous_{};
  int64_t previousStamp_ = 0;
  int64_t day_ = -1;  // the day (days since 1970) the schedule was last rolled to
  bool ticking_ = false;
};

}  // namespace vor
