// CTimeDate: the date-time record that sample records store: the nine 16-bit
// fields of the C library's broken-down local time (seconds, minutes, hours,
// day of month, month 0-11, years since 1900, weekday, day of year, daylight
// flag), 18 bytes in the file, with cached date and time texts in the user's
// formats.
#pragma once
#include <cstdint>
#include <iosfwd>

#include "core/Str.h"

class CTimeDate {
 public:
  static constexpr int kStoredSize = 18;
  enum EField { kSecond, kMinute, kHour, kDay, kMonth, kYear, kWeekday, kYearDay, kDst, kFieldCount };

  CTimeDate() { Clear(); }
  void Clear();
  // Seconds since 1970 through the local-time conversion; a time that does not
  // convert clears the record.
  void FromTime(int64_t seconds);
  void SetNow();
  // Back to seconds since 1970 (local time); -1 for a cleared record.
  int64_t ToTime() const;
  bool IsEmpty() const { return fields_[kYear] <= 70; }

  // The 18 bytes; a short read fails the stream and clears the record.
  bool Read(std::istream& is);
  void Write(std::ostream& os) const;

  // The user's short date, a blank and the user's time format; kept as the
  // combined text. GetDateText and GetTimeText give the two halves.
  const CStr& Format() const;
  CStr GetDateText() const;
  CStr GetTimeText() const;

  int16_t Get(EField f) const { return fields_[f]; }
  void Set(EField f, int16_t v) { fields_[f] = v; }
  friend bool operator==(const CTimeDate& a, const CTimeDate& b);

 private:
  int16_t fields_[kFieldCount];
  mutable CStr text_;
};
