#include "reports/framework/SpreadsheetWriter.h"

#include <charconv>
#include <cmath>
#include <set>

#include "core/StoredFloat.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Text.h"
#include "platform/Workbook.h"
#include "reports/framework/ReportExport.h"

namespace {

std::u16string Folded(const CStr& s) {
  std::u16string f = s.Std();
  plat::ToUpperInPlace(f);
  return f;
}

CStr NumberedSheet(int n) { return CStr(u"Sheet ") + CStr(plat::Utf8ToUtf16(std::to_string(n))); }

// name, or name with the first free "(k)", among the folded names in use.
template <class InUse>
CStr Distinct(const CStr& name, InUse inUse) {
  if (!inUse(Folded(name))) return name;
  for (int k = 1;; ++k) {
    const CStr suffix = CStr(u"(") + CStr(plat::Utf8ToUtf16(std::to_string(k))) + u")";
    CStr base = name;
    const int room = static_cast<int>(plat::Workbook::kMaxSheetNameLength) - suffix.GetLength();
    if (base.GetLength() > room) base = base.Left(room);
    // A cut must not end in an apostrophe or half a surrogate pair.
    while (!base.IsEmpty() && (base.GetAt(base.GetLength() - 1) == u'\'' ||
                               (base.GetAt(base.GetLength() - 1) >= 0xD800 && base.GetAt(base.GetLength() - 1) <= 0xDBFF)))
      base = base.Left(base.GetLength() - 1);
    const CStr candidate = base + suffix;
    if (!inUse(Folded(candidate))) return candidate;
  }
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A title that fits a sheet name (31 characters) stays whole; a longer one
// keeps its beginning, cut after its last whole word, and "..." (a
// character pair of UTF-16 is never split): "Isotherm Linear Absolute
// Pressure Plot" reads "Isotherm Linear Absolute...", never two pieces of
// the title glued together. Then it is made legal as a sheet name.
CStr ShortSheetTitle(const CStr& title) {
  std::u16string s = title.Std();
  const size_t longest = plat::Workbook::kMaxSheetNameLength;
  if (s.size() > longest) {
    size_t keep = longest - 3;
    if (IsLowSurrogate(s[keep])) --keep;
    // Back to the end of a word when the title has one within reach.
    size_t word = keep;
    while (word > 0 && s[word] != u' ') --word;
    if (word >= longest / 2) keep = word;
    while (keep > 0 && s[keep - 1] == u' ') --keep;
    if (keep > 0 && IsHighSurrogate(s[keep - 1])) --keep;
    s = s.substr(0, keep) + u"...";
  }
  return CSpreadsheetWriter::SanitizeSheetTitle(CStr(s));
}

// A value converted to the user's unit carries the rounding of the
// conversion in its last digits (50.01 °C as 323.15999999999997 K); no
// report shows 16 digits, so the sheet holds the value to 15.
double WithoutConversionNoise(double v) {
  if (!std::isfinite(v) || v == 0.0) return v;
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 15);
  if (end.ec != std::errc()) return v;
  double d = v;
  if (std::from_chars(text, end.ptr, d).ec != std::errc()) return v;
  // A value one step from a single-precision reading (computed from it)
  // lands on the reading's float: the sheet takes its decimal.
  return AsRecordedDecimal(d);
}

}  // namespace

CSpreadsheetWriter::CSpreadsheetWriter(const CStr& path) : path_(path), workbook_(std::make_unique<plat::Workbook>()) {}

CSpreadsheetWriter::~CSpreadsheetWriter() = default;

CStr CSpreadsheetWriter::SanitizeSheetTitle(const CStr& title) {
  std::u16string s = title.Std();
  for (auto& c : s) {
    if (c == u'\\' || c == u'/' || c == u'*' || c == u'[' || c == u']' || c == u':' || c == u'?') c = u'-';
    else if (c < 0x20) c = u' ';
  }
  if (s.size() > plat::Workbook::kMaxSheetNameLength) {
    size_t n = plat::Workbook::kMaxSheetNameLength;
    if (s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
    s.resize(n);
  }
  if (!s.empty() && s.front() == u'\'') s.front() = u'-';
  if (!s.empty() && s.back() == u'\'') s.back() = u'-';
  return CStr(s);
}

std::vector<CStr> CSpreadsheetWriter::MakeSheetNames(const std::vector<CStr>& titles) {
  std::vector<CStr> names;
  std::set<std::u16string> used;
  for (size_t i = 0; i < titles.size(); ++i) {
    CStr t = ShortSheetTitle(titles[i]);
    if (t.IsEmpty()) t = NumberedSheet(static_cast<int>(i) + 1);
    t = Distinct(t, [&](const std::u16string& f) { return used.count(f) != 0; });
    used.insert(Folded(t));
    names.push_back(t);
  }
  return names;
}

void CSpreadsheetWriter::AddSheet(const CStr& title) {
  CStr name = SanitizeSheetTitle(title);
  if (name.IsEmpty()) name = NumberedSheet(sheetCount_ + 1);
  name = Distinct(name, [&](const std::u16string& f) { return workbook_->HasSheetNamed(f); });
  if (workbook_->GetSheetCount() > 0) {
    current_ = workbook_->AddSheet(name.View(), -1);
  } else {
    workbook_->CreateSheets(1);
    current_ = workbook_->RenameSheet(0, name.View()) ? workbook_->GetSheet(0) : nullptr;
  }
  sheetTitle_ = name;
  ++sheetCount_;
}

void CSpreadsheetWriter::SetNumber(int row, int column, double value) {
  largestRow_ = std::max(largestRow_, row);
  largestColumn_ = std::max(largestColumn_, column);
  if (!current_ || !std::isfinite(value)) return;
  // A value recorded in single precision reaches the report as a double
  // with the float's binary tail (34.96 as 34.959999084472656); the sheet
  // gets the decimal the instrument wrote.
  if (auto* cell = current_->GetCell(row, column)) cell->SetNumber(WithoutConversionNoise(AsRecordedDecimal(value)));
}

void CSpreadsheetWriter::SetText(int row, int column, const CStr& text) {
  largestRow_ = std::max(largestRow_, row);
  largestColumn_ = std::max(largestColumn_, column);
  if (!current_) return;
  if (auto* cell = current_->GetCell(row, column)) cell->SetText(text.View());
}

CSpreadsheetWriter::SSaveResult CSpreadsheetWriter::Save() {
  SSaveResult result;
  const bool tooManyColumns = largestColumn_ >= plat::WorkbookSheet::kMaxColumns;
  if (tooManyColumns || largestRow_ >= plat::WorkbookSheet::kMaxRows) result.limitMessage = CStr(IDS_EXPORT_SHEET_LIMITS);
  if (tooManyColumns && current_) {
    // Below everything written, where whoever opens the sheet sees it.
    largestRow_ += 2;
    if (largestRow_ < plat::WorkbookSheet::kMaxRows - 1)
      if (auto* cell = current_->GetCell(largestRow_, 0)) cell->SetText(result.limitMessage.View());
  }
  std::string error;
  const std::string native = plat::NativePath(path_.View());
  result.written = workbook_->Save(native, &error) == 0;
  if (!result.written) result.error = CStr(plat::Utf8ToUtf16(error));
  return result;
}
