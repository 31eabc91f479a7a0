#include "reports/framework/SpreadsheetWriter.h"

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

// A title over 26 characters keeps its first 5 and its last 15 with "..."
// between them (a character pair of UTF-16 is never split); then it is made
// legal as a sheet name.
CStr ShortSheetTitle(const CStr& title) {
  std::u16string s = title.Std();
  constexpr size_t kLongest = 26, kHead = 5, kTail = 15;
  if (s.size() > kLongest) {
    size_t head = kHead, tail = s.size() - kTail;
    if (IsHighSurrogate(s[head - 1])) --head;
    if (IsLowSurrogate(s[tail])) ++tail;
    s = s.substr(0, head) + u"..." + s.substr(tail);
  }
  return CSpreadsheetWriter::SanitizeSheetTitle(CStr(s));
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
  if (auto* cell = current_->GetCell(row, column)) cell->SetNumber(AsRecordedDecimal(value));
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
