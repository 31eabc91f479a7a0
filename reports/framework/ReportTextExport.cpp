#include "reports/framework/ReportTextExport.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/ProgramLocale.h"
#include "core/UserNumber.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Text.h"
#include "core/ProgramLocale.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportImageData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {

constexpr char16_t kCrLf[] = u"\r\n";

// Blank strings by length, made once each for the whole run: long tables
// pad every cell.
const std::u16string& Blanks(unsigned n) {
  static std::mutex m;
  static std::map<unsigned, std::u16string> cache;
  std::lock_guard<std::mutex> lock(m);
  auto it = cache.find(n);
  if (it == cache.end()) it = cache.emplace(n, std::u16string(n, u' ')).first;
  return it->second;
}

void WritePadded(std::u16string& out, std::u16string_view text, unsigned left, unsigned right) {
  out += Blanks(left);
  out += text;
  out += Blanks(right);
}

// text placed in a cell: nothing at all when it is wider than the column.
void WriteCell(std::u16string& out, const CTextColumn& col, const CStr& text, int alignment) {
  const unsigned len = static_cast<unsigned>(text.GetLength());
  if (len > col.width) return;
  const unsigned cw = col.CellWidth();
  unsigned left;
  switch (alignment) {
    case 1: left = cw - col.pad - len; break;
    case 2: left = (cw - len) / 2; break;
    default: left = col.pad; break;
  }
  WritePadded(out, text.View(), left, cw - left - len);
}

// A wide stream's default number output: six significant digits, general
// notation, a point whatever the locale.
void WriteNumber(std::u16string& out, double v) {
  // An empty numeric cell stays empty.
  if (std::isnan(v)) return;
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  for (const char* p = buf; p < r.ptr; ++p) out += static_cast<char16_t>(*p);
}

std::u16string ItemText(CReportDataItemBase* item);

std::u16string TextItemText(const CReportTextData& t) {
  std::u16string s = kCrLf;
  s += t.GetText().View();
  s += kCrLf;
  return s;
}

std::u16string HeaderText(const CReportHeaderData& h) {
  std::u16string s;
  for (CReportDataItemBase* part : h.GetParts()) {
    if (!part) continue;
    if (part == h.GetBanner() && !h.IsBannerShown()) continue;
    if (part == h.GetLogo() && !h.IsLogoShown()) continue;
    if (part == h.GetComments() && h.GetComments()->GetText().IsEmpty()) continue;
    s += ItemText(part);
  }
  return s;
}

void CurveText(std::u16string& out, const CReportGraphCurve& c, const CReportGraphAxis& x, const CReportGraphAxis& y) {
  if (c.HasNoPoints(true)) return;
  if (c.IsActive()) {
    out += c.GetTitle().View();
    out += u'\n';
    out += x.FormatTitle(true).View();
    out += u'\t';
    out += y.FormatTitle(true).View();
    out += u'\n';
    static const std::vector<double> none;
    const auto& xs = c.GetXData() ? c.GetXData()->GetNumbers() : none;
    const auto& ys = c.GetYData() ? c.GetYData()->GetNumbers() : none;
    const size_t n = std::min(xs.size(), ys.size());
    for (size_t i = 0; i < n; ++i) {
      WriteNumber(out, x.ToDisplay(xs[i]));
      out += u'\t';
      WriteNumber(out, y.ToDisplay(ys[i]));
      out += u'\n';
    }
  }
  if (c.GetTwin()) CurveText(out, *c.GetTwin(), x, y);
}

void ExtraText(std::u16string& out, const CReportGraphData& g, const CReportGraphExtraData& e) {
  const CReportGraphAxis* x = g.GetAxis(e.GetXAxis());
  const CReportGraphAxis* y = g.GetAxis(e.GetYAxis());
  const CReportGraphAxis* z = g.GetAxis(e.GetZAxis());
  static const std::vector<double> none;
  const auto& xs = e.GetFirstColumn() ? e.GetFirstColumn()->GetNumbers() : none;
  if (y && y->matrixLayout) {
    if (!x) return;
    for (size_t i = 0; i < xs.size(); ++i) {
      WriteNumber(out, x->ToDisplay(xs[i]));
      for (size_t a = 0; a < e.GetColumnCount(); ++a) {
        out += u'\t';
        const auto& col = e.GetColumn(a);
        if (col && i < col->GetNumbers().size()) WriteNumber(out, y->ToDisplay(col->GetNumbers()[i]));
      }
      out += u'\n';
    }
  } else if (x && y && z) {
    out += x->FormatTitle(true).View();
    out += u'\t';
    out += y->FormatTitle(true).View();
    out += u'\t';
    out += z->FormatTitle(true).View();
    out += u'\n';
    const auto& ys = e.GetSecondColumn() ? e.GetSecondColumn()->GetNumbers() : none;
    for (size_t a = 0; a < e.GetColumnCount(); ++a) {
      const auto& col = e.GetColumn(a);
      const auto& zs = col ? col->GetNumbers() : none;
      // A z column that does not match the x column, or has no y value,
      // ends the block.
      if (zs.size() != xs.size() || a >= ys.size()) break;
      for (size_t i = 0; i < xs.size(); ++i) {
        WriteNumber(out, x->ToDisplay(xs[i]));
        out += u'\t';
        WriteNumber(out, y->ToDisplay(ys[a]));
        out += u'\t';
        WriteNumber(out, z->ToDisplay(zs[i]));
        out += u'\n';
      }
    }
  }
}

