#include "reports/framework/ReportTableData.h"

#include <cmath>
#include <limits>
#include <string>

#include "reports/framework/ReportStyles.h"

namespace {

CFmtNum PlainFormat(int width, int decimals, int notation, double lower = 0, double upper = 0, int sci = 0) {
  SNumFormatSpec spec;
  spec.width = width;
  spec.decimals = decimals;
  spec.notation = notation;
  spec.fixedLower = lower;
  spec.fixedUpper = upper;
  spec.sciDecimals = sci;
  return CFmtNum(NoUnits(), spec, spec);
}

}  // namespace

CTableColumnInfo::CTableColumnInfo(const CFormattedText& title, CDataSetColumn::Ptr data)
    : title_(title), format_(PlainFormat(5, 2, 0)), data_(std::move(data)) {}

CStr CTableColumnInfo::GetCellText(size_t i) const {
  if (!data_) return CStr();
  if (data_->GetKind() == CDataSetColumn::kNumber) {
    if (i >= data_->GetNumbers().size()) return CStr();
    double v = data_->GetNumbers()[i];
    if (std::isnan(v)) return CStr();
    return format_.Format(mirror_.Apply(v));
  }
  if (i >= data_->GetTexts().size()) return CStr();
  const CFormattedText& text = data_->GetTexts()[i];
  // The empty cells of a text column (times not recorded) are many.
  if (text.GetValueCount() == 0 && text.GetText().IsEmpty()) return CStr();
  return CUnitsContext::Or(context_).FormatText(text);
}

bool CTableColumnInfo::CellTextIs(size_t i, const std::u16string& shown) const {
  if (data_ && data_->GetKind() == CDataSetColumn::kText && i < data_->GetTexts().size()) {
    // A text without "{%" is shown as it stands (FormatText), an empty one
    // as nothing.
    const std::u16string& text = data_->GetTexts()[i].GetText().Std();
    if (text.find(u"{%") == std::u16string::npos) return text == shown;
  }
  return GetCellText(i).Std() == shown;
}

double CTableColumnInfo::GetCellValue(size_t i) const {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (!data_ || data_->GetKind() != CDataSetColumn::kNumber || i >= data_->GetNumbers().size()) return nan;
  double v = data_->GetNumbers()[i];
  if (std::isnan(v)) return nan;
  return format_.units.ToDisplay(mirror_.Apply(v));
}

CStr CTableColumnInfo::GetTitleText(bool withUnit) const {
  CStr t = CUnitsContext::Or(context_).FormatText(title_);
  if (withUnit) {
    const CStr label = format_.units.GetLabel();
    if (!label.IsEmpty()) t += CStr(u" \u0008(") + label + u")";
  }
  return t;
}

void CTableColumnInfo::SetFixedFormat(int decimals) { format_ = PlainFormat(0, decimals, 0); }
void CTableColumnInfo::SetScientificFormat(int decimals) { format_ = PlainFormat(0, decimals, 1); }
void CTableColumnInfo::SetAutoFormat(int decimals, double lower, double upper, int sci) {
  format_ = PlainFormat(0, decimals, 2, lower, upper, sci);
}

void CTableColumnInfo::SetCellText(size_t index, const CStr& text) {
  if (data_ && index < data_->Texts().size()) data_->Texts()[index] = CFormattedText(text);
}

CReportTableData::CReportTableData() {
  SetFlag1(false);
  SetFlag3(true);
}

CStr CReportTableData::GetTitleText() const { return CUnitsContext::Or(context_).FormatText(title_); }

CTableColumnInfo::Ptr CReportTableData::AddColumn(const CStr& title, CDataSetColumn::Ptr data) {
  return InsertColumn(CFormattedText(title), std::move(data));
}

CTableColumnInfo::Ptr CReportTableData::InsertColumn(const CFormattedText& title, CDataSetColumn::Ptr data) {
  auto c = std::make_shared<CTableColumnInfo>(title, std::move(data));
  c->SetUnitsContext(context_);
  columns_.push_back(c);
  NotifyUpdate(kUpdateContent);
  return c;
}

