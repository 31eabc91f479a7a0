#include "reports/output/ReportTableItemWin.h"

#include <algorithm>
#include <cmath>
#include <locale>

#include "core/ProgramLocale.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Menu.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTextExport.h"
#include "reports/output/ReportFonts.h"

using namespace NReportLayout;

namespace {

constexpr int kTitleStyle = 2;
constexpr int kColumnTitleStyle = 3;

unsigned AlignFlag(int alignment) {
  switch (alignment) {
    case 0: return plat::DT_LEFT;
    case 2: return plat::DT_RIGHT;
    default: return plat::DT_CENTER;
  }
}

bool IsNumeric(const CTableColumnInfo& c) { return c.GetData() && c.GetData()->GetKind() != CDataSetColumn::kText; }

bool IsNaNCell(const CTableColumnInfo& c, size_t row) {
  if (!c.GetData() || c.GetData()->GetKind() != CDataSetColumn::kNumber) return false;
  const auto& n = c.GetData()->GetNumbers();
  return row >= n.size() || std::isnan(n[row]);
}

// Character 8 in a column title marks a line break.
std::u16string TitleLines(const CTableColumnInfo& c) {
  std::u16string t = c.GetTitleText(true).Std();
  std::replace(t.begin(), t.end(), u'\b', u'\n');
  return t;
}

}  // namespace

size_t TableColumnRowCount(const CTableColumnInfo& column) { return column.GetData() ? column.GetData()->GetCount() : 0; }

std::u16string WrapCellText(const std::u16string& text, plat::DrawContext& dc, int width) {
  if (width < 1 || text.empty()) return text;
  if (dc.GetTextExtent(text).cx < width) return text;
  std::vector<std::u16string> tokens;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find(u' ', i);
    if (j == std::u16string::npos) j = text.size();
    if (j > i) tokens.push_back(text.substr(i, j - i));
    i = j + 1;
  }
  std::u16string out;
  for (const std::u16string& t : tokens) {
    const int x = dc.GetTextExtent(t).cx;
    if (x < width) {
      out += t;
      out += u' ';
      continue;
    }
    const unsigned k = static_cast<unsigned>(x + x / 5) / static_cast<unsigned>(width);
    // No piece shorter than one character, however narrow the cell.
    const size_t pieces = std::max<size_t>(1, std::min<size_t>(k + 1, t.size()));
    const size_t len = t.size() / pieces;
    size_t at = 0;
    for (size_t p = 0; p < pieces; ++p) {
      const size_t n = p + 1 == pieces ? t.size() - at : len;
      out += t.substr(at, n);
      out += u' ';
      at += n;
    }
  }
  return out;
}

int MeasureTableCell(plat::DrawContext& dc, const plat::Rect& r, const CTableColumnInfo& column, size_t row) {
  if (IsNaNCell(column, row)) return 0;
  // A number is one line whatever its width: broken into pieces it would
  // read as two numbers.
  if (IsNumeric(column)) {
    plat::TextMetrics tm = dc.GetTextMetrics();
    return tm.height + tm.externalLeading;
  }
  plat::Rect m{r.left, r.top, r.right, r.top};
  const std::u16string t = WrapCellText(column.GetCellText(row).Std(), dc, r.Width());
  dc.DrawText(t, m, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOPREFIX | AlignFlag(column.alignment));
  return m.Height();
}

