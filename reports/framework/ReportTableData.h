// Table items of a report page: a title and an ordered list of column
// descriptors, each joining a shared data column with its title, width,
// alignment, number format and an optional mirror link (while the linked
// selection has the stored choice, numbers show as total - value).
#pragma once
#include <memory>
#include <vector>

#include "core/FmtNum.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportModel.h"

// The mirror rule shared by table columns and graph axes.
struct SMirrorLink {
  CUnitSelection::Ptr selection;
  int choice = 0;
  double total = 0;
  bool Applies() const { return selection && selection->GetCurrent() == choice; }
  double Apply(double v) const { return Applies() ? total - v : v; }
};

class CTableColumnInfo {
 public:
  using Ptr = std::shared_ptr<CTableColumnInfo>;
  CTableColumnInfo(const CFormattedText& title, CDataSetColumn::Ptr data);

  // index must be below the data's cell count.
  CStr GetCellText(size_t index) const;
  // GetCellText(index) == shown, without making the text where it is stored
  // as shown (a text cell without a code or placeholder).
  bool CellTextIs(size_t index, const std::u16string& shown) const;
  double GetCellValue(size_t index) const;
  CStr GetTitleText(bool withUnit) const;
  void SetFixedFormat(int decimals);
  void SetScientificFormat(int decimals);
  void SetAutoFormat(int decimals, double lower, double upper, int sciDecimals);
  void SetFormat(const CFmtNum& fmt) { format_ = fmt; }
  // The number format chosen for the column's values (a report column
  // shows its variable's format fitted to the unit and the values).
  void ApplyFormat(const CFmtNum& fmt) { format_ = fmt; }
  const CFmtNum& GetFormat() const { return format_; }
  void SetMirrorLink(CUnitSelection::Ptr selection, int choice, double total) { mirror_ = {std::move(selection), choice, total}; }
  // The column shown through a unit selection: while its choice is code,
  // the column reads factor minus the value.
  void SetUnitSelection(CUnitSelection::Ptr selection, int code, double factor) { SetMirrorLink(std::move(selection), code, factor); }
  const SMirrorLink& GetMirrorLink() const { return mirror_; }
  void SetCellText(size_t index, const CStr& text);
  void SetUnitsContext(CUnitsContext::Ptr ctx) { context_ = std::move(ctx); }
  const CUnitsContext::Ptr& GetUnitsContext() const { return context_; }
  const CDataSetColumn::Ptr& GetData() const { return data_; }
  const CFormattedText& GetTitle() const { return title_; }
  void SetTitle(const CFormattedText& t) { title_ = t; }

  int alignment = 0;  // 0 left, 1 centred, 2 right
  bool shown = true;
  bool flag2 = true;
  int width = 100;

 private:
  CFormattedText title_;
  CFmtNum format_;
  SMirrorLink mirror_;
  CUnitsContext::Ptr context_;
  CDataSetColumn::Ptr data_;
};

class CReportTableData : public CReportDataItemBase {
 public:
  CReportTableData();

  void SetTitle(const CFormattedText& title) { title_ = title; }
  const CFormattedText& GetTitle() const { return title_; }
  CStr GetTitleText() const;
  CTableColumnInfo::Ptr AddColumn(const CStr& title, CDataSetColumn::Ptr data);
  CTableColumnInfo::Ptr InsertColumn(const CFormattedText& title, CDataSetColumn::Ptr data);
  // index must be below the column count.
  const CTableColumnInfo::Ptr& GetColumn(size_t index) const { return columns_[index]; }
  size_t GetColumnCount() const { return columns_.size(); }
  void ClearColumnData();
  void SetWidth(int width);
  int GetWidth() const { return width_; }
  void SetShowColumnTitles(bool on);
  void SetShowTitle(bool on);
  void SetFoldRows(bool on);
  bool GetShowColumnTitles() const { return showColumnTitles_; }
  bool GetShowTitle() const { return showTitle_; }
  bool GetFoldRows() const { return foldRows_; }
  // A text cell runs on over the empty cells to its right (its alignment then
  // taken over that wider room): a page header's top line keeps each field
  // on one line, whatever the page count makes of "Page 10 of 128".
  void SetRunOnIntoEmptyCells(bool on) { runOn_ = on; }
  bool GetRunOnIntoEmptyCells() const { return runOn_; }
  void SetStyle(int style) { style_ = style; }
  int GetStyle() const { return style_; }
  void SetUnitsContext(const CUnitsContext::Ptr& ctx);
  const CUnitsContext::Ptr& GetUnitsContext() const { return context_; }
  bool IsOptionTable() const;
  // The number a page that counts its tables gave this one (0: none), by
  // which the table is found on its page.
  void SetTableNumber(uint32_t number) { tableNumber_ = number; }
  uint32_t GetTableNumber() const { return tableNumber_; }

 private:
  uint32_t tableNumber_ = 0;
  bool showColumnTitles_ = true;
  bool showTitle_ = true;
  bool foldRows_ = false;
  bool runOn_ = false;
  int style_ = 4;
  CFormattedText title_;
  int width_ = 700;
  std::vector<CTableColumnInfo::Ptr> columns_;
  CUnitsContext::Ptr context_;
};

class CReportTextData : public CReportDataItemBase {
 public:
  CReportTextData() = default;

  void SetText(const CFormattedText& text);
  const CFormattedText& GetFormattedText() const { return text_; }
  CStr GetText() const;
  void Center();
  void LeftAlign();
  void RightAlign();
  int GetAlignment() const { return alignment_; }
  void SetLayoutFlag1(bool on);
  void SetLayoutFlag2(bool on);
  bool GetLayoutFlag1() const { return layout1_; }
  bool GetLayoutFlag2() const { return layout2_; }
  void SetUnitsContext(const CUnitsContext::Ptr& ctx);
  const CUnitsContext::Ptr& GetUnitsContext() const { return context_; }
  void SetStyle(int style) { style_ = style; }
  int GetStyle() const { return style_; }
  void SetHeightForLines(uint16_t n);

 private:
  int alignment_ = 0;
  bool layout1_ = false, layout2_ = false, layout3_ = false;
  CFormattedText text_;
  CUnitsContext::Ptr context_;
  int style_ = 1;
};

// Line height for n lines of a style of font size s (page units).
int ReportTextHeightForLines(unsigned fontSize, unsigned lines);

// The title of a table column whose number format carries the unit, from a
// title text that names the unit through "%s" in brackets: the text without
// that bracket (and the blanks before it), since the column adds the unit in
// force itself (CTableColumnInfo::GetTitleText).
CStr UnitColumnTitle(const CStr& titleFormat);
