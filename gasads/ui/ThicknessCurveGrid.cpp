#include "gasads/ui/ThicknessCurveGrid.h"

#include <charconv>
#include <cstdio>
#include <algorithm>
#include <system_error>

#include "gasads/reports/GasAdsReportQuantities.h"
#include "platform/FileSystem.h"

namespace NThicknessCurveFile {

namespace {

// Six significant digits, general notation, always a decimal point (the
// C locale's snprintf would follow the program's locale).
std::string Number(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

bool IsSeparator(char c) { return c == ' ' || c == ',' || c == '\t' || c == '\r' || c == '\n'; }

// A token that starts with a number is taken for that number.
bool ReadToken(const std::string& line, size_t& pos, double& out) {
  while (pos < line.size() && IsSeparator(line[pos])) ++pos;
  if (pos >= line.size()) return false;
  size_t end = pos;
  while (end < line.size() && !IsSeparator(line[end])) ++end;
  const char* first = line.data() + pos;
  if (*first == '+') ++first;
  const auto r = std::from_chars(first, line.data() + end, out);
  pos = end;
  return r.ec == std::errc() && r.ptr != first;
}

}  // namespace

std::string Format(const SPoints& points) {
  std::string text;
  const size_t n = std::min(points.pressures.size(), points.thicknesses.size());
  for (size_t i = 0; i < n; ++i) text += Number(points.pressures[i]) + "\t" + Number(points.thicknesses[i]) + "\r\n";
  return text;
}

SPoints Parse(const std::string& text) {
  SPoints out;
  const double maxThickness = ThicknessFmt().maximum;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = text.size();
    std::string line = text.substr(start, end - start);
    const bool tooLong = line.size() > kMaxLine;
    if (tooLong) line.resize(kMaxLine);
    size_t pos = 0;
    double p = 0, t = 0;
    if (ReadToken(line, pos, p) && ReadToken(line, pos, t) && p > 0 && p < 1 && t > 0 && t < maxThickness) {
      out.pressures.push_back(p);
      out.thicknesses.push_back(t);
    }
    if (tooLong || last) break;
    start = end + 1;
  }
  return out;
}

CStr Message(EResult result, const std::string& path) {
  unsigned id = 0;
  switch (result) {
    case EResult::kOk: return CStr();
    case EResult::kCannotOpen: id = IDS_CANNOT_OPEN; break;
    case EResult::kCannotWrite: id = IDS_CANNOT_WRITE; break;
    case EResult::kNoPoints: id = IDS_NO_POINTS; break;
  }
  CStr text(id);
  text.ReplaceAll(CStr(u"%1%"), CStr::FromUtf8(path));
  return text;
}

EResult Write(const std::string& path, const SPoints& points) {
  // Through a temporary and a rename: a failed write never leaves a part
  // of a file, nor damages the one that was there.
  return plat::WriteFileAtomic(path, Format(points)) == 0 ? EResult::kOk : EResult::kCannotWrite;
}

EResult Read(const std::string& path, SPoints& points) {
  std::string text;
  if (plat::ReadFile(path, text, static_cast<int64_t>(kMaxFileBytes)) != 0) return EResult::kCannotOpen;
  SPoints read = Parse(text);
  if (read.pressures.empty()) return EResult::kNoPoints;
  points = std::move(read);
  return EResult::kOk;
}

}  // namespace NThicknessCurveFile

namespace NThicknessCurve {

using NThicknessCurveFile::SPoints;

namespace {
int Count(const SPoints& c) { return static_cast<int>(std::min(c.pressures.size(), c.thicknesses.size())); }
double Clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }
}  // namespace

bool AcceptsValue(const SPoints& curve, int a, int column, double v) {
  const int n = Count(curve);
  if (a < 0 || a >= n || (column != 0 && column != 1)) return false;
  const std::vector<double>& values = column == 0 ? curve.pressures : curve.thicknesses;
  const double lower = a == 0 ? (column == 0 ? kMinPressure : kMinThickness) : values[static_cast<size_t>(a - 1)];
  const double upper = a == n - 1 ? (column == 0 ? kMaxPressure : kMaxThickness) : values[static_cast<size_t>(a + 1)];
  if (a == 0 && v >= lower) return true;
  if (column == 0 && a == n - 1 && v <= upper) return true;
  return lower < v && v < upper;
}

bool InsertPoint(SPoints& curve, int a) {
  const int n = Count(curve);
  if (a < 0 || a >= n) return false;
  const double p = curve.pressures[static_cast<size_t>(a)], t = curve.thicknesses[static_cast<size_t>(a)];
  if (p <= kMinPressure || t <= kMinThickness) return false;
  const double lp = a > 0 ? curve.pressures[static_cast<size_t>(a - 1)] : kMinPressure;
  const double lt = a > 0 ? curve.thicknesses[static_cast<size_t>(a - 1)] : kMinThickness;
  curve.pressures.insert(curve.pressures.begin() + a, Clamp((p + lp) / 2, 0, kMaxPressure));
  curve.thicknesses.insert(curve.thicknesses.begin() + a, Clamp((t + lt) / 2, 0, kMaxThickness));
  return true;
}

bool AppendPoint(SPoints& curve) {
  const int n = Count(curve);
  if (n == 0) return false;
  const double p1 = curve.pressures[static_cast<size_t>(n - 1)], t1 = curve.thicknesses[static_cast<size_t>(n - 1)];
  double p = 2 * p1, t = 2 * t1;
  if (n > 1) {
    p = 2 * p1 - curve.pressures[static_cast<size_t>(n - 2)];
    t = 2 * t1 - curve.thicknesses[static_cast<size_t>(n - 2)];
  }
  // Each value kept in its quantity's range, as the grid's fields keep it.
  curve.pressures.push_back(Clamp(p, 0, kMaxPressure));
  curve.thicknesses.push_back(Clamp(t, 0, kMaxThickness));
  return true;
}

bool DeletePoint(SPoints& curve, int a) {
  const int n = Count(curve);
  if (n <= 1 || a < 0 || a >= n) return false;
  curve.pressures.erase(curve.pressures.begin() + a);
  curve.thicknesses.erase(curve.thicknesses.begin() + a);
  return true;
}

}  // namespace NThicknessCurve
