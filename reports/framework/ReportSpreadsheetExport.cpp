#include "reports/framework/ReportSpreadsheetExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StoredFloat.h"
#include "core/UnitTypes.h"
#include "core/UserNumber.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/SpreadsheetWriter.h"

namespace {

// A graph value as the sheet holds it, in the axis's display unit: from the
// decimal the instrument wrote, and a temperature moved between °C and K by
// 273.15 as the page prints it. The unit's offset is 273.15 in single
// precision, whose binary tail would otherwise reach every cell (50.01 °C as
// 323.1599938964844 K where the page shows 323.16).
double SheetValue(const CReportGraphAxis& axis, double v) {
  const double d = AsRecordedDecimal(v);
  const double shown = axis.ToDisplay(d);
  const double moved = shown - d;
  if (std::fabs(moved - kCelsiusOffset) < 1e-9) return d + 273.15;
  if (std::fabs(moved + kCelsiusOffset) < 1e-9) return d - 273.15;
  return shown;
}

enum : unsigned { IDS_FIT_LINE = 5061 };

struct SBlock {
  int rows = 0;
  int columns = 0;
};

int ItemRows(CSpreadsheetWriter& w, CReportDataItemBase* item, int r);

// A page that printed a single-precision reading to 15 digits
// ("51.2400016784668") shows the float's tail, not the reading: the cell
// takes the decimal the instrument wrote (51.24).
double AsShownDecimal(double v) {
  const double recorded = AsRecordedDecimal(static_cast<double>(static_cast<float>(v)));
  if (recorded == v || !std::isfinite(recorded)) return v;
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, static_cast<double>(static_cast<float>(v)),
                                 std::chars_format::general, 15);
  double tail = 0;
  if (end.ec != std::errc() || std::from_chars(text, end.ptr, tail).ec != std::errc()) return v;
  return tail == v ? recorded : v;
}

// The number a numeric cell's text shows, in the user's units (NaN for an
// empty cell); a text that reads as no number gives the cell's value.
double ShownNumber(const CTableColumnInfo& column, size_t k) {
  const double v = column.GetCellValue(k);
  if (!std::isfinite(v)) return v;
  double shown = 0;
  if (!ParseUserNumber(column.GetCellText(k), nullptr, shown)) return v;
  // No minus of a value too small to show.
  return shown == 0 ? 0.0 : AsShownDecimal(shown);
}

// A text cell that the page shows as one number, alone or followed by its
// unit ("258,8680 m²/g", "95,4352 %", "0,0512" under de_DE): the number as
// the page shows it and the unit. Anything else (a name, a date, an id such
// as "000-000", a range, a value with its error) stays a text.
bool SplitShownQuantity(const CStr& text, double& number, CStr& unit) {
  std::u16string s = text.Std();
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u202F'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t lead = 0;
  while (lead < s.size() && blank(s[lead])) ++lead;
  s.erase(0, lead);
  if (s.empty()) return false;
  size_t gap = 0;
  while (gap < s.size() && !blank(s[gap])) ++gap;
  double v = 0;
  if (!ParseUserNumber(CStr(s.substr(0, gap)), nullptr, v) || !std::isfinite(v)) return false;
  std::u16string rest = gap < s.size() ? s.substr(gap) : std::u16string();
  size_t from = 0;
  while (from < rest.size() && blank(rest[from])) ++from;
  rest.erase(0, from);
  // A unit is short, holds no digits (a second number means a range, a
  // value with its error or a list) and at most two words ("cm³/g STP").
  if (rest.size() > 16) return false;
  int words = rest.empty() ? 0 : 1;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] >= u'0' && rest[i] <= u'9') return false;
    if (rest[i] == u'\u00B1' || rest[i] == u'(' || rest[i] == u')') return false;
    if (blank(rest[i]) && i + 1 < rest.size() && !blank(rest[i + 1])) ++words;
  }
  if (words > 2) return false;
  number = v == 0 ? 0.0 : v;  // no minus of a value too small to show
  unit = CStr(rest);
  return true;
}

