// Builders of the two table shapes every report page uses: parameter/value
// tables (CReportOptionsTable, one row per call) and N-column tables
// (CReportStdTable, filled column by column). A builder can chain its table
// below the item built before it.
#pragma once
#include <memory>
#include <vector>

#include "core/FmtNum.h"
#include "reports/framework/ReportTableData.h"

// The dimensionless fixed-notation format with d decimals (process-wide,
// created on demand up to any d a caller asks for; a damaged count above 340
// gets the format of 340).
const CFmtNum& GetPlainNumberFormat(int decimals);

class CReportOptionsTable {
 public:
  using Ptr = std::shared_ptr<CReportOptionsTable>;
  enum : unsigned { IDS_LABELS_OFF = 10347, IDS_YES = 10348, IDS_NO = 10349 };

  // With a page the table is the page's; without one the caller takes the
  // item over through TakeItem (or GetItem, and adds it to a page itself).
  CReportOptionsTable(CReportPageData* page, const CFormattedText& title, int left, int right);
  ~CReportOptionsTable();
  static Ptr CreateWithLabels(bool showLabels, CReportPageData* page, const CFormattedText& title, int left, int right);

  void AddRow(const CFormattedText& label, const CFormattedText& value);
  void AddTextRow(const CStr& label, const CStr& value);
  void AddIdRow(unsigned labelId, const CStr& value);
  void AddIdIdRow(unsigned labelId, unsigned valueId);
  void AddBoolRow(unsigned labelId, bool value);
  void AddBoolTextRow(const CStr& label, bool value);
  void AddBoolFormattedRow(const CFormattedText& label, bool value);
  void AddIntRow(unsigned labelId, int n, const char16_t* suffix);
  void AddNumberRow(unsigned labelId, int decimals, double value, const char16_t* suffix);
  void AddNumberTextRow(const CStr& label, int decimals, double value, const char16_t* suffix);
  void AddNumberWithErrorRow(unsigned labelId, int decimals, double value, double error, const char16_t* suffix);
  void AddValueWithErrorRow(const CStr& label, const TFormattedNumeric<double>& value,
                            const TFormattedNumeric<double>& error, const char16_t* suffix);
  // The label of a string id, as it stands even while labels are off.
  void AddValueWithErrorRowById(unsigned labelId, const TFormattedNumeric<double>& value,
                                const TFormattedNumeric<double>& error, const char16_t* suffix);
  // "low to high unit" (or the suffix in place of the unit), rendered in the
  // display unit in force when the table is drawn.
  void AddFormattedRangeRow(const CStr& label, const TFormattedNumeric<double>& low,
                            const TFormattedNumeric<double>& high, const char16_t* suffix);
  void AddTwoLineRow(const CStr& label, const CStr& first, const CStr& second);
  void AddBlankRow();
  void Clear();
  CReportTableData* GetItem(CReportDataItemBase* anchor = nullptr);
  // The item of a table built without a page (null otherwise).
  std::unique_ptr<CReportTableData> TakeItem() { return std::move(owned_); }
  void SetTitle(const CStr& title);
  void ShowTitle();
  void HideTitle();
  void SetFocusable(bool on);
  void SetUnitsContext(const CUnitsContext::Ptr& ctx);
  bool AreLabelsOff() const { return labelsOff_; }
  // Layout flags, taken when the first row is added: a label column of one
  // sixteenth of the width (for rows without labels) and centred values.
  void SetCompactLabels(bool on) { split_ = on ? 1.0 / 16 : 0.5; }
  // The share of the width the label column takes (0.5 unless set), also
  // taken when the first row is added.
  void SetLabelShare(double share) { split_ = share; }
  void SetCentredValues(bool on) { centred_ = on; }

 private:
  void SetLabelsOff(bool off) { labelsOff_ = off; }
  std::unique_ptr<CReportTableData> owned_;
  CReportTableData* item_ = nullptr;
  CDataSetColumn::Ptr labels_ = CDataSetColumn::Create();
  CDataSetColumn::Ptr values_ = CDataSetColumn::Create();
  int width_ = 0;
  double split_ = 0.5;
  bool centred_ = false;
  bool attached_ = false;
  bool labelsOff_ = false;
};

// A label/value row whose value cell is "{%0-v%} " + suffix, or "{%0%}".
void AddReportValueRow(CReportOptionsTable& table, const CStr& label, const TFormattedNumeric<double>& value,
                       const char16_t* suffix);
// The same with the text of a string id as the label.
void AddReportValueRowById(CReportOptionsTable& table, unsigned labelId, const TFormattedNumeric<double>& value,
                           const char16_t* suffix);

class CReportStdTable {
 public:
  using Ptr = std::shared_ptr<CReportStdTable>;
  CReportStdTable(CReportPageData* page, const CFormattedText& title, uint16_t columns, int left, int right);
  ~CReportStdTable();
  static Ptr CreateTitled(bool useTitle, CReportPageData* page, const CFormattedText& title, uint16_t columns,
                          int left, int right);

  CReportTableData* GetItem(CReportDataItemBase* anchor = nullptr);
  std::unique_ptr<CReportTableData> TakeItem() { return std::move(owned_); }
  uint16_t GetColumnCount() const { return n_; }
  // The operations below that take an index require it below the count;
  // the Add and Clear operations ignore any other index.
  const CTableColumnInfo::Ptr& GetColumn(uint16_t i) const;
  void SetColumnTitle(uint16_t i, const CFormattedText& title);
  void SetColumnWidth(uint16_t i, int width);
  void SetColumnFormat(uint16_t i, const CFmtNum& fmt);
  void LeftAlignColumn(uint16_t i);
  void CenterColumn(uint16_t i);
  void RightAlignColumn(uint16_t i);
  void AddColumnText(uint16_t i, const CStr& text);
  void AddColumnFormattedText(uint16_t i, const CFormattedText& text);
  void AddColumnNumber(uint16_t i, double v);
  void AddColumnNumbers(uint16_t i, const std::vector<double>& v);
  void AddBlankRow();
  void ClearColumn(uint16_t i);
  void ClearColumns();
  void ClearTableData();
  void SetFocusable(bool on);
  void SetFoldRows(bool on);
  void SetUnitsContext(const CUnitsContext::Ptr& ctx);

 private:
  void CreateColumns();
  CReportPageData* page_ = nullptr;
  std::unique_ptr<CReportTableData> owned_;
  CReportTableData* item_ = nullptr;
  uint16_t n_ = 0;
  std::vector<CDataSetColumn::Ptr> columns_;
};
