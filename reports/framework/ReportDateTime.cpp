#include "reports/framework/ReportDateTime.h"

#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "platform/Locale.h"

namespace {

std::tm ToTm(const int16_t* f) {
  std::tm t{};
  t.tm_sec = f[0];
  t.tm_min = f[1];
  t.tm_hour = f[2];
  t.tm_mday = f[3];
  t.tm_mon = f[4];
  t.tm_year = f[5];
  t.tm_wday = f[6];
  t.tm_yday = f[7];
  t.tm_isdst = f[8];
  return t;
}

CStr Strftime(const std::tm& t, const char* pattern) {
  char buf[128];
  size_t n = std::strftime(buf, sizeof buf, pattern, &t);
  return CStr::FromUtf8(std::string(buf, n));  // 0 (empty) when it does not fit
}

bool LocalTm(int64_t t, std::tm& out) {
  std::time_t tt = static_cast<std::time_t>(t);
  return localtime_r(&tt, &out) != nullptr;
}

}  // namespace

void CReportDateTime::Clear() { std::memset(fields_, 0, sizeof fields_); }

bool CReportDateTime::IsZero() const {
  for (int16_t f : fields_)
    if (f != 0) return false;
  return true;
}

CReportDateTime CReportDateTime::FromTm(const std::tm& tm) {
  CReportDateTime r;
  const int v[kFieldCount] = {tm.tm_sec, tm.tm_min, tm.tm_hour, tm.tm_mday, tm.tm_mon,
                              tm.tm_year, tm.tm_wday, tm.tm_yday, tm.tm_isdst};
  for (int i = 0; i < kFieldCount; ++i) r.fields_[i] = static_cast<int16_t>(v[i]);
  return r;
}

CReportDateTime CReportDateTime::FromTime(int64_t t) {
  std::tm tm{};
  if (!LocalTm(t, tm)) return CReportDateTime();
  return FromTm(tm);
}

CReportDateTime CReportDateTime::Now() { return FromTime(static_cast<int64_t>(std::time(nullptr))); }

int64_t CReportDateTime::ToTime() const {
  std::tm t = ToTm(fields_);
  std::time_t v = std::mktime(&t);
  if (v == static_cast<std::time_t>(-1) || v <= 0) return 0;
  return static_cast<int64_t>(v);
}

bool operator==(const CReportDateTime& a, const CReportDateTime& b) {
  return std::memcmp(a.fields_, b.fields_, sizeof a.fields_) == 0;
}

bool CReportDateTime::Read(std::istream& is) {
  unsigned char b[kStoredSize];
  if (!is.read(reinterpret_cast<char*>(b), kStoredSize)) return false;
  for (int i = 0; i < kFieldCount; ++i) fields_[i] = static_cast<int16_t>(b[2 * i] | (b[2 * i + 1] << 8));
  return true;
}

void CReportDateTime::Write(std::ostream& os) const {
  unsigned char b[kStoredSize];
  for (int i = 0; i < kFieldCount; ++i) {
    const uint16_t v = static_cast<uint16_t>(fields_[i]);
    b[2 * i] = static_cast<unsigned char>(v & 0xFF);
    b[2 * i + 1] = static_cast<unsigned char>(v >> 8);
  }
  os.write(reinterpret_cast<const char*>(b), kStoredSize);
}

const CStr& CReportDateTime::Format() {
  std::tm t{};
  date_.Empty();
  time_.Empty();
  if (LocalTm(ToTime(), t)) {
    date_ = Strftime(t, plat::FullYearDatePattern().c_str());
    time_ = Strftime(t, "%X");
  }
  dateTime_.Empty();
  if (!date_.IsEmpty() && !time_.IsEmpty()) dateTime_ = date_ + u" " + time_;
  return dateTime_;
}

CStr CReportDateTime::FormatDate() {
  Format();
  return date_;
}

CStr CReportDateTime::FormatTime() {
  Format();
  return time_;
}

const CStr& CReportDateTime::FormatFixed() {
  if (IsZero()) return dateTime_;
  std::tm t{};
  const int64_t v = ToTime();
  if (v <= 0 || !LocalTm(v, t)) {
    // Nothing sensible to print: the empty text rather than an exception.
    date_.Empty();
    time_.Empty();
    dateTime_.Empty();
    return dateTime_;
  }
  date_ = Strftime(t, kFixedDateFormat);
  time_ = Strftime(t, kFixedTimeFormat);
  if (!date_.IsEmpty() && !time_.IsEmpty()) dateTime_ = date_ + u" " + time_;
  return dateTime_;
}