void CReportTableData::ClearColumnData() {
  for (auto& c : columns_)
    if (c->GetData()) c->GetData()->Clear();
}

void CReportTableData::SetWidth(int width) {
  width_ = width;
  NotifyUpdate(kUpdateContent);
}

void CReportTableData::SetShowColumnTitles(bool on) {
  if (on == showColumnTitles_) return;
  showColumnTitles_ = on;
  NotifyUpdate(kUpdateContent);
}

void CReportTableData::SetShowTitle(bool on) {
  if (on == showTitle_) return;
  showTitle_ = on;
  NotifyUpdate(kUpdateContent);
}

void CReportTableData::SetFoldRows(bool on) {
  if (on == foldRows_) return;
  foldRows_ = on;
  if (on) SetFlag3(true);
  NotifyUpdate(kUpdateContent);
}

void CReportTableData::SetUnitsContext(const CUnitsContext::Ptr& ctx) {
  context_ = ctx;
  for (auto& c : columns_) c->SetUnitsContext(ctx);
}

bool CReportTableData::IsOptionTable() const {
  if (showColumnTitles_ || columns_.size() != 2) return false;
  for (const auto& c : columns_)
    if (!c->shown || !c->GetData() || c->GetData()->GetKind() != CDataSetColumn::kText) return false;
  return true;
}

void CReportTextData::SetText(const CFormattedText& text) {
  text_ = text;
  NotifyUpdate(kUpdateContent);
}

CStr CReportTextData::GetText() const { return CUnitsContext::Or(context_).FormatText(text_); }

void CReportTextData::Center() {
  alignment_ = 1;
  NotifyUpdate(kUpdateContent);
}

void CReportTextData::LeftAlign() {
  alignment_ = 0;
  NotifyUpdate(kUpdateContent);
}

void CReportTextData::RightAlign() {
  alignment_ = 2;
  NotifyUpdate(kUpdateContent);
}

void CReportTextData::SetLayoutFlag1(bool on) {
  layout1_ = on;
  NotifyUpdate(kUpdateContent);
}

void CReportTextData::SetLayoutFlag2(bool on) {
  layout2_ = on;
  NotifyUpdate(kUpdateContent);
}

void CReportTextData::SetUnitsContext(const CUnitsContext::Ptr& ctx) {
  context_ = ctx;
  NotifyUpdate(kUpdateContent);
}

int ReportTextHeightForLines(unsigned s, unsigned n) {
  const double sd = static_cast<double>(s);
  const double k = s > 15 ? 1.25 : 3.3289 - 0.42 * sd + 0.0313 * sd * sd - 0.0008 * sd * sd * sd;
  const double line = k * sd + 8;
  return static_cast<int>(n * line + 0.5);
}

void CReportTextData::SetHeightForLines(uint16_t n) {
  int s = GetReportStyleFontSize(style_);
  SetSize(rect_.Width(), ReportTextHeightForLines(static_cast<unsigned>(s), n), true);
}

CStr UnitColumnTitle(const CStr& titleFormat) {
  std::u16string t = titleFormat.Std();
  // The last "(%s)" or "(%n%)": the unit comes last.
  for (size_t at = t.rfind(u'('); at != std::u16string::npos; at = at ? t.rfind(u'(', at - 1) : std::u16string::npos) {
    size_t end = 0;
    if (t.compare(at, 4, u"(%s)") == 0) {
      end = at + 4;
    } else if (at + 1 < t.size() && t[at + 1] == u'%') {
      size_t i = at + 2;
      while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') ++i;
      if (i > at + 2 && t.compare(i, 2, u"%)") == 0) end = i + 2;
    }
    if (!end) continue;
    size_t from = at;
    while (from > 0 && t[from - 1] == u' ') --from;
    t.erase(from, end - from);
    return CStr(t);
  }
  return titleFormat;
}
