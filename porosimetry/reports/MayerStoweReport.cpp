#include "porosimetry/reports/MayerStoweReport.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <vector>

#include "core/UnitTypes.h"
#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "porosimetry/reports/HgReportCopy.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/SummaryQuantities.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr MsText(unsigned id) { return CStr(id); }

}  // namespace

CMayerStoweReport::CMayerStoweReport() {
  SetName(MsText(IDS_NAME));
  CMayerStoweReport::Reset();
}

CMayerStoweReport::CMayerStoweReport(const CMayerStoweReport& o) : CMayerStoweReport() { *this = o; }

CMayerStoweReport& CMayerStoweReport::operator=(const CMayerStoweReport& o) {
  if (this == &o) return *this;
  NHgPoro::CopyReportBase(o, *this);
  m_showGraph = o.m_showGraph;
  m_showTable = o.m_showTable;
  return *this;
}

void CMayerStoweReport::Reset() {
  CJaxtilReport::Reset();
  m_showGraph = true;
  m_showTable = false;
}

bool CMayerStoweReport::Read(std::istream& is) {
  if (!CBaseReport::Read(is)) return false;
  double low = 0, high = 0;
  uint16_t graph = 0, table = 0;
  if (!zad::ReadLE(is, low) || !zad::ReadLE(is, high) || !zad::ReadLE(is, graph) || !zad::ReadLE(is, table))
    return false;
  SetPressureRange(DJaxtilPressure(low), DJaxtilPressure(high));
  m_showGraph = graph != 0;
  m_showTable = table != 0;
  return true;
}

bool CMayerStoweReport::Write(std::ostream& os) {
  if (!CBaseReport::Write(os)) return false;
  zad::WriteLE(os, GetPressureRange().first.GetValue());
  zad::WriteLE(os, GetPressureRange().second.GetValue());
  zad::WriteLE<uint16_t>(os, m_showGraph ? 1 : 0);
  zad::WriteLE<uint16_t>(os, m_showTable ? 1 : 0);
  return os.good();
}

bool CMayerStoweReport::Calculate(CJaxtilPreparedData& data) {
  ClearMessages();
  const CStr status = data.GetStatusText();
  if (!status.IsEmpty()) {
    AddMessage(status);
    return false;
  }
  const unsigned n = data.GetSegmentCount() > 0 ? data.GetPointCount(0) : 0;
  if (n > 3) return true;
  if (!data.IsDegenerate() && !data.IsFirstPressureZero()) {
    bool finite = true;
    for (unsigned i = 0; i < n; ++i)
      if (data.IsInfinite(0, i, CPorosityInfo::particlePercent) ||
          data.IsInfinite(0, i, CPorosityInfo::incVolumePercent))
        finite = false;
    if (finite) return true;
  }
  AddMessage(FormatStringId(IDS_NOT_SHOWN, {MsText(IDS_NAME)}));
  return false;
}

void CMayerStoweReport::AddResultRows(CReportOptionsTable& table, const CJaxtilPreparedData& data) {
  AddReportValueRowById(table, IDS_POROSITY, DJaxtilPorosity(data.m_msPorosity * 100.0), nullptr);
  AddReportValueRowById(table, IDS_RATIO, DBreakthroughPressRatio(data.m_msFactorIntrusion), nullptr);
  // The packings' factors are known only between closest and cubic
  // packing: a bed porosity outside is computed with the nearer end, and
  // the page says so rather than showing that end as if it were measured.
  const double bed = data.m_msBedPorosity;
  if (bed != 0 && std::fabs(bed - data.m_msPorosity) > 1e-9) {
    auto percent = [](double v) { return DJaxtilPorosity(v * 100.0).GetTextWithUnit(); };
    table.AddTextRow(CStr(static_cast<unsigned>(IDS_NOTE)),
                     FormatStringId(IDS_POROSITY_CLAMPED,
                                    {percent(bed), percent(CPackedBedGeometry::kLowestPorosity),
                                     percent(CPackedBedGeometry::kHighestPorosity), percent(data.m_msPorosity)}));
  }
}

CStr CMayerStoweReport::GetPageTitle(unsigned index) const {
  if (index >= GetDataSetCount()) return GetName();
  return FormatText(CStr(u"%s %s"), {GetName(), MsText(IsGraphPage(index) ? IDS_GRAPH_SUFFIX : IDS_TABLE_SUFFIX)});
}

CReportDataItemBase* CMayerStoweReport::BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                                  CReportDataItemBase* anchor) {
  if (HasMessages()) return AddMessagesTable(page, anchor);
  CReportOptionsTable results(&page, CFormattedText(MsText(IDS_RESULTS)), 75, 775);
  results.SetUnitsContext(GetHgPoroUnitsContext());
  AddResultRows(results, data);
  CReportDataItemBase* table = results.GetItem(anchor);
  std::vector<double> sizes, fractions;
  data.GetCurve(sizes, CPorosityInfo::particleSize, fractions, CPorosityInfo::particlePercent, 0, true);
  const CStr yTitle = CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::particlePercent, true);
  if (IsGraphPage(index)) {
    CReportGraphData* graph = page.AddGraph(table, 75, 775);
    if (!graph) return table;
    graph->SetUnitsContext(GetHgPoroUnitsContext());
    // Particle sizes as the pore graphs show sizes: decades, largest at the
    // origin; the percent filled or unfilled as "Cumulative" shows it.
    CJaxtilPreparedData::BuildGraphAxes(*graph, kHgRangeParticleSize, CPorosityInfo::particlePercent,
                                        CPorosityInfo::kNoColumn);
    graph->SetViewFlag(1);
    graph->SetTitle(CFormattedText(yTitle));
    if (CReportGraphCurve* c = graph->AddCurve(yTitle + FormatText(CStr(u" %s %d"), {MsText(IDS_RUN), int64_t{1}}),
                                               1, 2, 0)) {
      c->ApplySeriesStyle(3, 0, 0);
      c->SetXYValues(sizes.data(), fractions.data(), std::min(sizes.size(), fractions.size()));
    }
    return graph;
  }
  CReportStdTable t(&page, CFormattedText(GetPageTitle(index)), 2, 75, 775);
  t.SetUnitsContext(GetHgPoroUnitsContext());
  CReportTableData* item = t.GetItem(table);
  t.SetColumnTitle(0, CFormattedText(MsText(IDS_SIZE_COLUMN)));
  t.SetColumnFormat(0, NHgPoro::JaxtilParticleSizeFmt());
  t.CenterColumn(0);
  t.SetColumnTitle(1, CFormattedText(MsText(IDS_PERCENT_COLUMN)));
  t.SetColumnFormat(1, NHgPoro::PercentFmt());
  t.CenterColumn(1);
  if (t.GetColumn(1)) t.GetColumn(1)->SetUnitSelection(UnitSelection_Cumulative(), 6, 100.0);
  if (sizes.size() == fractions.size()) {
    t.AddColumnNumbers(0, sizes);
    t.AddColumnNumbers(1, fractions);
  }
  return item;
}

bool CMayerStoweReport::EditOptions(CQdEditor* editor) { return NHgPoro::OpenReportEditor(*this, editor); }
