#include "documents/TimeDate.h"

#include <cstring>
#include <ctime>
#include <istream>
#include <ostream>

#include "platform/Locale.h"
#include "core/StreamUtil.h"

namespace {

std::tm ToTm(const int16_t* f) {
  std::tm t{};
  t.tm_sec = f[CTimeDate::kSecond];
  t.tm_min = f[CTimeDate::kMinute];
  t.tm_hour = f[CTimeDate::kHour];
  t.tm_mday = f[CTimeDate::kDay];
  t.tm_mon = f[CTimeDate::kMonth];
  t.tm_year = f[CTimeDate::kYear];
  t.tm_wday = f[CTimeDate::kWeekday];
  t.tm_yday = f[CTimeDate::kYearDay];
  t.tm_isdst = f[CTimeDate::kDst];
  return t;
}

// Text in the C run-time's current locale (the user's, from start-up on).
CStr TimeText(const int16_t* f, const char* format) {
  std::tm t = ToTm(f);
  char buf[128];
  size_t n = std::strftime(buf, sizeof buf, format, &t);
  std::string s(buf, n);
  // strftime writes the locale's multibyte form, which is UTF-8 here.
  return CStr::FromUtf8(s);
}

}  // namespace

void CTimeDate::Clear() {
  std::memset(fields_, 0, sizeof fields_);
  text_.Empty();
}

void CTimeDate::FromTime(int64_t seconds) {
  Clear();
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return;
  fields_[kSecond] = static_cast<int16_t>(tm.tm_sec);
  fields_[kMinute] = static_cast<int16_t>(tm.tm_min);
  fields_[kHour] = static_cast<int16_t>(tm.tm_hour);
  fields_[kDay] = static_cast<int16_t>(tm.tm_mday);
  fields_[kMonth] = static_cast<int16_t>(tm.tm_mon);
  fields_[kYear] = static_cast<int16_t>(tm.tm_year);
  fields_[kWeekday] = static_cast<int16_t>(tm.tm_wday);
  fields_[kYearDay] = static_cast<int16_t>(tm.tm_yday);
  fields_[kDst] = static_cast<int16_t>(tm.tm_isdst);
}

void CTimeDate::SetNow() { FromTime(static_cast<int64_t>(std::time(nullptr))); }

int64_t CTimeDate::ToTime() const {
  if (fields_[kYear] == 0 && fields_[kDay] == 0) return -1;
  std::tm t = ToTm(fields_);
  t.tm_isdst = -1;
  return static_cast<int64_t>(std::mktime(&t));
}

bool CTimeDate::Read(std::istream& is) {
  text_.Empty();
  char b[kStoredSize];
  if (!is.read(b, kStoredSize)) {
    Clear();
    return false;
  }
  std::memcpy(fields_, b, kStoredSize);
  return true;
}

void CTimeDate::Write(std::ostream& os) const {
  char b[kStoredSize];
  std::memcpy(b, fields_, kStoredSize);
  os.write(b, kStoredSize);
}

const CStr& CTimeDate::Format() const {
  text_ = GetDateText() + u" " + GetTimeText();
  return text_;
}

CStr CTimeDate::GetDateText() const { return TimeText(fields_, plat::FullYearDatePattern().c_str()); }
CStr CTimeDate::GetTimeText() const { return TimeText(fields_, "%X"); }

bool operator==(const CTimeDate& a, const CTimeDate& b) {
  return std::memcmp(a.fields_, b.fields_, sizeof a.fields_) == 0;
}
