// CReportTableWin: the window of a table item of a report page. It measures
// the table at the resolution of a drawing context (the screen, or the
// printer while printing), sets the item's height from the content, draws the
// title, the column-title row and the cells (numbers of centred columns
// aligned on their decimal point), spreads a long narrow table over
// side-by-side blocks when the item asks for it, cuts the rows over printed
// pages with title and column titles repeated on every page, writes its
// cells as text for the page stream, and copies the table to the clipboard
// from its context menu (interactive tables only).
#pragma once
#include <vector>

#include "core/Str.h"
#include "core/UnitSelectionChangeNotify.h"
#include "reports/output/ReportDataItemView.h"

class CReportTableData;
class CTableColumnInfo;

enum : unsigned { IDS_TABLE_WITHOUT_ROWS = 1929 };
enum : int { IDR_REPORT_TABLE_MENU = 201 };

class CReportTableWin : public CReportDataItemViewBase, public CUnitSelectionChangeNotify {
 public:
  CReportTableWin() = default;
  ~CReportTableWin() override;

  void OnItemUpdate(int code) override;
  void AttachItem(CReportDataItemBase* item) override;
  void Refresh() override { InvalidateWindow(false); }
  bool CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) override;
  void FitHeight() override;
  void SetVisiblePart(int offsetY, int height, int offsetX, int width) override;
  int PrintSlices(plat::DrawContext& dc, const plat::Rect& full, const plat::Rect& body) override;
  plat::Rect PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect& body) override;
  void WriteCellsText(std::u16string& out) override;
  bool CanTakeFocus() const override;
  void OnUnitSelectionChange() override;

  CReportTableData* GetTable() const { return Table(); }
  // Measures at dc's resolution; without one, at the screen's (nothing when
  // the window does not exist).
  void Measure(plat::DrawContext* dc = nullptr);
  void DrawTable(plat::DrawContext& dc);
  void DrawColumnTitles(plat::DrawContext& dc, int x, int y, int first, int count, bool erase);
  void DrawRows(plat::DrawContext& dc, int x, int y, int first, int count, bool erase);
  // Text columns only; other kinds answer "" and ignore the write.
  CStr GetCellText(size_t row, size_t column) const;
  void SetCellText(size_t row, size_t column, const CStr& text);
  void CopyToClipboard();
  void ShowContextMenu(int x, int y);

  // The measured state (pixels of the last measuring context).
  int GetTitleHeight() const { return titleH_; }
  int GetColumnTitleHeight() const { return colTitleH_; }
  int GetBlockCount() const { return blocks_; }
  int GetRowsPerBlock() const { return rowsPerBlock_; }
  int GetBlockGap() const { return gap_; }
  int GetRowHeight() const { return rowH_; }
  int GetLeftMargin() const { return leftMargin_; }
  int GetRowCount() const { return rowCountAll_; }
  const std::vector<int>& GetRowPositions() const { return rowPos_; }
  int GetMeasuredResolutionY() const { return resY_; }

 protected:
  void OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) override;
  void OnSize(int cx, int cy) override;
  void OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) override;
  bool OnKey(int virtualKey, unsigned keys) override;

 private:
  std::vector<CTableColumnInfo*> VisibleColumns() const;
  int ColumnWidth(const CTableColumnInfo& c) const;
  int ColumnTextWidth(const CTableColumnInfo& c) const;
  // The width a column's title is set in: its text width and half the gap
  // to each neighbour.
  int ColumnTitleWidth(const CTableColumnInfo& c) const;
  // The text width of cell (column index, row) and the number of columns it
  // covers: more than one where the table lets a text run on over the empty
  // cells to its right.
  int CellTextWidth(const std::vector<CTableColumnInfo*>& cols, size_t index, size_t row, size_t* covered) const;
  int RowsHeight() const;

  // What a measure at the screen's resolution read, and what it found: the
  // layout measures a table several times while its page is built, mostly
  // over the same content. Everything the measure depends on is in the key
  // (the texts as shown, in their units), so any change measures again.
  struct SMeasureInputs {
    int resX = 0, resY = 0, width = 0;
    bool showTitle = false, showColumnTitles = false, foldRows = false, runOn = false;
    std::vector<plat::FontSpec> fonts;
    std::vector<std::u16string> texts;  // title, column titles, text cells
    std::vector<int> numbers;           // per column: width, alignment, kind, rows; cells that have no height
    bool operator==(const SMeasureInputs&) const;
  };
  struct SMeasured {
    int titleH, colTitleH, blocks, rowsPerBlock, gap, rowH, rowCountAll, leftMargin, W;
    std::vector<int> rowPos;
  };
  SMeasureInputs MeasureInputs(int resX, int resY) const;
  // MeasureInputs(resX, resY) == k, without gathering them.
  bool InputsUnchanged(const SMeasureInputs& k, int resX, int resY) const;
  void MeasureWith(plat::DrawContext& dc);
  bool memoValid_ = false;
  SMeasureInputs memoKey_;
  SMeasured memo_{};

  // The shown table while the view still observes it (an item that went
  // away leaves the view without one).
  CReportTableData* Table() const { return GetItem() ? tableItem_ : nullptr; }
  CReportTableData* tableItem_ = nullptr;
  int visY_ = 0, visH_ = 0, visX_ = 0, visW_ = 0;
  int askedVisH_ = 0;
  int clientW_ = 0, clientH_ = 0;
  int titleH_ = 0;
  int colTitleH_ = 0;
  int blocks_ = 1;
  int rowsPerBlock_ = 0;
  int gap_ = 0;
  int rowH_ = 0;
  std::vector<int> rowPos_;
  int rowCountAll_ = 0;  // the longest shown column
  int resX_ = 0, resY_ = 0;
  int leftMargin_ = 0;
  int W_ = 0;
  int drawTop_ = 0;  // the table's top in the context drawn into (0 on screen)
};

// The window as a table window, or null.
CReportTableWin* AsReportTableWin(CReportDataItemViewBase* view);

// Cell helpers, at the font selected into dc.
int MeasureTableCell(plat::DrawContext& dc, const plat::Rect& r, const CTableColumnInfo& column, size_t row);
void DrawTableCell(plat::DrawContext& dc, const plat::Rect& r, const CTableColumnInfo& column, size_t row);
// Breaks a text too wide for width pixels at its blanks and cuts words that
// are wider still into pieces, so that word wrapping can lay it out.
std::u16string WrapCellText(const std::u16string& text, plat::DrawContext& dc, int width);
size_t TableColumnRowCount(const CTableColumnInfo& column);