std::u16string ItemText(CReportDataItemBase* item) {
  if (auto* h = dynamic_cast<CReportHeaderData*>(item)) return HeaderText(*h);
  if (auto* t = dynamic_cast<CReportTableData*>(item)) return ReportTableText(*t);
  if (auto* t = dynamic_cast<CReportTextData*>(item)) return TextItemText(*t);
  if (auto* g = dynamic_cast<CReportGraphData*>(item)) return ReportGraphText(*g);
  return std::u16string();  // images and other kinds write nothing
}

}  // namespace

std::vector<CStr> TokenizeText(const CStr& text, const CStr& separators) {
  std::vector<CStr> words;
  const std::u16string_view s = text.View();
  const std::u16string_view seps = separators.View();
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && seps.find(s[i]) != std::u16string_view::npos) ++i;
    size_t j = i;
    while (j < s.size() && seps.find(s[j]) == std::u16string_view::npos) ++j;
    if (j > i) words.emplace_back(s.substr(i, j - i));
    i = j;
  }
  return words;
}

void CTextColumn::SetTitle(const CStr& title) {
  titleLines.assign(1, title);
  const unsigned titleLen = static_cast<unsigned>(title.GetLength());
  if (titleLen <= width) return;
  static const CStr kSeparators(u" .,\n\u0008\t\r");
  const std::vector<CStr> w = TokenizeText(title, kSeparators);
  const size_t n = w.size();
  if (n <= 1) {
    width = std::max(width, titleLen);
    return;
  }
  auto len = [&](size_t i) { return static_cast<unsigned>(w[i].GetLength()); };
  const unsigned w0 = width;
  unsigned sum = 0, longest = 0;
  for (size_t i = 0; i < n; ++i) {
    sum += len(i);
    longest = std::max(longest, len(i));
  }
  unsigned wide = w0;
  titleLines.clear();
  size_t i = 0;
  while (i < n) {
    // The line limit follows the average word length of the words left.
    const unsigned avg = sum / static_cast<unsigned>(n - i);
    const unsigned k = static_cast<unsigned>(static_cast<float>(sum) * (1.0f / static_cast<float>(avg)));
    wide = std::max(wide, longest);
    const unsigned limit = std::min(wide, w0 + k);
    const size_t s = i;
    unsigned l = len(s);
    size_t j = s;
    while (l + j < limit && j + 1 < n) {
      ++j;
      l += len(j);
    }
    size_t e;
    if (l >= limit && j > s) {
      l -= len(j);
      e = j;
    } else if (j == s) {
      e = j + 1;
    } else if (j + 1 < n) {
      e = j;
    } else {
      e = j + 1;
    }
    long lineLen = static_cast<long>(l) + static_cast<long>(e - s) - 1;
    if (static_cast<long>(sum) - lineLen == 1 && e + 1 < n) {
      ++e;
      lineLen += len(e) + 1;
    }
    if (lineLen > static_cast<long>(wide)) wide = static_cast<unsigned>(lineLen);
    CStr line = w[s];
    for (size_t q = s + 1; q < e; ++q) line += CStr(u" ") + w[q];
    // A line that took one more word than its length counted would not fit
    // and be left out of the title row, shifting the columns after it.
    wide = std::max(wide, static_cast<unsigned>(line.GetLength()));
    titleLines.push_back(line);
    i = e;
  }
  width = wide;
}

