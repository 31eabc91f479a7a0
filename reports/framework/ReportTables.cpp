#include "reports/framework/ReportTables.h"

#include <deque>
#include <limits>
#include <mutex>

#include "core/FormatText.h"

namespace {

// Plain formats are made on demand up to any number of decimals a caller
// asks for; the bound only keeps a damaged stored count from making millions
// of them. 340 decimals still show the digits of the smallest normal double.
constexpr int kMaxPlainDecimals = 340;

CReportTableData* NewTableItem(CReportPageData* page, std::unique_ptr<CReportTableData>& owned) {
  if (page) return page->AddTable();
  owned = std::make_unique<CReportTableData>();
  return owned.get();
}

void SetUpTableItem(CReportTableData* item, const CFormattedText& title, int left, int right) {
  item->SetRect(CRect4{left, 0, right, 50}, true);
  item->ClearAnchor();
  item->SetTitle(title);
}

}  // namespace

const CFmtNum& GetPlainNumberFormat(int decimals) {
  static std::mutex mutex;
  static std::deque<CFmtNum> formats;  // a deque keeps its elements in place
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxPlainDecimals) decimals = kMaxPlainDecimals;
  std::lock_guard<std::mutex> lock(mutex);
  while (static_cast<int>(formats.size()) <= decimals) {
    SNumFormatSpec spec;
    spec.decimals = static_cast<int>(formats.size());
    formats.emplace_back(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max(), 0.0, spec, spec,
                         NoUnits());
  }
  return formats[static_cast<size_t>(decimals)];
}

CReportOptionsTable::CReportOptionsTable(CReportPageData* page, const CFormattedText& title, int left, int right) {
  item_ = NewTableItem(page, owned_);
  item_->SetRect(CRect4{left, 0, right, 50}, true);
  item_->ClearAnchor();
  item_->SetShowColumnTitles(false);
  item_->SetTitle(title);
  width_ = right - left;
}

CReportOptionsTable::~CReportOptionsTable() = default;

CReportOptionsTable::Ptr CReportOptionsTable::CreateWithLabels(bool showLabels, CReportPageData* page,
                                                               const CFormattedText& title, int left, int right) {
  auto t = std::make_shared<CReportOptionsTable>(page, title, left, right);
  t->SetLabelsOff(!showLabels);
  t->item_->SetShowTitle(showLabels);
  return t;
}

void CReportOptionsTable::AddRow(const CFormattedText& label, const CFormattedText& value) {
  if (!attached_) {
    attached_ = true;
    const int labelWidth = static_cast<int>(width_ * split_);
    auto l = item_->InsertColumn(CFormattedText(), labels_);
    l->alignment = 2;
    l->width = labelWidth;
    auto v = item_->InsertColumn(CFormattedText(), values_);
    v->alignment = centred_ ? 1 : 0;
    v->width = width_ - labelWidth;
  }
  if (labelsOff_) labels_->AddText(CStr(static_cast<unsigned>(IDS_LABELS_OFF)));
  else labels_->AddText(label);
  values_->AddText(value);
}

void CReportOptionsTable::AddTextRow(const CStr& label, const CStr& value) {
  AddRow(CFormattedText(label), CFormattedText(value));
}

void CReportOptionsTable::AddIdRow(unsigned labelId, const CStr& value) { AddTextRow(CStr(labelId), value); }

void CReportOptionsTable::AddIdIdRow(unsigned labelId, unsigned valueId) { AddTextRow(CStr(labelId), CStr(valueId)); }

void CReportOptionsTable::AddBoolRow(unsigned labelId, bool value) { AddBoolTextRow(CStr(labelId), value); }

void CReportOptionsTable::AddBoolTextRow(const CStr& label, bool value) {
  AddBoolFormattedRow(CFormattedText(label), value);
}

void CReportOptionsTable::AddBoolFormattedRow(const CFormattedText& label, bool value) {
  AddRow(label, CFormattedText(CStr(static_cast<unsigned>(value ? IDS_YES : IDS_NO))));
}

