#include "gasads/ui/ThicknessCurveGrid.h"

#include <charconv>
#include <cstdio>
#include <system_error>

#include "gasads/GasAdsReportQuantities.h"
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