void DrawTableCell(plat::DrawContext& dc, const plat::Rect& r, const CTableColumnInfo& column, size_t row) {
  if (IsNaNCell(column, row)) return;
  const CStr cell = column.GetCellText(row);
  const std::u16string& text = cell.Std();
  // An empty cell draws nothing (its texts are drawn unclipped: no state
  // of the context changes either).
  if (text.empty()) return;
  if (column.alignment == 1 && IsNumeric(column)) {
    // Every decimal mark of the column on the cell's centre line. The cells
    // are written with the program locale's mark; a text without it may
    // still carry a point, unless the point groups digits there.
    const auto& np = std::use_facet<std::numpunct<wchar_t>>(ProgramLocale());
    const char16_t mark = static_cast<char16_t>(np.decimal_point());
    size_t dot = text.find(mark);
    if (dot == std::u16string::npos && mark != u'.' && static_cast<char16_t>(np.thousands_sep()) != u'.')
      dot = text.find(u'.');
    dot = std::min(dot, text.size());
    const std::u16string whole = text.substr(0, dot), fraction = text.substr(dot);
    int line = (r.left + r.right) / 2;
    // A part wider than its half would run past the cell, where the next
    // cell's background covers its last digits: the line moves as far as the
    // cell lets both parts show whole. Cells of one format keep one line.
    const int wholeWidth = whole.empty() ? 0 : dc.GetTextExtent(whole).cx;
    const int fractionWidth = fraction.empty() ? 0 : dc.GetTextExtent(fraction).cx;
    if (wholeWidth + fractionWidth <= r.right - r.left)
      line = std::clamp(line, r.left + wholeWidth, r.right - fractionWidth);
    // Both parts are drawn from their left ends: their widths are known.
    const unsigned f = plat::DT_SINGLELINE | plat::DT_NOCLIP | plat::DT_NOPREFIX | plat::DT_LEFT;
    plat::Rect a{line - wholeWidth, r.top, line, r.bottom};
    if (!whole.empty()) dc.DrawText(whole, a, f);
    plat::Rect b{line, r.top, r.right, r.bottom};
    if (!fraction.empty()) dc.DrawText(fraction, b, f);
    return;
  }
  plat::Rect t = r;
  if (IsNumeric(column)) {
    dc.DrawText(text, t, plat::DT_SINGLELINE | plat::DT_NOCLIP | plat::DT_NOPREFIX | AlignFlag(column.alignment));
    return;
  }
  dc.DrawText(WrapCellText(text, dc, r.Width()), t,
              plat::DT_WORDBREAK | plat::DT_NOCLIP | plat::DT_NOPREFIX | AlignFlag(column.alignment));
}

CReportTableWin* AsReportTableWin(CReportDataItemViewBase* view) { return dynamic_cast<CReportTableWin*>(view); }

// ---- the window

CReportTableWin::~CReportTableWin() = default;

void CReportTableWin::AttachItem(CReportDataItemBase* item) {
  CReportDataItemViewBase::AttachItem(item);
  tableItem_ = dynamic_cast<CReportTableData*>(item);
}

bool CReportTableWin::CanTakeFocus() const { return Table() && GetItem() && Table()->IsFocusable(); }

void CReportTableWin::OnItemUpdate(int code) {
  CReportDataItemViewBase::OnItemUpdate(code);
  Measure();
  InvalidateWindow(false);
}

void CReportTableWin::OnUnitSelectionChange() {
  Measure();
  InvalidateWindow(false);
}

bool CReportTableWin::CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) {
  Init(item, parent);
  const bool focusable = CanTakeFocus();
  if (!Create(parent, GetItem() ? GetScreenRect() : plat::Rect{}, UniqueChildId(parent),
              plat::WS_VISIBLE | (focusable ? plat::WS_TABSTOP : 0)))
    return false;
  SetFocusable(focusable, focusable);
  return true;
}

std::vector<CTableColumnInfo*> CReportTableWin::VisibleColumns() const {
  std::vector<CTableColumnInfo*> v;
  if (!Table()) return v;
  for (size_t i = 0; i < Table()->GetColumnCount(); ++i)
    if (Table()->GetColumn(i) && Table()->GetColumn(i)->shown) v.push_back(Table()->GetColumn(i).get());
  return v;
}

int CReportTableWin::ColumnWidth(const CTableColumnInfo& c) const {
  return static_cast<int>(static_cast<unsigned>(std::max(0, c.width)) * static_cast<unsigned>(resX_) / 100u);
}

int CReportTableWin::ColumnTextWidth(const CTableColumnInfo& c) const {
  return static_cast<int>(static_cast<unsigned>(std::max(0, c.width - 6)) * static_cast<unsigned>(resX_) / 100u);
}

int CReportTableWin::ColumnTitleWidth(const CTableColumnInfo& c) const { return ColumnWidth(c); }

