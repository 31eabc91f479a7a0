// Wall-clock time in the forms the program stores.
#pragma once
#include <cstdint>

namespace plat {

// Seconds since 1970-01-01 00:00 UTC.
int64_t NowSeconds();
// Milliseconds of a monotonic clock, for time-outs and pacing.
int64_t MonotonicMs();

struct LocalTime {
  int year, month, day, hour, minute, second, weekday, millisecond;  // month 1-12, weekday 0 = Sunday
};
LocalTime ToLocalTime(int64_t seconds);
LocalTime NowLocal();

}  // namespace plat
