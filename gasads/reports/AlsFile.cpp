#include "gasads/reports/AlsFile.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "gasads/reports/AlphaSReportType.h"
#include "platform/FileSystem.h"
#include "services/DataImport.h"

using NDataImport::ParseNumber;
using NDataImport::ParseNumberPair;

namespace NAlsFile {

namespace {

// General notation, 6 significant digits, always a "." (snprintf would
// follow the program's locale).
std::string Number(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The next token from pos: blanks, TABs and newlines skipped before it, the
// token ending at the next of them.
std::string_view NextToken(std::string_view s, size_t& pos) {
  while (pos < s.size() && IsBlank(s[pos])) ++pos;
  const size_t from = pos;
  while (pos < s.size() && !IsBlank(s[pos])) ++pos;
  return s.substr(from, pos - from);
}

// One line of text from pos (without its line feed), cut to kMaxLine
// characters; cut tells whether the line was longer.
std::string_view NextLine(const std::string& text, size_t& pos, bool& cut) {
  const size_t end = std::min(text.find('\n', pos), text.size());
  std::string_view line(text.data() + pos, end - pos);
  pos = end < text.size() ? end + 1 : end;
  cut = line.size() > kMaxLine;
  if (cut) line = line.substr(0, kMaxLine);
  return line;
}

bool TakesPoint(std::string_view line, CQdPoint& p) {
  double x = 0, y = 0;
  if (!ParseNumberPair(line, x, y)) return false;
  if (!(x > 0 && x < kMaxPressure && y > 0 && y < kMaxAlphaS)) return false;
  p = CQdPoint(x, y);
  return true;
}

}  // namespace

std::string Format(const SReference& reference) {
  // The amount the alpha-s values were divided by goes beside the area, so
  // that a normalised reference read back keeps its n(0.4).
  std::string text = "Area=" + Number(reference.area);
  if (reference.amountAt04 > 0 && std::isfinite(reference.amountAt04)) text += " " + Number(reference.amountAt04);
  text += "\r\n";
  for (const CQdPoint& p : reference.points) text += Number(p.x) + "\t" + Number(p.y) + "\r\n";
  return text;
}

EResult Parse(const std::string& text, SReference& out) {
  out = SReference();
  double given = 0;
  size_t pos = 0;
  bool cut = false;
  const std::string_view first = NextLine(text, pos, cut);
  const size_t mark = first.find("Area=");
  if (mark != std::string_view::npos) {
    size_t at = mark + 5;
    double area = 0;
    if (!ParseNumber(NextToken(first, at), area) || !(area >= 0 && area <= kMaxArea)) area = 0;
    out.area = area;
    // A second number is the amount the alpha-s values were divided by: it
    // is kept as the reference's n(0.4) and the points stay as the file
    // gives them (a file from elsewhere may mean something else by it).
    if (!ParseNumber(NextToken(first, at), given) || !(given > 0) || !std::isfinite(given)) given = 0;
  } else {
    // No area line: the first line is data.
    pos = 0;
  }
  EResult result = EResult::kOk;
  while (pos < text.size()) {
    const std::string_view line = NextLine(text, pos, cut);
    CQdPoint p;
    if (TakesPoint(line, p)) {
      if (out.points.size() == kMaxPoints) {
        result = EResult::kTooMany;
        break;
      }
      out.points.push_back(p);
    } else if (out.points.empty()) {
      return EResult::kNoPoints;
    }
    if (cut) break;
  }
  // Points of amounts give their n(0.4) themselves. Points of alpha-s
  // values read 1 there: what they were divided by is not in them, and
  // without the Area= line's amount it stays unknown (0), never 1.
  const double own = CAlphaSReportType::ReferenceAmountAt04(out.points);
  out.amountAt04 = given > 0 ? given : CAlphaSReportType::IsNormalised(own) ? 0.0 : own;
  return out.points.empty() ? EResult::kNoPoints : result;
}

EResult Write(const std::string& path, const SReference& reference) {
  if (path.empty()) return EResult::kCannotWrite;
  return plat::WriteFileAtomic(path, Format(reference)) == 0 ? EResult::kOk : EResult::kCannotWrite;
}

EResult Read(const std::string& path, SReference& out) {
  std::string text;
  if (path.empty() || plat::ReadFile(path, text, static_cast<int64_t>(kMaxFileBytes)) != 0) return EResult::kCannotOpen;
  return Parse(text, out);
}

CStr Message(EResult result, const std::string& path) {
  unsigned id = 0;
  switch (result) {
    case EResult::kOk: return CStr();
    case EResult::kCannotOpen: id = IDS_CANNOT_OPEN; break;
    case EResult::kCannotWrite: id = IDS_CANNOT_WRITE; break;
    case EResult::kNoPoints: id = IDS_NO_POINTS; break;
    case EResult::kTooMany: id = IDS_TOO_MANY; break;
  }
  CStr text(id);
  text.ReplaceAll(CStr(u"%1%"), CStr::FromUtf8(path));
  return text;
}

}  // namespace NAlsFile