namespace {
// Column titles are word-wrapped; a word wider than its column is cut onto
// the next line rather than clipped at both ends.
constexpr unsigned kColumnTitleFlags = plat::DT_WORDBREAK | plat::DT_EDITCONTROL | plat::DT_NOPREFIX | plat::DT_CENTER;
}  // namespace

int CReportTableWin::CellTextWidth(const std::vector<CTableColumnInfo*>& cols, size_t index, size_t row,
                                  size_t* covered) const {
  size_t n = 1;
  const CTableColumnInfo& c = *cols[index];
  auto isEmptyText = [row](const CTableColumnInfo& o) {
    if (row >= TableColumnRowCount(o)) return true;
    return o.GetData() && o.GetData()->GetKind() == CDataSetColumn::kText && o.GetCellText(row).IsEmpty();
  };
  if (Table() && Table()->GetRunOnIntoEmptyCells() && !IsNumeric(c) && row < TableColumnRowCount(c) &&
      !c.GetCellText(row).IsEmpty())
    while (index + n < cols.size() && isEmptyText(*cols[index + n])) ++n;
  if (covered) *covered = n;
  int w = 0;
  for (size_t k = index; k + 1 < index + n; ++k) w += ColumnWidth(*cols[k]);
  return w + ColumnTextWidth(*cols[index + n - 1]);
}

namespace {
bool SameFontSpec(const plat::FontSpec& a, const plat::FontSpec& b) {
  return a.face == b.face && a.height == b.height && a.weight == b.weight && a.italic == b.italic &&
         a.underline == b.underline && a.strikeOut == b.strikeOut && a.escapement == b.escapement &&
         a.charSet == b.charSet;
}
}  // namespace

bool CReportTableWin::SMeasureInputs::operator==(const SMeasureInputs& o) const {
  if (resX != o.resX || resY != o.resY || width != o.width || showTitle != o.showTitle ||
      showColumnTitles != o.showColumnTitles || foldRows != o.foldRows || runOn != o.runOn ||
      fonts.size() != o.fonts.size() || numbers != o.numbers || texts != o.texts)
    return false;
  for (size_t i = 0; i < fonts.size(); ++i)
    if (!SameFontSpec(fonts[i], o.fonts[i])) return false;
  return true;
}

CReportTableWin::SMeasureInputs CReportTableWin::MeasureInputs(int resX, int resY) const {
  SMeasureInputs in;
  in.resX = resX;
  in.resY = resY;
  in.width = Table()->GetRect().Width();
  in.showTitle = Table()->GetShowTitle();
  in.showColumnTitles = Table()->GetShowColumnTitles();
  in.foldRows = Table()->GetFoldRows();
  in.runOn = Table()->GetRunOnIntoEmptyCells();
  for (int style : {kTitleStyle, kColumnTitleStyle, Table()->GetStyle()})
    in.fonts.push_back(ReportStyleFontSpec(style, resY));
  in.texts.push_back(in.showTitle ? Table()->GetTitleText().Std() : std::u16string());
  for (const CTableColumnInfo* c : VisibleColumns()) {
    const size_t rows = TableColumnRowCount(*c);
    const int kind = c->GetData() ? static_cast<int>(c->GetData()->GetKind()) : -1;
    in.numbers.insert(in.numbers.end(), {-1, c->width, c->alignment, kind, static_cast<int>(rows)});
    in.texts.push_back(in.showColumnTitles ? TitleLines(*c) : std::u16string());
    if (!IsNumeric(*c)) {
      for (size_t i = 0; i < rows; ++i) in.texts.push_back(c->GetCellText(i).Std());
    } else {
      for (size_t i = 0; i < rows; ++i)
        if (IsNaNCell(*c, i)) in.numbers.push_back(static_cast<int>(i));
    }
  }
  return in;
}