int TableRows(CSpreadsheetWriter& w, const CReportTableData& t, int r0) {
  int r = r0;
  if (t.GetShowTitle()) {
    w.SetText(r, 0, t.GetTitleText());
    r += 2;
  }
  std::vector<const CTableColumnInfo*> shown;
  for (size_t c = 0; c < t.GetColumnCount(); ++c)
    if (t.GetColumn(c)->shown) shown.push_back(t.GetColumn(c).get());
  // A text column whose cells show a number with its unit: when they all
  // name one unit and the column has a title, the unit joins the title
  // ("(m²/g)") and the column keeps its place; otherwise the units get a
  // sheet column of their own beside it. Either way the number is a number.
  std::vector<int> sheetColumn(shown.size());
  std::vector<bool> unitColumn(shown.size(), false);
  std::vector<CStr> titleUnit(shown.size());
  int next = 0;
  for (size_t c = 0; c < shown.size(); ++c) {
    sheetColumn[c] = next++;
    const auto& d = shown[c]->GetData();
    if (!d || d->GetKind() != CDataSetColumn::kText) continue;
    CStr common;
    bool any = false, several = false;
    for (size_t k = 0; k < d->GetCount() && !several; ++k) {
      double v = 0;
      CStr unit;
      if (!SplitShownQuantity(shown[c]->GetCellText(k), v, unit)) continue;
      if (!any) common = unit;
      else if (unit.Std() != common.Std()) several = true;
      any = true;
    }
    if (!any || (!several && common.IsEmpty())) continue;
    if (!several && t.GetShowColumnTitles()) {
      titleUnit[c] = common;
    } else {
      unitColumn[c] = true;
      ++next;
    }
  }
  if (t.GetShowColumnTitles()) {
    for (size_t c = 0; c < shown.size(); ++c) {
      std::u16string title = shown[c]->GetTitleText(true).Std();
      std::replace(title.begin(), title.end(), u'\u0008', u' ');
      if (!titleUnit[c].IsEmpty()) title += u" (" + titleUnit[c].Std() + u")";
      w.SetText(r, sheetColumn[c], CStr(title));
    }
    r += 1;
  }
  // Each table column is one sheet column (two for a text column of
  // numbers with units): a text column's cells are the texts the page
  // shows, a number it shows as one a number; a numeric column's are the
  // numbers the page shows, in the user's units: digits the page does not
  // show (a single-precision reading's tail, the noise of a difference that
  // is zero) are not the report's.
  CReportExportWait wait;
  for (size_t k = 0;; ++k) {
    if (k % 5000 == 0) wait.Pass();
    bool data = false;
    for (size_t c = 0; c < shown.size(); ++c) {
      const auto& d = shown[c]->GetData();
      if (!d || k >= d->GetCount()) continue;
      const int col = sheetColumn[c];
      if (d->GetKind() == CDataSetColumn::kText) {
        const CStr text = shown[c]->GetCellText(k);
        double v = 0;
        CStr unit;
        if (SplitShownQuantity(text, v, unit)) {
          w.SetNumber(r, col, AsShownDecimal(v));
          if (unitColumn[c] && !unit.IsEmpty()) w.SetText(r, col + 1, unit);
        } else {
          w.SetText(r, col, text);
        }
        data = true;
      } else if (d->GetKind() == CDataSetColumn::kNumber) {
        const double v = ShownNumber(*shown[c], k);
        if (!std::isnan(v)) w.SetNumber(r, col, v);
        data = true;
      }
    }
    r += 1;
    if (!data) break;
  }
  // Two empty rows separate the last data row from the next item.
  return r - r0 + 1;
}

