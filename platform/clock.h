// Wall clock and monotonic clock, behind one seam so tests can set the time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace vor {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::tm LocalNow() const;
  virtual int64_t MonotonicMs() const;
};

class FakeClock : public Clock {
 public:
  std::tm LocalNow() const override { return now; }
  int64_t MonotonicMs() const override { return ms; }
  std::tm now{};
  int64_t ms = 0;
};

// "mm-dd-yyyy" and "hh:mm:ss", the forms DATE$ and TIME$ give.
std::string DateText(const Clock& c);
std::string TimeText(const Clock& c);

}  // namespace vor