bool CReportTableWin::InputsUnchanged(const SMeasureInputs& k, int resX, int resY) const {
  // The walk of MeasureInputs, compared as it goes: a table measured again
  // unchanged makes no copy of its texts.
  const CReportTableData& t = *Table();
  if (k.resX != resX || k.resY != resY || k.width != t.GetRect().Width() || k.showTitle != t.GetShowTitle() ||
      k.showColumnTitles != t.GetShowColumnTitles() || k.foldRows != t.GetFoldRows() ||
      k.runOn != t.GetRunOnIntoEmptyCells() || k.fonts.size() != 3)
    return false;
  const int styles[3] = {kTitleStyle, kColumnTitleStyle, t.GetStyle()};
  for (size_t i = 0; i < 3; ++i)
    if (!SameFontSpec(k.fonts[i], ReportStyleFontSpec(styles[i], resY))) return false;
  size_t ti = 0, ni = 0;
  auto text = [&](const std::u16string& v) { return ti < k.texts.size() && k.texts[ti++] == v; };
  auto number = [&](int v) { return ni < k.numbers.size() && k.numbers[ni++] == v; };
  static const std::u16string kNone;
  if (!text(k.showTitle ? t.GetTitleText().Std() : kNone)) return false;
  for (const CTableColumnInfo* c : VisibleColumns()) {
    const size_t rows = TableColumnRowCount(*c);
    const int kind = c->GetData() ? static_cast<int>(c->GetData()->GetKind()) : -1;
    if (!number(-1) || !number(c->width) || !number(c->alignment) || !number(kind) || !number(static_cast<int>(rows)))
      return false;
    if (!text(k.showColumnTitles ? TitleLines(*c) : kNone)) return false;
    if (!IsNumeric(*c)) {
      for (size_t i = 0; i < rows; ++i)
        if (ti >= k.texts.size() || !c->CellTextIs(i, k.texts[ti++])) return false;
    } else {
      for (size_t i = 0; i < rows; ++i)
        if (IsNaNCell(*c, i) && !number(static_cast<int>(i))) return false;
    }
  }
  return ti == k.texts.size() && ni == k.numbers.size();
}

void CReportTableWin::Measure(plat::DrawContext* given) {
  if (!Table() || !GetItem()) return;
  std::unique_ptr<CWindowMeasureDC> own;
  SMeasureInputs inputs;
  if (!given) {
    if (!Exists()) return;
    const int ppiX = GetScreenPpiX() > 0 ? GetScreenPpiX() : 96, ppiY = GetScreenPpiY() > 0 ? GetScreenPpiY() : 96;
    if (memoValid_ && InputsUnchanged(memoKey_, ppiX, ppiY)) {
      const SMeasured& m = memo_;
      resX_ = ppiX;
      resY_ = ppiY;
      titleH_ = m.titleH;
      colTitleH_ = m.colTitleH;
      blocks_ = m.blocks;
      rowsPerBlock_ = m.rowsPerBlock;
      gap_ = m.gap;
      rowH_ = m.rowH;
      rowCountAll_ = m.rowCountAll;
      leftMargin_ = m.leftMargin;
      W_ = m.W;
      rowPos_ = m.rowPos;
      return;
    }
    inputs = MeasureInputs(ppiX, ppiY);
    own = std::make_unique<CWindowMeasureDC>(ppiX, ppiY);
    given = &**own;
  }
  MeasureWith(*given);
  if (own && resX_ == inputs.resX && resY_ == inputs.resY) {
    memoKey_ = std::move(inputs);
    memo_ = SMeasured{titleH_, colTitleH_, blocks_, rowsPerBlock_, gap_, rowH_, rowCountAll_, leftMargin_, W_, rowPos_};
    memoValid_ = true;
  }
}