std::u16string ReportTableText(const CReportTableData& table) {
  CReportExportWait wait;
  std::vector<CTextColumn> cols;
  for (size_t c = 0; c < table.GetColumnCount(); ++c) {
    const CTableColumnInfo& info = *table.GetColumn(c);
    if (!info.shown) continue;
    CTextColumn col;
    col.alignment = info.alignment == 2 ? 1 : info.alignment == 1 ? 2 : 0;
    const size_t count = info.GetData() ? info.GetData()->GetCount() : 0;
    col.cells.reserve(count);
    for (size_t k = 0; k < count; ++k) {
      col.cells.push_back(info.GetCellText(k));
      col.width = std::max(col.width, static_cast<unsigned>(col.cells.back().GetLength()));
    }
    col.SetTitle(info.GetTitleText(true));
    cols.push_back(std::move(col));
  }
  unsigned total = 0;
  for (const auto& col : cols) total += col.CellWidth();

  std::u16string out;
  if (table.GetShowTitle()) {
    const CStr title = table.GetTitleText();
    const unsigned t = static_cast<unsigned>(title.GetLength());
    const unsigned pad = total > t ? (total - t) / 2 : 0;
    out += Blanks(std::max(pad, 1u));
    out += title.View();
    out += kCrLf;
  }
  out += kCrLf;
  if (table.GetShowColumnTitles()) {
    size_t lines = 0;
    for (const auto& col : cols) lines = std::max(lines, col.titleLines.size());
    for (size_t r = 0; r < lines; ++r) {
      for (const auto& col : cols) {
        const size_t c = col.titleLines.size();
        if (r < lines - c) out += Blanks(col.CellWidth());
        else WriteCell(out, col, col.titleLines[r - (lines - c)], 2);
      }
      out += kCrLf;
    }
    for (const auto& col : cols) {
      const unsigned cw = col.CellWidth();
      out += Blanks(2);
      out.append(cw - 4, u'-');
      out += Blanks(2);
    }
    out += kCrLf;
  }
  size_t rows = 0;
  for (const auto& col : cols) rows = std::max(rows, col.cells.size());
  for (size_t r = 0; r < rows; ++r) {
    if (r % 5000 == 0) wait.Pass();
    for (const auto& col : cols) {
      if (r >= col.cells.size()) out += Blanks(col.CellWidth());
      else WriteCell(out, col, col.cells[r], col.alignment);
    }
    out += kCrLf;
  }
  return out;
}

std::u16string ReportGraphText(const CReportGraphData& g) {
  std::u16string out;
  out += g.GetTitleItem()->GetText().View();
  out += u'\n';
  out += g.GetSubtitleItem()->GetText().View();
  out += u"\n\n";
  for (const auto& curve : g.GetCurves()) {
    const CReportGraphAxis* x = g.GetAxis(curve->GetSlot(0).axis);
    const CReportGraphAxis* y = g.GetAxis(curve->GetSlot(1).axis);
    if (x && y) CurveText(out, *curve, *x, *y);
    out += u'\n';
  }
  if (const CReportGraphExtraData* e = g.GetExtraData()) {
    ExtraText(out, g, *e);
    out += u'\n';
  }
  return out;
}

std::u16string BuildReportModelText(const CReportModel& model) {
  std::u16string out;
  for (auto it = model.GetPagesBegin(); it != model.GetPagesEnd(); ++it) {
    CReportPageData& page = **it;
    page.SortItems();
    if (CReportHeaderData* h = page.GetHeader()) {
      out += HeaderText(*h);
      out += kCrLf;
    }
    for (auto item = page.ItemsBegin(); item != page.ItemsEnd(); ++item) {
      if (dynamic_cast<CReportHeaderData*>(item->get())) continue;
      out += ItemText(item->get());
      out += kCrLf;
    }
  }
  return out;
}

SReportExportResult WriteReportModelText(const CReportModel& model, const CStr& path) {
  // The file is read by other programs: its numbers keep one form (a
  // point, no grouping) in the header, the tables and the graphs' points
  // alike, whatever the user's locale.
  // A text made when the report was built (a header's cell) keeps the
  // page's form: its numbers are rewritten.
  std::u16string text;
  {
    CClassicNumbersScope classic;
    text = BuildReportModelText(model);
  }
  text = WithClassicNumbers(CStr(std::move(text))).Std();
  std::string bytes;
  bytes.reserve(2 * text.size() + 2);
  auto put = [&](char16_t c) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  };
  put(u'\uFEFF');
  // Every line ends with CR LF, the tables' and texts' as the graphs'
  // point lists and the lines inside a text.
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      put(u'\r');
      put(u'\n');
    } else if (c == u'\n') {
      put(u'\r');
      put(u'\n');
    } else {
      put(c);
    }
  }
  SReportExportResult result;
  const std::string native = plat::NativePath(path.View());
  const int err = native.empty() ? ENOENT : plat::WriteFileAtomic(native, bytes);
  result.written = err == 0;
  if (!result.written) result.message = FormatTextWith(CStr(IDS_EXPORT_TEXT_FAILED), path.ToWide(), plat::Utf16ToWide(plat::ErrorText(err)));
  return result;
}

bool ExportReportModelText(const CReportModel& model, const CStr& path) {
  const SReportExportResult r = WriteReportModelText(model, path);
  if (!r.message.IsEmpty()) LogMessageBox(r.message, nullptr, 2);
  return r.written;
}
