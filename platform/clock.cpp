/*
 * Supplies local time and a steady millisecond counter, and formats dates and times through the
 * virtual LocalNow, so a FakeClock's time shows in the text.
 */
#include "clock.h"

#include <chrono>
#include <cstdio>

namespace vor {

std::tm Clock::LocalNow() const {
  std::time_t t = std::time(nullptr);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

int64_t Clock::MonotonicMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string DateText(const Clock& c) {
  std::tm t = c.LocalNow();
  char buf[32];
  // tm counts months from 0 and years from 1900: month 0, year 100 prints as 01 and 2000.
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
  return buf;
}

std::string TimeText(const Clock& c) {
  std::tm t = c.LocalNow();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

}  // namespace vor