void CReportTableWin::MeasureWith(plat::DrawContext& given) {
  plat::DrawContext& dc = given;
  resX_ = dc.PixelsPerInchX();
  resY_ = dc.PixelsPerInchY();
  const int width = std::max(0, Table()->GetRect().Width());
  W_ = static_cast<int>(static_cast<float>(width) * static_cast<float>(resX_) / 100.0f);
  const int Wi = static_cast<int>(static_cast<unsigned>(width) * static_cast<unsigned>(resX_) / 100u);

  titleH_ = 0;
  if (Table()->GetShowTitle()) {
    CSelectReportFont font(kTitleStyle, dc);
    plat::Rect m{0, 0, W_, 0};
    dc.DrawText(Table()->GetTitleText().Std(), m,
                plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOCLIP | plat::DT_NOPREFIX);
    titleH_ = m.Height() * 5 / 4;
  }
  const std::vector<CTableColumnInfo*> cols = VisibleColumns();
  colTitleH_ = 0;
  if (Table()->GetShowColumnTitles()) {
    CSelectReportFont font(kColumnTitleStyle, dc);
    int tallest = 0;
    for (CTableColumnInfo* c : cols) {
      plat::Rect m{0, 0, ColumnTitleWidth(*c), 0};
      dc.DrawText(TitleLines(*c), m, plat::DT_CALCRECT | kColumnTitleFlags);
      tallest = std::max(tallest, m.Height());
    }
    colTitleH_ = tallest + resY_ / 8 + 2;
  }

  int C = 0;
  size_t R = 0;
  for (CTableColumnInfo* c : cols) {
    C += ColumnWidth(*c);
    R = std::max(R, TableColumnRowCount(*c));
  }
  const SBlockLayout blocks = LayoutBlocks(Wi, C, static_cast<int>(R), Table()->GetFoldRows());
  blocks_ = blocks.blocks;
  rowsPerBlock_ = blocks.rowsPerBlock;
  gap_ = blocks.gap;
  leftMargin_ = blocks.leftMargin;
  rowCountAll_ = static_cast<int>(R);

  rowPos_.clear();
  rowH_ = 0;
  CSelectReportFont font(Table()->GetStyle(), dc);
  if (blocks_ == 1) {
    rowPos_.assign(R + 1, 0);
    for (size_t k = 0; k < cols.size(); ++k) {
      const CTableColumnInfo& c = *cols[k];
      const size_t n = std::min(TableColumnRowCount(c), R);
      if (IsNumeric(c)) {
        // Every number is one line of the font, whatever its width; an
        // empty number cell adds no height.
        const plat::TextMetrics tm = dc.GetTextMetrics();
        const int line = tm.height + tm.externalLeading;
        for (size_t i = 0; i < n; ++i)
          if (!IsNaNCell(c, i)) rowPos_[i + 1] = std::max(rowPos_[i + 1], line);
        continue;
      }
      for (size_t i = 0; i < n; ++i) {
        const plat::Rect cell{0, 0, CellTextWidth(cols, k, i, nullptr), 0};
        rowPos_[i + 1] = std::max(rowPos_[i + 1], MeasureTableCell(dc, cell, c, i));
      }
    }
    for (size_t i = 0; i < R; ++i) rowPos_[i + 1] += rowPos_[i];
  } else {
    const plat::TextMetrics tm = dc.GetTextMetrics();
    for (CTableColumnInfo* c : cols) {
      int cand = tm.height + tm.externalLeading;
      if (c->GetData() && c->GetData()->GetKind() == CDataSetColumn::kText) {
        const plat::Rect cell{0, 0, ColumnTextWidth(*c), 0};
        for (size_t i = 0; i < TableColumnRowCount(*c); ++i) cand = std::max(cand, MeasureTableCell(dc, cell, *c, i));
      }
      rowH_ = std::max(rowH_, cand);
    }
  }
}

int CReportTableWin::RowsHeight() const {
  if (blocks_ == 1) return rowPos_.empty() ? 0 : rowPos_.back();
  return rowsPerBlock_ * rowH_;
}

void CReportTableWin::FitHeight() {
  if (!Table()) return;
  Measure();
  const int h = titleH_ + colTitleH_ + RowsHeight();
  SetPixelHeight(h + kFrameAllowance, false);
}

