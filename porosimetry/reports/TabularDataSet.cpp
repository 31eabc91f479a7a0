#include "porosimetry/reports/TabularDataSet.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/reports/SummaryQuantities.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

double ClampTo(const CFmtNum& f, double v) { return std::min(std::max(v, f.minimum), f.maximum); }

// Inside the format's range at display precision: then clamped into it.
bool InRangeClamped(const CFmtNum& f, double& v) {
  if (!f.IsInRange(v)) return false;
  v = ClampTo(f, v);
  return true;
}

std::shared_ptr<CTabularList> MakeList(uint16_t kind) {
  switch (kind) {
    case CTabularDataSet::kPoreSizes: {
      const CFmtNum& f = NHgPoro::HGPoreSizeFmt();
      return std::make_shared<CTabularList>(19493, 19494, 19485, 19489, f, f.maximum / 10);
    }
    case CTabularDataSet::kPercents: {
      const CFmtNum& f = NHgPoro::Percent2Fmt();
      return std::make_shared<CTabularList>(19495, 19496, 19486, 19490, f, f.defaultValue);
    }
    default: {
      const CFmtNum& f = NHgPoro::JaxtilPressureFmt();
      return std::make_shared<CTabularList>(19491, 19492, 19484, 19488, f, f.defaultValue);
    }
  }
}

}  // namespace

CTabularList::CTabularList(unsigned headingId, unsigned unitId, unsigned titleId, unsigned editorTitleId,
                           const CFmtNum& fmt, double newRowValue)
    : headingId_(headingId), unitId_(unitId), titleId_(titleId), editorTitleId_(editorTitleId), fmt_(&fmt),
      newRowValue_(newRowValue) {
  values.push_back(newRowValue_);
}

void CTabularList::Reset() {
  values.clear();
  values.push_back(newRowValue_);
}

bool CTabularList::Read(std::istream& is) {
  uint16_t n = 0;
  if (!zad::ReadLE(is, n) || !zad::ReadLE(is, defaultValue)) return false;
  values.assign(n, defaultValue);
  for (double& v : values)
    if (!zad::ReadLE(is, v)) return false;
  return true;
}

bool CTabularList::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(std::min<size_t>(values.size(), 65535)));
  zad::WriteLE(os, defaultValue);
  for (size_t i = 0; i < values.size() && i < 65535; ++i) zad::WriteLE(os, values[i]);
  return os.good();
}

double CTabularList::SuggestValue(size_t index) const {
  const CFmtNum& f = *fmt_;
  const size_t n = values.size();
  if (n == 0) return f.minimum;
  if (n == 1) {
    double v = index == 0 ? values[0] * 0.5 : values[0] * 2;
    if (InRangeClamped(f, v)) return v;
    return index == 0 ? f.minimum : f.maximum;
  }
  if (index == 0) return ClampTo(f, 2 * values[0] - values[1]);
  if (index >= n) {
    TFormattedNumeric<double> q(&f);
    q.SetValue(2 * values[n - 1] - values[n - 2]);
    return ClampTo(f, q.GetValue());
  }
  TFormattedNumeric<double> q(&f);
  q.SetValue((values[index - 1] + values[index]) * 0.5);
  return q.GetValue();
}

bool CTabularList::ValidateCell(size_t row, const CStr& text) const {
  TFormattedNumeric<double> q(fmt_);
  double v = 0;
  if (!q.Parse(text, nullptr, v)) return false;
  if (values.empty() || row >= values.size()) return false;
  if (!InRangeClamped(*fmt_, v)) return false;
  const CStr shown = fmt_->Format(v);
  const size_t n = values.size();
  if (n == 1) return true;
  if (row > 0 && fmt_->Format(values[row - 1]) == shown) return false;
  if (row + 1 < n && fmt_->Format(values[row + 1]) == shown) return false;
  return true;
}

CReportDataItemBase* CTabularList::AddReportTable(CReportPageData& page, bool withLabels,
                                                  CReportDataItemBase* anchor) const {
  auto table = CReportOptionsTable::CreateWithLabels(withLabels, &page, CFormattedText(GetTitleText()), 75, 775);
  if (!table) return anchor;
  for (size_t i = 0; i < values.size(); ++i)
    AddReportValueRow(*table, FormatText(CStr(u"%d"), {static_cast<int64_t>(i + 1)}), TFormattedNumeric<double>(fmt_, values[i]), nullptr);
  return table->GetItem(anchor);
}

CTabularDataSet::CTabularDataSet(uint16_t k)
    : kind(k), pressures(MakeList(kPressures)), poreSizes(MakeList(kPoreSizes)), percents(MakeList(kPercents)) {}

CTabularDataSet::CTabularDataSet(const CTabularDataSet& o) : CTabularDataSet(o.kind) { *this = o; }

CTabularDataSet& CTabularDataSet::operator=(const CTabularDataSet& o) {
  if (this == &o) return *this;
  CDataContainer::operator=(o);
  kind = o.kind;
  for (auto [to, from] : {std::pair{pressures.get(), o.pressures.get()}, std::pair{poreSizes.get(), o.poreSizes.get()},
                          std::pair{percents.get(), o.percents.get()}}) {
    to->values = from->values;
    to->defaultValue = from->defaultValue;
  }
  return *this;
}

void CTabularDataSet::Reset() {
  pressures->Reset();
  poreSizes->Reset();
  percents->Reset();
}

bool CTabularDataSet::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!zad::ReadLE(is, kind)) return false;
  if (!pressures->Load(is) || !poreSizes->Load(is)) return false;
  if (v >= 2 && !percents->Load(is)) return false;
  return true;
}

bool CTabularDataSet::Write(std::ostream& os) {
  zad::WriteLE(os, kind);
  return pressures->Save(os) && poreSizes->Save(os) && percents->Save(os);
}

std::shared_ptr<CTabularList> CTabularDataSet::GetCurrentList() const {
  switch (kind) {
    case kPressures: return pressures;
    case kPoreSizes: return poreSizes;
    case kPercents: return percents;
    default: return nullptr;
  }
}

CReportDataItemBase* CTabularDataSet::AddReportTable(CReportPageData& page, bool withLabels,
                                                     CReportDataItemBase* anchor) const {
  auto table = CReportOptionsTable::CreateWithLabels(withLabels, &page, CFormattedText(CStr(19441u)), 75, 775);
  if (!table) return anchor;
  const auto list = GetCurrentList();
  if (list) table->AddIdRow(19487, list->GetTitleText());
  CReportDataItemBase* item = table->GetItem(anchor);
  return list ? list->AddReportTable(page, withLabels, item) : item;
}