void CReportOptionsTable::AddIntRow(unsigned labelId, int n, const char16_t* suffix) {
  // The count travels as a number so that exports can write it as one.
  CFormattedText v(suffix ? CStr(u"{%0-v%} ") + CStr(suffix) : CStr(u"{%0-v%}"));
  v.AddValue(&GetPlainNumberFormat(0), n);
  AddRow(CFormattedText(CStr(labelId)), v);
}

void CReportOptionsTable::AddNumberRow(unsigned labelId, int decimals, double value, const char16_t* suffix) {
  AddNumberTextRow(CStr(labelId), decimals, value, suffix);
}

void CReportOptionsTable::AddNumberTextRow(const CStr& label, int decimals, double value, const char16_t* suffix) {
  AddReportValueRow(*this, label, TFormattedNumeric<double>(&GetPlainNumberFormat(decimals), value), suffix);
}

void CReportOptionsTable::AddNumberWithErrorRow(unsigned labelId, int decimals, double value, double error,
                                                const char16_t* suffix) {
  const CFmtNum* f = &GetPlainNumberFormat(decimals);
  AddValueWithErrorRow(CStr(labelId), TFormattedNumeric<double>(f, value), TFormattedNumeric<double>(f, error), suffix);
}

void CReportOptionsTable::AddValueWithErrorRow(const CStr& label, const TFormattedNumeric<double>& value,
                                               const TFormattedNumeric<double>& error, const char16_t* suffix) {
  CFormattedText cell(suffix ? CStr(u"{%0-v%} \u00B1 {%1-v%} ") + CStr(suffix)
                             : CStr(u"{%0-v%} ± {%1-v%} {%0-u%}"));
  cell.AddValue(value);
  cell.AddValue(error);
  AddRow(CFormattedText(label), cell);
}

void CReportOptionsTable::AddValueWithErrorRowById(unsigned labelId, const TFormattedNumeric<double>& value,
                                                   const TFormattedNumeric<double>& error, const char16_t* suffix) {
  AddValueWithErrorRow(CStr(labelId), value, error, suffix);
}

void CReportOptionsTable::AddFormattedRangeRow(const CStr& label, const TFormattedNumeric<double>& low,
                                               const TFormattedNumeric<double>& high, const char16_t* suffix) {
  CFormattedText cell(suffix ? CStr(u"{%0-v%} to {%1-v%} ") + CStr(suffix)
                             : CStr(u"{%0-v%} to {%1-v%} {%0-u%}"));
  cell.AddValue(low);
  cell.AddValue(high);
  AddRow(CFormattedText(label), cell);
}

void AddReportValueRow(CReportOptionsTable& table, const CStr& label, const TFormattedNumeric<double>& value,
                       const char16_t* suffix) {
  CFormattedText cell(suffix ? CStr(u"{%0-v%} ") + CStr(suffix) : CStr(u"{%0%}"));
  cell.AddValue(value);
  table.AddRow(CFormattedText(label), cell);
}

void AddReportValueRowById(CReportOptionsTable& table, unsigned labelId, const TFormattedNumeric<double>& value,
                           const char16_t* suffix) {
  AddReportValueRow(table, CStr(labelId), value, suffix);
}

void CReportOptionsTable::AddTwoLineRow(const CStr& label, const CStr& first, const CStr& second) {
  AddTextRow(label, first);
  AddTextRow(CStr(u" "), second);
  AddBlankRow();
}

void CReportOptionsTable::AddBlankRow() { AddTextRow(CStr(u"  "), CStr(u"  ")); }

void CReportOptionsTable::Clear() {
  labels_->Clear();
  values_->Clear();
}

CReportTableData* CReportOptionsTable::GetItem(CReportDataItemBase* anchor) {
  if (anchor) item_->PlaceAfter(anchor, 12);
  return item_;
}