void CReportTableWin::DrawColumnTitles(plat::DrawContext& dc, int x, int y, int first, int count, bool erase) {
  if (!Table()) return;
  CSelectReportFont font(kColumnTitleStyle, dc);
  const plat::Color window = plat::GetSysColor(plat::SysColor::Window);
  const std::vector<CTableColumnInfo*> cols = VisibleColumns();
  const int line = resY_ / 16;
  for (int b = 0; b < blocks_; ++b) {
    const size_t firstRow = static_cast<size_t>(std::max(0, first + b * count));
    for (CTableColumnInfo* c : cols) {
      plat::Rect r{x, y, x + ColumnTextWidth(*c), y + colTitleH_};
      if (TableColumnRowCount(*c) > firstRow && dc.RectVisible(r)) {
        dc.SetBkColor(window);
        dc.SetTextColor(plat::Rgb(0, 0, 0));
        if (erase) dc.FillRect(r, window);
        // Centred over the column's text, using half the gap on either side.
        const int half = (ColumnTitleWidth(*c) - ColumnTextWidth(*c)) / 2;
        plat::Rect t{r.left - half, r.top, r.right + half, r.bottom};
        if (erase) dc.FillRect(t, window);
        dc.DrawText(TitleLines(*c), t, kColumnTitleFlags);
        dc.FillRect(plat::Rect{r.left + 1, r.bottom - line - 2, r.right - 1, r.bottom - line - 1}, plat::Rgb(0, 0, 0));
      }
      x += ColumnWidth(*c);
    }
    x += gap_;
  }
}

void CReportTableWin::DrawRows(plat::DrawContext& dc, int x, int y, int first, int count, bool erase) {
  if (!Table()) return;
  CSelectReportFont font(Table()->GetStyle(), dc);
  const plat::Color window = plat::GetSysColor(plat::SysColor::Window);
  if (erase) dc.SetBkColor(window);
  dc.SetBkMode(plat::BkMode::Transparent);
  const std::vector<CTableColumnInfo*> cols = VisibleColumns();
  if (blocks_ == 1) {
    if (count == 0) {
      const int tableH = PageToPixels(Table()->GetRect().Height(), resY_ > 0 ? resY_ : 96);
      const std::u16string msg = CStr(static_cast<unsigned>(IDS_TABLE_WITHOUT_ROWS)).Std();
      plat::Rect m{0, titleH_, W_, tableH};
      dc.DrawText(msg, m, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOCLIP | plat::DT_NOPREFIX);
      const int h = m.Height();
      if (h > tableH - titleH_) return;
      // Across the table's width, halfway down below a title.
      const int top = drawTop_ + (titleH_ > 0 ? (tableH - titleH_) / 2 : 0);
      plat::Rect t{x - leftMargin_, top, x - leftMargin_ + W_, top + h};
      dc.DrawText(msg, t, plat::DT_CENTER | plat::DT_WORDBREAK | plat::DT_NOPREFIX);
      return;
    }
    for (int row = std::max(0, first); row < first + count && row + 1 < static_cast<int>(rowPos_.size()); ++row) {
      const int bottom = y + (rowPos_[row + 1] - rowPos_[row]);
      int left = x;
      size_t runUntil = 0;  // columns before this one are drawn over by a cell that runs on
      for (size_t k = 0; k < cols.size(); ++k) {
        const CTableColumnInfo& c = *cols[k];
        if (k >= runUntil) {
          size_t covered = 1;
          const int w = CellTextWidth(cols, k, static_cast<size_t>(row), &covered);
          runUntil = k + covered;
          plat::Rect r{left, y, left + w, bottom};
          if (erase) dc.FillRect(r, window);
          if (static_cast<size_t>(row) < TableColumnRowCount(c)) DrawTableCell(dc, r, c, static_cast<size_t>(row));
        }
        left += ColumnWidth(c);
      }
      y = bottom;
    }
    return;
  }
  for (int n = 0; n < count; ++n) {
    int left = x;
    for (int b = 0; b < blocks_; ++b) {
      const int row = first + n + b * count;
      for (CTableColumnInfo* c : cols) {
        plat::Rect r{left, y, left + ColumnTextWidth(*c), y + rowH_};
        if (erase) dc.FillRect(r, window);
        if (row >= 0 && static_cast<size_t>(row) < TableColumnRowCount(*c))
          DrawTableCell(dc, r, *c, static_cast<size_t>(row));
        left += ColumnWidth(*c);
      }
      left += gap_;
    }
    y += rowH_;
  }
}

