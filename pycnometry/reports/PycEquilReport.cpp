#include "pycnometry/reports/PycEquilReport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "documents/DocText.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSampleInfo.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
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
  IDS_EQUIL_PAGE_TITLE = 23821,
  IDS_EQUIL_TABLE_SUFFIX = 3103,
  IDS_EQUIL_GRAPH_SUFFIX = 23837,
  IDS_EQUIL_NONE_SUFFIX = 23838,
  IDS_EQUIL_NO_DATA_GRAPH = 23825,
  IDS_EQUIL_X_TITLE = 23839,
  IDS_EQUIL_SAMPLE_CURVE = 23840,
  IDS_EQUIL_CURVE = 23053,
  IDS_EQUIL_OPT_QUANTITY = 23826,
  IDS_EQUIL_OPT_TABLE = 23827,
  IDS_EQUIL_OPT_GRAPH = 23828,
  IDS_EQUIL_OPT_FIRST = 23829,
  IDS_EQUIL_OPT_STEP = 23830,
  IDS_EQUIL_OPT_EVERY_RUN = 23831,
  IDS_EQUIL_OPT_COUNT = 23832,
  IDS_EQUIL_OPT_EVERY_POINT = 23833,
  IDS_EQUIL_OPT_OVERLAY = 23834,
  IDS_EQUIL_OPT_OVERLAY_FIRST = 23835,
  IDS_OPT_LINES = 23801,
  IDS_OPT_SYMBOLS = 23802,
  IDS_OPT_AUTO_X = 23803,
  IDS_OPT_AUTO_Y = 23804,
  IDS_OPT_RANGE = 23805,
  IDS_OPT_RANGE_TEXT = 23806,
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

const CFmtNum& EquilQuantityFmt(uint16_t q) { return QuantityFmt(q); }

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
    // A first run asked for that the instrument never recorded (its sets
    // may start at a later run) gives way to the first recorded run of the
    // series, so that the page shows what was measured instead of nothing.
    if (out.empty())
      while (next < r.run) next += step;
    if (r.run != next) continue;
    out.push_back(r);
    next += step;
  }
  return out;
}

CStr CEquilReportDataEdit::Subtitle() const {
  const uint16_t step = GetPointStep();
  CStr subtitle = CStr(static_cast<unsigned>(step == 1 ? IDS_EQUIL_SUBTITLE : IDS_EQUIL_SUBTITLE_STEP)) + CStr(u" ") +
                  LongName(quantity);
  if (step != 1) subtitle += CStr::FromUtf8(" (" + std::to_string(step) + ")");
  return subtitle;
}

