#include "gasads/EquilOptions.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/StreamUtil.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsQuantities.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

// A number shown in its format that exports still write as a number.
CFormattedText NumberCell(const CFmtNum& fmt, double internal) {
  CFormattedText t(CStr(u"{%0-v%}"));
  t.AddValue(&fmt, internal);
  return t;
}
enum : unsigned {
  IDS_SHORT_TITLE = 6707,
  IDS_METHOD_ROW = 6924,
  IDS_METHOD_STANDARD = 6925,
  IDS_METHOD_OTHER = 6927,
  IDS_METHOD_VALUE = 6911,
  IDS_INTERVAL = 6705,
  IDS_FULL_TITLE = 6702,
  IDS_COL_PRESSURE_ABS = 6300,
  IDS_COL_PRESSURE_REL = 6295,
  IDS_COL_INTERVAL = 6312,
  IDS_DELAY_ROW = 6704,
  IDS_UNIT_MINUTES = 10279,
};
}  // namespace

void CGasAdsAnalysisEquil::Reset() {
  RowCount = 1;
  Rows[0] = {kDefaultInterval, 1.0};
  HighPressureDelay = kDefaultDelay;
  AnalysisMethod = kMethodStandard;
  MethodValue = kDefaultMethodValue;
}

void CGasAdsAnalysisEquil::SetSingleInterval(uint16_t interval) {
  RowCount = 1;
  Rows[0] = {interval, 1.0};
}

uint16_t CGasAdsAnalysisEquil::UsedRows() const { return std::clamp<uint16_t>(RowCount, 1, kMaxRows); }

unsigned CGasAdsAnalysisEquil::MethodLabel(uint16_t method) {
  switch (method) {
    case 0: return 8693;
    case 1: return 3535;
    default: return 10400;
  }
}

bool CGasAdsAnalysisEquil::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (v >= 3) {
    uint16_t count = 0;
    if (!ReadLE(is, count)) return false;
    std::array<NGasAdsAnalysisEquil::SEquil, kMaxRows> rows{};
    for (auto& r : rows)
      if (!ReadLE(is, r.interval) || !ReadLE(is, r.endPressure)) return false;
    // A count past the table would make every user of the rows read beyond
    // it: such a body is damaged.
    if (count > kMaxRows) return false;
    RowCount = count;
    Rows = rows;
  } else {
    uint16_t interval = 0;
    if (!ReadLE(is, interval)) return false;
    SetSingleInterval(interval);
  }
  if (!ReadLE(is, HighPressureDelay)) return false;
  if (v >= 2 && (!ReadLE(is, AnalysisMethod) || !ReadLE(is, MethodValue))) return false;
  return is.good();
}

bool CGasAdsAnalysisEquil::Write(std::ostream& os) {
  WriteLE(os, RowCount);
  for (const auto& r : Rows) {
    WriteLE(os, r.interval);
    WriteLE(os, r.endPressure);
  }
  WriteLE(os, HighPressureDelay);
  WriteLE(os, AnalysisMethod);
  WriteLE(os, MethodValue);
  return os.good();
}

CReportDataItemBase* CGasAdsAnalysisEquil::AddReportTables(CReportPageData* page, CReportDataItemBase* after,
                                                           bool absolute, bool showLabels) const {
  const CSubsetOptions& o = GetSubsetOptions();
  if (o.IsOn(1029)) {
    auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr(IDS_SHORT_TITLE)), 75, 775);
    t->AddIdIdRow(IDS_METHOD_ROW, AnalysisMethod == 0 ? IDS_METHOD_STANDARD : IDS_METHOD_OTHER);
    if (AnalysisMethod != 0)
      t->AddNumberRow(IDS_METHOD_VALUE, 0, MethodValue, CStr(IDS_UNIT_MINUTES).Std().c_str());
    else
      t->AddIdRow(IDS_INTERVAL, UIEquilibrationInterval(Rows[0].interval).Format());
    return t->GetItem(after);
  }
  auto t = CReportStdTable::CreateTitled(showLabels, page, CFormattedText(CStr(IDS_FULL_TITLE)), 3, 75, 775);
  const CStr unit = absolute ? DPressureAbs().GetUnits().GetLabel() : DPressureRel().GetUnits().GetLabel();
  t->SetColumnTitle(0, CFormattedText(CStr()));
  t->SetColumnTitle(
      1, CFormattedText(FormatTextWith(CStr(absolute ? IDS_COL_PRESSURE_ABS : IDS_COL_PRESSURE_REL), unit.ToWide())));
  t->SetColumnTitle(2, CFormattedText(CStr(IDS_COL_INTERVAL)));
  for (uint16_t c = 0; c < 3; ++c) t->RightAlignColumn(c);
  for (uint16_t i = 0; i < UsedRows(); ++i) {
    t->AddColumnFormattedText(0, NumberCell(GetPlainNumberFormat(0), i + 1));
    t->AddColumnFormattedText(1, absolute ? NumberCell(DPressureAbs().GetFmt(), Rows[i].endPressure * 1000.0)
                                          : NumberCell(DPressureRel().GetFmt(), Rows[i].endPressure));
    t->AddColumnFormattedText(2, NumberCell(GetPlainNumberFormat(0), Rows[i].interval));
  }
  CReportDataItemBase* last = t->GetItem(after);
  if (!absolute && !o.IsOn(1046)) {
    auto d = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr()), 75, 775);
    const CStr label = FormatTextWith(CStr(IDS_DELAY_ROW), DPressureRel().GetUnits().GetLabel().ToWide());
    AddReportValueRow(*d, label, DHighPressureEquilDelay(HighPressureDelay), nullptr);
    last = d->GetItem(last);
  }
  return last;
}