void CReportTableWin::DrawTable(plat::DrawContext& dc) {
  if (!Table()) return;
  drawTop_ = 0;
  const int v = visY_;
  bool drewTitle = false;
  if (Table()->GetShowTitle() && v < titleH_) {
    CSelectReportFont font(kTitleStyle, dc);
    dc.SetBkMode(plat::BkMode::Transparent);
    dc.SetTextAlign(plat::TA_LEFT);
    plat::Rect m{0, 0, W_, 0};
    const std::u16string title = Table()->GetTitleText().Std();
    dc.DrawText(title, m, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOCLIP | plat::DT_NOPREFIX);
    plat::Rect t{0, 0, W_, m.bottom};
    dc.DrawText(title, t, plat::DT_WORDBREAK | plat::DT_NOPREFIX | plat::DT_CENTER);
    titleH_ = m.Height() * 5 / 4;
    drewTitle = true;
  }
  const bool columnTitles = Table()->GetShowColumnTitles();
  const int ct = std::max(titleH_, v);
  const int y0 = columnTitles ? ct + colTitleH_ : (drewTitle ? titleH_ : v);
  int first = 0, count = 0;
  if (visY_ == 0 && visH_ == 0) {
    // Nothing told yet: everything (one block's rows when there are several).
    count = blocks_ == 1 ? rowCountAll_ : rowsPerBlock_;
  } else if (blocks_ == 1) {
    const int e = y0 - titleH_ - colTitleH_;
    const int R = rowCountAll_;
    while (first < R && rowPos_[static_cast<size_t>(first)] < e) ++first;
    const int room = v + visH_ - y0;
    int n = 0;
    while (first + n < R && rowPos_[static_cast<size_t>(first + n + 1)] - rowPos_[static_cast<size_t>(first)] <= room) ++n;
    // Whole rows only; the one cut at the bottom waits for the next scroll.
    count = std::min(std::max(n, 1), R - first);
    if (count < 0) count = 0;
  } else if (rowH_ > 0) {
    count = std::max(0, (visH_ + v - y0) / rowH_);
    first = std::max(0, (y0 - titleH_ - colTitleH_) * blocks_ / rowH_);
  }
  if (columnTitles) DrawColumnTitles(dc, leftMargin_, ct, first, count, true);
  DrawRows(dc, leftMargin_, y0, first, count, true);
}

void CReportTableWin::OnPaint(plat::DrawContext& dc, const plat::Rect&) {
  plat::Size s = GetClientSize();
  dc.FillRect(plat::Rect{0, 0, s.cx, s.cy}, plat::GetSysColor(plat::SysColor::Window));
  // The measured state may be the printer's from the last print.
  if (resY_ != GetScreenPpiY() || resX_ != GetScreenPpiX()) Measure();
  DrawTable(dc);
  DrawFrames(dc);
}

void CReportTableWin::OnSize(int cx, int cy) {
  if (cx == clientW_ && cy == clientH_) return;
  clientW_ = cx;
  clientH_ = cy;
  // A visible part told while the window was smaller (or hidden, before its
  // size reached it) was cut to that size: widen it again to what was asked.
  visH_ = std::min(askedVisH_, cy);
  Measure();
  InvalidateWindow(false);
}

void CReportTableWin::SetVisiblePart(int offsetY, int height, int offsetX, int width) {
  askedVisH_ = height;
  height = std::min(height, GetClientSize().cy);
  if (offsetY != visY_ || height != visH_) {
    visY_ = offsetY;
    visH_ = height;
    InvalidateWindow(false);
  }
  visX_ = offsetX;
  visW_ = width;
}

int CReportTableWin::PrintSlices(plat::DrawContext& dc, const plat::Rect& full, const plat::Rect& body) {
  slices_.clear();
  if (!Table() || !GetItem()) return 0;
  const plat::Rect D = GetPrintRect(dc);
  Measure(&dc);
  std::vector<int> rows;
  if (blocks_ == 1) {
    for (size_t i = 0; i + 1 < rowPos_.size(); ++i) rows.push_back(rowPos_[i + 1] - rowPos_[i]);
  } else {
    rows.assign(static_cast<size_t>(std::max(0, rowsPerBlock_)), rowH_);
  }
  int gap = 0;
  const SPrintSlice* anchor = AnchorSlice(printY_, &gap);
  SPrintSlice a;
  if (anchor) a = *anchor;
  slices_ = SliceTable(D, full, body, rows, titleH_ + colTitleH_, anchor ? &a : nullptr, gap);
  return slices_.empty() ? 0 : slices_.back().page;
}