void CReportOptionsTable::SetTitle(const CStr& title) { item_->SetTitle(CFormattedText(title)); }
void CReportOptionsTable::ShowTitle() { item_->SetShowTitle(true); }
void CReportOptionsTable::HideTitle() { item_->SetShowTitle(false); }
void CReportOptionsTable::SetFocusable(bool on) { item_->SetFocusable(on); }
void CReportOptionsTable::SetUnitsContext(const CUnitsContext::Ptr& ctx) { item_->SetUnitsContext(ctx); }

CReportStdTable::CReportStdTable(CReportPageData* page, const CFormattedText& title, uint16_t columns, int left,
                                 int right)
    : page_(page), n_(columns) {
  item_ = NewTableItem(page, owned_);
  SetUpTableItem(item_, title, left, right);
  item_->SetShowColumnTitles(true);
  for (uint16_t i = 0; i < n_; ++i) columns_.push_back(CDataSetColumn::Create());
  item_->SetWidth(right - left);
  CreateColumns();
}

CReportStdTable::~CReportStdTable() = default;

CReportStdTable::Ptr CReportStdTable::CreateTitled(bool useTitle, CReportPageData* page, const CFormattedText& title,
                                                   uint16_t columns, int left, int right) {
  auto t = std::make_shared<CReportStdTable>(page, useTitle ? title : CFormattedText(CStr(u" ")), columns, left, right);
  t->item_->SetShowColumnTitles(useTitle);
  return t;
}

void CReportStdTable::CreateColumns() {
  const CRect4& r = item_->GetRect();
  for (uint16_t i = 0; i < n_; ++i) {
    auto c = item_->InsertColumn(CFormattedText(), columns_[i]);
    c->width = std::min(c->width, (r.right - r.left + 1) / n_);
  }
}

CReportTableData* CReportStdTable::GetItem(CReportDataItemBase* anchor) {
  if (anchor) item_->PlaceAfter(anchor, 12);
  return item_;
}

const CTableColumnInfo::Ptr& CReportStdTable::GetColumn(uint16_t i) const { return item_->GetColumn(i); }
void CReportStdTable::SetColumnTitle(uint16_t i, const CFormattedText& t) { item_->GetColumn(i)->SetTitle(t); }
void CReportStdTable::SetColumnWidth(uint16_t i, int w) { item_->GetColumn(i)->width = w; }
void CReportStdTable::SetColumnFormat(uint16_t i, const CFmtNum& f) { item_->GetColumn(i)->SetFormat(f); }
void CReportStdTable::LeftAlignColumn(uint16_t i) { item_->GetColumn(i)->alignment = 0; }
void CReportStdTable::CenterColumn(uint16_t i) { item_->GetColumn(i)->alignment = 1; }
void CReportStdTable::RightAlignColumn(uint16_t i) { item_->GetColumn(i)->alignment = 2; }

void CReportStdTable::AddColumnText(uint16_t i, const CStr& text) {
  if (i < n_) columns_[i]->AddText(text);
}

void CReportStdTable::AddColumnFormattedText(uint16_t i, const CFormattedText& text) {
  if (i < n_) columns_[i]->AddText(text);
}

void CReportStdTable::AddColumnNumber(uint16_t i, double v) {
  if (i < n_) columns_[i]->AddNumber(v);
}

void CReportStdTable::AddColumnNumbers(uint16_t i, const std::vector<double>& v) {
  if (i >= n_) return;
  for (double x : v) columns_[i]->AddNumber(x);
}

void CReportStdTable::AddBlankRow() {
  for (auto& c : columns_) c->AddBlank();
}

void CReportStdTable::ClearColumn(uint16_t i) {
  if (i < n_) columns_[i]->Clear();
}

void CReportStdTable::ClearColumns() {
  for (auto& c : columns_) c->Clear();
}

void CReportStdTable::ClearTableData() { item_->ClearColumnData(); }
void CReportStdTable::SetFocusable(bool on) { item_->SetFocusable(on); }
void CReportStdTable::SetFoldRows(bool on) { item_->SetFoldRows(on); }
void CReportStdTable::SetUnitsContext(const CUnitsContext::Ptr& ctx) { item_->SetUnitsContext(ctx); }
