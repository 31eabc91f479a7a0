#include "pycnometry/reports/PycEquilReport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/reports/PycSummaryReport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPyc {

namespace {

enum : unsigned {
  IDS_EQUIL_SHORT_FIRST = 23087,  // + 2 × quantity
  IDS_EQUIL_LONG_FIRST = 23088,
  IDS_EQUIL_REPORT = 23820,
  IDS_EQUIL_SUBTITLE = 23822,
  IDS_EQUIL_SUBTITLE_STEP = 23823,
  IDS_EQUIL_NO_DATA_TABLE = 23824,
  IDS_EQUIL_RUN = 25000,
};

CStr LongName(uint16_t q) {
  return q <= CEquilReportData::kLastQuantity ? CStr(IDS_EQUIL_LONG_FIRST + 2u * q) : CStr();
}

const CFmtNum& QuantityFmt(uint16_t q) {
  if (q <= 1) return FillPressureFmt();
  if (q <= 7) return ResultSlotFmt(q - 2);
  if (q <= CEquilReportData::kLastQuantity) return ResultSlotFmt(q - 1);
  return GraphRangeFmt();
}

CReportDataItemBase* NoData(CReportPageData& page, unsigned id, CReportDataItemBase* after) {
  CReportTextData* t = page.AddText();
  t->SetText(CStr(id));
  t->SetLayoutFlag2(true);
  t->SetRect(CRect4{220, 0, 775, 25}, false);
  if (after) t->PlaceAfter(after, 12);
  return t;
}

}  // namespace

CEquilReportDataEdit::CEquilReportDataEdit(uint16_t primaryQuantity) : primary_(primaryQuantity) {
  CEquilReportDataEdit::Reset();
}

void CEquilReportDataEdit::Reset() {
  CEquilReportData::Reset();
  xAxisOptions = CGraphAxisOptions(DPycTimeSeconds());
  xAxisOptions.SetRange(TimeSecondsFmt().minimum, TimeSecondsFmt().maximum);
  yAxisOptions = CGraphAxisOptions(DPycFillPressure());
  yAxisOptions.SetRange(FillPressureFmt().minimum, FillPressureFmt().maximum);
  quantity = primary_;
}

CStr CEquilReportDataEdit::GetDisplayName() const {
  const CStr shortName = quantity <= kLastQuantity ? CStr(IDS_EQUIL_SHORT_FIRST + 2u * quantity) : CStr();
  return CStr(static_cast<unsigned>(IDS_EQUIL_REPORT)) + CStr(u" ") + shortName;
}

uint16_t CEquilReportDataEdit::GetPointStep() const { return std::max<uint16_t>(1, pointStep.GetValue()); }

std::vector<SEquilCurve> CEquilReportDataEdit::ExtractCurves(const std::vector<SEquilCurve>& records) const {
  std::vector<SEquilCurve> out;
  const uint16_t max = cycleCount.GetValue();
  // A step of 0 (a damaged record) would keep asking for the same run.
  const unsigned step = std::max<unsigned>(1, cycleStep.GetValue());
  unsigned next = firstCycle.GetValue() == 0 ? 0u : firstCycle.GetValue() - 1u;
  for (const SEquilCurve& r : records) {
    if (out.size() >= max) break;
    if (r.run != next) continue;
    out.push_back(r);
    next += step;
  }
  return out;
}

CReportDataItemBase* CEquilReportDataEdit::BuildTable(const std::vector<SEquilCurve>& curves, CReportPageData& page,
                                                      CReportDataItemBase* after) const {
  const uint16_t step = GetPointStep();
  CStr subtitle = CStr(static_cast<unsigned>(step == 1 ? IDS_EQUIL_SUBTITLE : IDS_EQUIL_SUBTITLE_STEP)) + CStr(u" ") +
                  LongName(quantity);
  if (step != 1) subtitle += CStr::FromUtf8(" (" + std::to_string(step) + ")");
  CReportStdTable table(&page, subtitle, static_cast<uint16_t>(curves.size()), 75, 775);
  CReportDataItemBase* item = table.GetItem(after);
  size_t longest = 0;
  for (const SEquilCurve& c : curves) longest = std::max(longest, c.values.size());
  const CFmtNum& fmt = QuantityFmt(quantity);
  for (uint16_t i = 0; i < curves.size(); ++i) {
    table.SetColumnTitle(i, CStr(static_cast<unsigned>(IDS_EQUIL_RUN)) + CStr(u"\n ") +
                                CStr::FromUtf8(std::to_string(curves[i].run + 1)));
    table.SetColumnWidth(i, 75);
    table.RightAlignColumn(i);
    table.SetColumnFormat(i, fmt);
    for (size_t j = 0; j < longest; j += step)
      table.AddColumnNumber(i, j < curves[i].values.size() ? curves[i].values[j]
                                                             : std::numeric_limits<double>::quiet_NaN());
  }
  return item;
}

CReportDataItemBase* CEquilReportDataEdit::BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                                     CReportDataItemBase* after) {
  // The graph page is not built yet: only the table.
  if (instance != 0 || !showTable) return after;
  const CCollectedDataZiri& c = *sample.GetPycCollectedData();
  if (!c.HasEquilibrationStream()) return NoData(page, IDS_EQUIL_NO_DATA_TABLE, after);
  const uint16_t kind = c.HasEquilibrationKinds() ? (quantity == 0 ? 1 : 2) : 0;
  auto stream = c.OpenEquilibrationStream();
  const SPycRunInputs in = SPycRunInputs::FromSample(sample);
  std::vector<SEquilCurve> records;
  for (SEquilibrationSet s = CCollectedDataZiri::ReadNextEquilibrationSet(stream, kind); s.valid;
       s = CCollectedDataZiri::ReadNextEquilibrationSet(stream, kind)) {
    SEquilCurve curve;
    curve.run = s.cycle;
    if (quantity <= 1) {
      curve.values.assign(s.pressures.begin(), s.pressures.end());
    } else {
      // Each reading taken as the run's final pressure.
      SPycRunInputs one = in;
      one.volumes = sample.GetEquilibrationVolumes(s.cycle, s.pressures);
      const double t = s.cycle < in.temperatures.size() ? in.temperatures[s.cycle] : 0.0;
      one.temperatures.assign(one.volumes.size(), t);
      curve.values = ResultSeries(quantity <= 7 ? quantity - 2 : quantity - 1, one);
    }
    records.push_back(std::move(curve));
    if (records.size() > CCollectedDataZiri::kMaxCycles * 2u) break;
  }
  return BuildTable(ExtractCurves(records), page, after);
}

}  // namespace NPyc