SBlock CurveBlock(CSpreadsheetWriter& w, const CReportGraphCurve& c, const CReportGraphAxis* x,
                  const CReportGraphAxis* y, int row, int col) {
  SBlock b;
  if (c.GetSlot(0).present && c.GetXData() && c.GetSlot(1).present && c.GetYData() && x && y) {
    w.SetText(row, col, c.GetTitle());
    w.SetText(row + 1, col, x->FormatTitle(true));
    w.SetText(row + 1, col + 1, y->FormatTitle(true));
    const auto& xs = c.GetXData()->GetNumbers();
    const auto& ys = c.GetYData()->GetNumbers();
    const size_t n = std::min(xs.size(), ys.size());
    for (size_t i = 0; i < n; ++i) {
      w.SetNumber(row + 2 + static_cast<int>(i), col, SheetValue(*x, xs[i]));
      w.SetNumber(row + 2 + static_cast<int>(i), col + 1, SheetValue(*y, ys[i]));
    }
    b.rows = static_cast<int>(n) + 2;
    b.columns = 2;
    // A fitted line goes beside its points, at the same x values, so the
    // sheet holds the line the graph draws. The line is held in stored
    // units, as the points are, and is written in the display units of
    // the column it stands in.
    const CReportGraphLine* line = c.GetFitLine();
    if (line && line->visible && line->Kind() == CReportGraphLine::Polynomial && n > 0) {
      w.SetText(row, col + 2, CStr(static_cast<unsigned>(IDS_FIT_LINE)));
      w.SetText(row + 1, col + 2, y->FormatTitle(true));
      for (size_t i = 0; i < n; ++i)
        w.SetNumber(row + 2 + static_cast<int>(i), col + 2, y->ToDisplay(line->GetPolynomial().Evaluate(xs[i])));
      b.columns = 3;
    }
  }
  // A twin goes beside its curve on the same axes, even when the curve
  // itself has nothing to write: the twin's points are not lost.
  if (c.GetTwin()) {
    const SBlock t = CurveBlock(w, *c.GetTwin(), x, y, row, col + b.columns);
    b.rows = std::max(b.rows, t.rows);
    b.columns += t.columns;
  }
  return b;
}

// The record's numbers in the display units of its axes, as the text
// export and the curve blocks beside it write them: base units in a sheet
// that says no unit would be read as the units the graph shows. Three
// rows head them: the quantity of the values with its unit; the third
// axis's title and each column's place on it; the first axis's title with
// its unit and each column's name.
SBlock ExtraBlock(CSpreadsheetWriter& w, const CReportGraphData& g, const CReportGraphExtraData& e, int row, int col) {
  SBlock b;
  if (!e.GetFirstColumn()) return b;
  const CReportGraphAxis* xAxis = g.GetAxis(e.GetXAxis());
  const CReportGraphAxis* yAxis = g.GetAxis(e.GetYAxis());
  const CReportGraphAxis* zAxis = g.GetAxis(e.GetZAxis());
  // A reading recorded in single precision is converted from the decimal
  // the instrument wrote, not from the float's binary tail.
  auto x = [xAxis](double v) { return xAxis ? SheetValue(*xAxis, v) : v; };
  auto y = [yAxis](double v) { return yAxis ? SheetValue(*yAxis, v) : v; };
  auto z = [zAxis](double v) { return zAxis ? SheetValue(*zAxis, v) : v; };
  if (yAxis) w.SetText(row, col + 1, yAxis->FormatTitle(true));
  if (zAxis) w.SetText(row + 1, col, zAxis->FormatTitle(true));
  if (xAxis) w.SetText(row + 2, col, xAxis->FormatTitle(true));
  const CDataSetColumn::Ptr& places = e.GetSecondColumn();
  for (size_t j = 0; j < e.GetColumnCount(); ++j) {
    if (places && places->GetKind() == CDataSetColumn::kNumber && j < places->GetNumbers().size())
      w.SetNumber(row + 1, col + 1 + static_cast<int>(j), z(places->GetNumbers()[j]));
    w.SetText(row + 2, col + 1 + static_cast<int>(j), e.GetColumnTitle(j));
  }
  row += 3;
  const auto& xs = e.GetFirstColumn()->GetNumbers();
  for (size_t i = 0; i < xs.size(); ++i) {
    const int r = row + static_cast<int>(i);
    w.SetNumber(r, col, x(xs[i]));
    for (size_t j = 0; j < e.GetColumnCount(); ++j) {
      const auto& z = e.GetColumn(j);
      if (z && i < z->GetNumbers().size()) w.SetNumber(r, col + 1 + static_cast<int>(j), y(z->GetNumbers()[i]));
    }
  }
  b.rows = static_cast<int>(xs.size()) + 3;
  b.columns = static_cast<int>(e.GetColumnCount()) + 1;
  return b;
}