plat::Rect CReportTableWin::PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect&) {
  const SPrintSlice* s = FindSlice(pageIndex);
  if (!s || !Table()) return plat::Rect{};
  const int depth = dc.Save();
  // A row taller than the page is cut at the slice's end, not drawn past it.
  dc.IntersectClipRect(plat::Rect{s->rect.left, s->rect.top, s->rect.right + 1, s->rect.bottom + 1});
  int y = s->rect.top;
  drawTop_ = y;
  if (Table()->GetShowTitle()) {
    CSelectReportFont font(kTitleStyle, dc);
    dc.SetBkMode(plat::BkMode::Transparent);
    dc.SetTextAlign(plat::TA_LEFT);
    const std::u16string title = Table()->GetTitleText().Std();
    plat::Rect m{s->rect.left, y, s->rect.right, y};
    dc.DrawText(title, m, plat::DT_CALCRECT | plat::DT_WORDBREAK | plat::DT_NOCLIP | plat::DT_NOPREFIX);
    plat::Rect t{s->rect.left, y, s->rect.right, m.bottom};
    dc.DrawText(title, t, plat::DT_WORDBREAK | plat::DT_NOPREFIX | plat::DT_CENTER);
    y += titleH_;
  }
  const int first = s->firstRow * blocks_, count = s->endRow - s->firstRow;
  if (Table()->GetShowColumnTitles()) {
    DrawColumnTitles(dc, leftMargin_ + s->rect.left, y, first, count, false);
    y += colTitleH_;
  }
  DrawRows(dc, leftMargin_ + s->rect.left, y, first, count, false);
  dc.Restore(depth);
  return s->rect;
}

void CReportTableWin::WriteCellsText(std::u16string& out) {
  if (!Table() || Table()->GetColumnCount() == 0) return;
  plat::WaitCursor wait;
  const size_t rows = TableColumnRowCount(*Table()->GetColumn(0));
  for (size_t r = 0; r < rows; ++r) {
    for (size_t c = 0; c < Table()->GetColumnCount(); ++c) {
      if (c) out += u'\t';
      const CTableColumnInfo& col = *Table()->GetColumn(c);
      if (r < TableColumnRowCount(col)) out += col.GetCellText(r).Std();
    }
    out += u'\n';
  }
}

CStr CReportTableWin::GetCellText(size_t row, size_t column) const {
  if (!Table() || column >= Table()->GetColumnCount()) return CStr();
  const CTableColumnInfo& c = *Table()->GetColumn(column);
  if (!c.GetData() || c.GetData()->GetKind() != CDataSetColumn::kText || row >= TableColumnRowCount(c)) return CStr();
  return c.GetCellText(row);
}

void CReportTableWin::SetCellText(size_t row, size_t column, const CStr& text) {
  if (!Table() || column >= Table()->GetColumnCount()) return;
  CTableColumnInfo& c = *Table()->GetColumn(column);
  if (!c.GetData() || c.GetData()->GetKind() != CDataSetColumn::kText) return;
  c.SetCellText(row, text);
  InvalidateWindow(false);
}

void CReportTableWin::CopyToClipboard() {
  if (!Table()) return;
  plat::SetClipboardText(ReportTableText(*Table()));
}

void CReportTableWin::ShowContextMenu(int x, int y) {
  if (!Table() || !Table()->IsFocusable()) return;
  plat::Menu menu;
  if (!menu.LoadMenu(IDR_REPORT_TABLE_MENU) || menu.GetPopupCount() < 1) return;
  const int id = TrackPopupMenu(menu.GetItems({0}), plat::Point{x, y});
  // Every entry of the menu copies the table.
  if (id == 0) return;
  CopyToClipboard();
  TakeFocus();
}

void CReportTableWin::OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button == plat::MouseButton::Right) ShowContextMenu(p.x, p.y);
}

bool CReportTableWin::OnKey(int vk, unsigned keys) {
  if (vk == plat::VK_F9 && (keys & plat::MK_SHIFT)) {
    ShowContextMenu(0, 0);
    return true;
  }
  return CReportDataItemViewBase::OnKey(vk, keys);
}
