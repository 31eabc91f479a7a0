// CReportDateTime: the date-and-time record that sample files store and
// reports print: nine 16-bit fields of the broken-down local time (seconds,
// minutes, hours, day, month 0-11, years since 1900, weekday, day of year,
// daylight flag), stored as 18 little-endian bytes with no gap or version.
#pragma once
#include <cstdint>
#include <ctime>
#include <iosfwd>

#include "core/Str.h"

class CReportDateTime {
 public:
  enum EField { kSecond, kMinute, kHour, kDay, kMonth, kYear, kWeekday, kYearDay, kDst, kFieldCount };
  static constexpr int kStoredSize = 18;
  // The fixed patterns, also used to read old event-log lines.
  static constexpr const char* kFixedDateFormat = "%m/%d/%Y";
  static constexpr const char* kFixedTimeFormat = "%H:%M:%S";

  CReportDateTime() { Clear(); }
  static CReportDateTime Now();
  static CReportDateTime FromTime(int64_t t);
  static CReportDateTime FromTm(const std::tm& tm);
  // 0 when the fields do not convert or give a time not above 0.
  int64_t ToTime() const;
  void Clear();
  bool IsZero() const;
  bool IsUnset() const { return fields_[kYear] <= 70; }
  friend bool operator==(const CReportDateTime& a, const CReportDateTime& b);
  friend bool operator!=(const CReportDateTime& a, const CReportDateTime& b) { return !(a == b); }
  int16_t Get(EField f) const { return fields_[f]; }
  void Set(EField f, int16_t v) { fields_[f] = v; }

  // A short read fails the stream and leaves the record unchanged.
  bool Read(std::istream& is);
  void Write(std::ostream& os) const;

  // In the system locale's short date and time formats.
  const CStr& Format();
  CStr FormatDate();
  CStr FormatTime();
  // In the fixed patterns; the empty text for a time that does not convert
  // to local time. A record of all zeros answers the previous text.
  const CStr& FormatFixed();
  const CStr& GetDateText() const { return date_; }
  const CStr& GetTimeText() const { return time_; }

 private:
  int16_t fields_[kFieldCount];
  CStr date_, time_, dateTime_;
};