CReportDataItemBase* CEquilReportDataEdit::BuildTable(const std::vector<SEquilCurve>& curves, CReportPageData& page,
                                                      CReportDataItemBase* after) const {
  const uint16_t step = GetPointStep();
  CReportStdTable table(&page, Subtitle(), static_cast<uint16_t>(curves.size()), 75, 775);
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

std::vector<SEquilCurve> CEquilReportDataEdit::ReadCurves(const CSampleZiri& sample) const {
  std::vector<SEquilCurve> records;
  const CCollectedDataZiri* c = sample.GetPycCollectedData();
  if (!c || !c->HasEquilibrationStream()) return records;
  const uint16_t kind = c->HasEquilibrationKinds() ? (quantity == 0 ? 1 : 2) : 0;
  auto stream = c->OpenEquilibrationStream();
  const SPycRunInputs in = SPycRunInputs::FromSample(sample);
  for (SEquilibrationSet s = CCollectedDataZiri::ReadNextEquilibrationSet(stream, kind); s.valid;
       s = CCollectedDataZiri::ReadNextEquilibrationSet(stream, kind)) {
    SEquilCurve curve;
    curve.run = s.cycle;
    if (quantity <= 1) {
      // A networked instrument records absolute pressures; the page (and its
      // unit) shows gauge pressures, so the run's starting pressure goes.
      const CNumVector<float>& p0 = c->GetP0Pressures();
      const double zero = c->IsNetworkResult() && s.cycle < p0.size() ? static_cast<double>(p0[s.cycle]) : 0.0;
      curve.values.reserve(s.pressures.size());
      for (float p : s.pressures) curve.values.push_back(static_cast<double>(p) - zero);
    } else if (quantity > kLastQuantity) {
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
  return records;
}

CStr CEquilReportDataEdit::GetInstanceTitle(int instance) const {
  const unsigned suffix = instance == 0 && showTable ? IDS_EQUIL_TABLE_SUFFIX
                          : showGraph                 ? IDS_EQUIL_GRAPH_SUFFIX
                                                      : IDS_EQUIL_NONE_SUFFIX;
  return FormatStringId(IDS_EQUIL_PAGE_TITLE, {LongName(quantity), CStr(suffix)});
}

CReportDataItemBase* CEquilReportDataEdit::BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                                     CReportDataItemBase* after) {
  if (instance == 0 && showTable) {
    const CCollectedDataZiri& c = *sample.GetPycCollectedData();
    if (!c.HasEquilibrationStream()) return NoData(page, IDS_EQUIL_NO_DATA_TABLE, after);
    return BuildTable(ExtractCurves(ReadCurves(sample)), page, after);
  }
  if (!showGraph) return after;
  return BuildGraph(sample, page, after);
}

namespace {

int EquilDrawMode(const CEquilReportData& d) {
  if (!d.drawSymbols) return 1;
  return d.drawLines ? 3 : 2;
}

void AddEquilPoints(CReportGraphCurve& curve, const SEquilCurve& c, uint16_t step) {
  for (size_t j = 0; j < c.values.size(); j += step) curve.AddPoint(static_cast<double>(j), c.values[j]);
}

}  // namespace

CReportDataItemBase* CEquilReportDataEdit::BuildGraph(CSampleZiri& sample, CReportPageData& page,
                                                      CReportDataItemBase* after) {
  const CCollectedDataZiri* c = sample.GetPycCollectedData();
  CReportOptionsZiri* options = sample.GetReportOptions();
  OverlayList* overlays = options ? &options->GetOverlayList() : nullptr;
  const int overlayCount = overlays ? std::min<int>(overlays->GetCount(), OverlayList::kMaxFiles) : 0;
  if (overlay == kOverlayNone ? !c || !c->HasEquilibrationStream() : overlayCount == 0)
    return NoData(page, IDS_EQUIL_NO_DATA_GRAPH, after);
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  if (!graph) return after;
  graph->SetRect(CRect4{75, 0, 775, 650}, true);
  const uint16_t step = GetPointStep();
  graph->SetTitle(CFormattedText(GetDisplayName()));
  graph->SetSubtitle(CFormattedText(Subtitle()));
  if (CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(static_cast<unsigned>(IDS_EQUIL_X_TITLE)))) {
    x->SetScale(true, xAxisOptions.IsAutomatic(), xAxisOptions.IsAutomatic(), xAxisOptions.GetMinimum(),
                xAxisOptions.GetMaximum());
  }
  if (CReportGraphAxis* y = graph->AddAxis(2, 2, LongName(quantity))) {
    if (quantity <= kLastQuantity) y->SetUnits(QuantityFmt(quantity).units);
    y->SetScale(true, yAxisOptions.IsAutomatic(), yAxisOptions.IsAutomatic(), yAxisOptions.GetMinimum(),
                yAxisOptions.GetMaximum());
  }
  if (overlay == kOverlayNone) {
    const std::vector<SEquilCurve> curves = ExtractCurves(ReadCurves(sample));
    for (size_t i = 0; i < curves.size(); ++i) {
      // Named after the run it plots, as the table's columns are: where the
      // first run asked for was never recorded the series starts later.
      const unsigned n = curves[i].run + 1u;
      CReportGraphCurve* curve =
          graph->AddCurve(CStr(static_cast<unsigned>(IDS_EQUIL_CURVE)) + CStr::FromUtf8(" " + std::to_string(n)), 1, 2, 0);
      if (!curve) continue;
      curve->ApplySeriesStyle(EquilDrawMode(*this), static_cast<uint16_t>(i), 0);
      AddEquilPoints(*curve, curves[i], step);
    }
    return graph;
  }
  // One run of the sample and of each overlay sample.
  CEquilReportDataEdit one(primary_);
  one.quantity = quantity;
  one.firstCycle = firstCycle;
  one.cycleCount = UPycEquilReportCycles(1);
  size_t added = 0;
  auto addCurve = [&](const CStr& title, const std::vector<SEquilCurve>& found, uint16_t number) {
    if (found.size() != 1) return;
    CReportGraphCurve* curve = graph->AddCurve(title, 1, 2, 0);
    if (!curve) return;
    curve->SetSmooth(1);
    curve->SetSymbol(4, false);
    curve->SetDrawMode(drawLines == drawSymbols ? 3 : drawLines ? 1 : 2);
    curve->SetLineColor(GetSeriesColor(number));
    curve->SetFillColor(GetSeriesColor(number));
    curve->SetPenStyle(0);
    AddEquilPoints(*curve, found.front(), step);
    ++added;
  };
  const CSampleInformationBase* info = sample.GetSampleInfo();
  addCurve(FormatStringId(IDS_EQUIL_SAMPLE_CURVE, {info ? info->GetDescription() : CStr()}),
           one.ExtractCurves(one.ReadCurves(sample)), 0);
  for (int i = 0; i < overlayCount; ++i) {
    std::unique_ptr<CSampleZiri> other = OpenPycOverlay(overlays->GetFile(i));
    if (!other || !other->GetPycCollectedData()) continue;
    const CFileSpec spec = other->GetFileSpec();
    addCurve(FormatText(CStr(u"%s: %s"), {spec.GetStem(), other->GetPycSampleInfo()->GetDescription()}),
             one.ExtractCurves(one.ReadCurves(*other)), static_cast<uint16_t>(i + 1));
  }
  if (added == 0) return NoData(page, IDS_EQUIL_NO_DATA_GRAPH, graph);
  return graph;
}

CReportDataItemBase* CEquilReportDataEdit::AddOptionsTable(CReportPageData& page, bool exportOptions,
                                                           CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(exportOptions, &page, GetDisplayName() + nameSuffix, 75, 775);
  CReportDataItemBase* item = table->GetItem(after);
  table->SetTitle(GetDisplayName());
  table->AddIdRow(IDS_EQUIL_OPT_QUANTITY, LongName(quantity));
  table->AddBoolRow(IDS_EQUIL_OPT_TABLE, showTable != 0);
  table->AddBoolRow(IDS_EQUIL_OPT_GRAPH, showGraph != 0);
  table->AddIdRow(IDS_EQUIL_OPT_FIRST, firstCycle.Format());
  table->AddIdRow(IDS_EQUIL_OPT_STEP, FormatStringId(IDS_EQUIL_OPT_EVERY_RUN, {cycleStep.Format()}));
  table->AddIdRow(IDS_EQUIL_OPT_COUNT, FormatStringId(IDS_EQUIL_OPT_EVERY_RUN, {cycleCount.Format()}));
  table->AddIdRow(IDS_EQUIL_OPT_STEP, FormatStringId(IDS_EQUIL_OPT_EVERY_POINT, {pointStep.Format()}));
  table->AddIdRow(IDS_EQUIL_OPT_OVERLAY, CStr(IDS_EQUIL_OPT_OVERLAY_FIRST + (overlay ? 1u : 0u)));
  table->AddBoolRow(IDS_OPT_LINES, drawLines != 0);
  table->AddBoolRow(IDS_OPT_SYMBOLS, drawSymbols != 0);
  auto range = [&](const CGraphAxisOptions& o, const CFmtNum& f) {
    table->AddIdRow(IDS_OPT_RANGE, FormatStringId(IDS_OPT_RANGE_TEXT, {TFormattedNumeric<double>(&f, o.GetMinimum()).Format(),
                                                                        TFormattedNumeric<double>(&f, o.GetMaximum()).FormatWithUnit()}));
  };
  table->AddBoolRow(IDS_OPT_AUTO_X, xAxisOptions.IsAutomatic());
  if (!xAxisOptions.IsAutomatic()) range(xAxisOptions, TimeSecondsFmt());
  table->AddBoolRow(IDS_OPT_AUTO_Y, yAxisOptions.IsAutomatic());
  if (!yAxisOptions.IsAutomatic()) range(yAxisOptions, QuantityFmt(quantity));
  return item;
}

}  // namespace NPyc