int GraphRows(CSpreadsheetWriter& w, const CReportGraphData& g, int r) {
  w.SetText(r, 0, g.GetTitleItem()->GetText());
  w.SetText(r + 1, 0, g.GetSubtitleItem()->GetText());
  int col = 0, rows = 0;
  for (const auto& curve : g.GetCurves()) {
    const SBlock b = CurveBlock(w, *curve, g.GetAxis(curve->GetSlot(0).axis), g.GetAxis(curve->GetSlot(1).axis), r + 3, col);
    col += b.columns;
    rows = std::max(rows, b.rows);
  }
  if (const CReportGraphExtraData* e = g.GetExtraData()) {
    const SBlock b = ExtraBlock(w, g, *e, r + 3, col);
    rows = std::max(rows, b.rows);
  }
  return 4 + rows;
}

int HeaderRows(CSpreadsheetWriter& w, const CReportHeaderData& h, int r0) {
  int r = r0;
  for (CReportDataItemBase* part : h.GetParts())
    if (part) r += ItemRows(w, part, r);
  return r - r0;
}

int ItemRows(CSpreadsheetWriter& w, CReportDataItemBase* item, int r) {
  if (auto* h = dynamic_cast<CReportHeaderData*>(item)) return HeaderRows(w, *h, r);
  if (auto* t = dynamic_cast<CReportTableData*>(item)) return TableRows(w, *t, r);
  if (auto* t = dynamic_cast<CReportTextData*>(item)) {
    w.SetText(r, 0, t->GetText());
    return 1;
  }
  if (auto* g = dynamic_cast<CReportGraphData*>(item)) return GraphRows(w, *g, r);
  return 0;  // images and other kinds write nothing
}

}  // namespace

SReportExportResult WriteReportModelWorkbook(const CReportModel& model, const CStr& path) {
  CSpreadsheetWriter w(path);
  std::vector<CStr> titles;
  for (auto it = model.GetPagesBegin(); it != model.GetPagesEnd(); ++it) titles.push_back((*it)->GetTitle());
  const std::vector<CStr> names = CSpreadsheetWriter::MakeSheetNames(titles);
  size_t p = 0;
  for (auto it = model.GetPagesBegin(); it != model.GetPagesEnd(); ++it, ++p) {
    w.AddSheet(names[p]);
    CReportPageData& page = **it;
    page.SortItems();
    int r = 0;
    for (auto item = page.ItemsBegin(); item != page.ItemsEnd(); ++item) r += ItemRows(w, item->get(), r);
  }
  const CSpreadsheetWriter::SSaveResult saved = w.Save();
  SReportExportResult result;
  result.written = saved.written;
  result.message = saved.limitMessage;
  if (!saved.written) {
    if (!result.message.IsEmpty()) result.message += u"\n";
    result.message += FormatTextWith(CStr(IDS_EXPORT_SHEET_FAILED), path.ToWide(), saved.error.ToWide());
  }
  return result;
}

bool ExportReportModelExcel(const CReportModel& model, const CStr& path) {
  const SReportExportResult r = WriteReportModelWorkbook(model, path);
  if (!r.message.IsEmpty()) LogMessageBox(r.message, nullptr, 2);
  return r.written;
}
