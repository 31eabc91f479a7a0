#include "porosimetry/reports/PoreThroatRatio.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/FmtNum.h"
#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "models/NumInterpTable.h"
#include "porosimetry/reports/HgReportCopy.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr PtrText(unsigned id) { return CStr(id); }

}  // namespace

CPoreThroatRatio::CPoreThroatRatio() {
  SetName(PtrText(IDS_NAME));
  CPoreThroatRatio::Reset();
}

CPoreThroatRatio::CPoreThroatRatio(const CPoreThroatRatio& o) : CPoreThroatRatio() { *this = o; }

CPoreThroatRatio& CPoreThroatRatio::operator=(const CPoreThroatRatio& o) {
  if (this == &o) return *this;
  NHgPoro::CopyReportBase(o, *this);
  m_showGraph = o.m_showGraph;
  m_showTable = o.m_showTable;
  m_ratios = o.m_ratios;
  m_percents = o.m_percents;
  m_computed = o.m_computed;
  return *this;
}

CPoreThroatRatio::~CPoreThroatRatio() = default;

void CPoreThroatRatio::Reset() {
  CJaxtilReport::Reset();
  m_showGraph = true;
  m_showTable = false;
  m_ratios.clear();
  m_percents.clear();
  m_computed = false;
}

bool CPoreThroatRatio::Read(std::istream& is) {
  if (!CBaseReport::Read(is)) return false;
  const uint8_t v = GetStoredVersion();
  if (v > 1) {
    uint16_t graph = 0, table = 0;
    if (!zad::ReadLE(is, graph) || !zad::ReadLE(is, table)) return false;
    m_showGraph = graph != 0;
    m_showTable = table != 0;
  }
  if (v > 2) {
    double low = 0, high = 0;
    if (!zad::ReadLE(is, low) || !zad::ReadLE(is, high)) return false;
    SetPressureRange(DJaxtilPressure(low), DJaxtilPressure(high));
  }
  return true;
}

bool CPoreThroatRatio::Write(std::ostream& os) {
  if (!CBaseReport::Write(os)) return false;
  zad::WriteLE<uint16_t>(os, m_showGraph ? 1 : 0);
  zad::WriteLE<uint16_t>(os, m_showTable ? 1 : 0);
  zad::WriteLE(os, GetPressureRange().first.GetValue());
  zad::WriteLE(os, GetPressureRange().second.GetValue());
  return os.good();
}

bool CPoreThroatRatio::ComputeRatios(const CJaxtilPreparedData* data) {
  m_percents.clear();
  m_ratios.clear();
  m_computed = false;
  if (!data || data->GetSegmentCount() < 2) return false;
  const unsigned n = data->GetPointCount(1);
  if (n < 2) return false;
  std::vector<double> percent(n), diameter(n);
  for (unsigned i = 0; i < n; ++i) {
    percent[i] = data->GetValue(1, i, CPorosityInfo::cumVolumePercent).GetValue();
    diameter[i] = data->GetValue(1, i, CPorosityInfo::poreDiameter).GetValue();
  }
  // The extrusion read from its last point back: percents rise as the
  // diameters grow.
  CNumInterpTable extrusion(CNumInterpTable::kAkima);
  extrusion.SetPointsReversed(n, percent.data(), diameter.data());
  const double lo = percent[n - 1], hi = percent[0];
  const unsigned m = data->GetPointCount(0);
  for (unsigned j = 0; j < m; ++j) {
    const double d = data->GetValue(0, j, CPorosityInfo::poreDiameter).GetValue();
    const double p = data->GetValue(0, j, CPorosityInfo::cumVolumePercent).GetValue();
    if (!(p >= lo && p <= hi)) continue;
    const double e = extrusion.Evaluate(p);
    m_percents.push_back(p);
    m_ratios.push_back(d > 0 ? e / d : 0.0);
  }
  m_computed = true;
  return true;
}

const CFmtNum& CPoreThroatRatio::RatioColumnFormat() {
  static const CFmtNum fmt(NoUnits(), SNumFormatSpec{5, 3, 0}, SNumFormatSpec{5, 3, 0});
  return fmt;
}

void CPoreThroatRatio::SetupTableColumns(CReportStdTable& table) const {
  if (table.GetColumnCount() > 0) {
    table.SetColumnTitle(0, CFormattedText(PtrText(IDS_PERCENT_COLUMN)));
    table.SetColumnFormat(0, NHgPoro::PercentFmt());
    table.CenterColumn(0);
  }
  if (table.GetColumnCount() > 1) {
    table.SetColumnTitle(1, CFormattedText(PtrText(IDS_RATIO_COLUMN)));
    table.SetColumnFormat(1, RatioColumnFormat());
    table.CenterColumn(1);
  }
}

void CPoreThroatRatio::FillTable(CReportStdTable& table) const {
  if (table.GetColumnCount() > 0) table.AddColumnNumbers(0, m_percents);
  if (table.GetColumnCount() > 1) table.AddColumnNumbers(1, m_ratios);
}

unsigned CPoreThroatRatio::GetPageKind(unsigned index) const {
  unsigned i = 0;
  if (m_showGraph && i++ == index) return kGraphPage;
  if (m_showTable && i++ == index) return kTablePage;
  return 0;
}

CStr CPoreThroatRatio::GetPageTitle(unsigned index) const {
  const unsigned kind = GetPageKind(index);
  if (kind == 0) return PtrText(IDS_NAME);
  return FormatText(CStr(u"%s %s"),
                    {PtrText(IDS_NAME), PtrText(kind == kGraphPage ? IDS_GRAPH_SUFFIX : IDS_TABLE_SUFFIX)});
}

CReportDataItemBase* CPoreThroatRatio::BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                                 CReportDataItemBase* anchor) {
  const CStr status = data.GetStatusText();
  if (!status.IsEmpty()) {
    AddMessage(status);
    return AddMessagesTable(page, anchor);
  }
  if (data.GetSegmentCount() > 1) ComputeRatios(&data);
  if (data.GetSegmentCount() <= 1 || !m_computed || m_ratios.size() < 2) {
    if (!HasMessages()) AddMessageId(IDS_NOT_SHOWN);
    return AddMessagesTable(page, anchor);
  }
  const size_t n = std::min(m_percents.size(), m_ratios.size());
  switch (GetPageKind(index)) {
    case kGraphPage: {
      CReportGraphData* graph = page.AddGraph(anchor, 75, 775);
      if (!graph) return anchor;
      graph->SetTitle(CFormattedText(PtrText(IDS_NAME)));
      if (CReportGraphAxis* x = graph->AddAxis(0, 1, FormatText(CStr(u"%s (%%)"), {PtrText(IDS_PERCENT_COLUMN)})))
        x->SetScale(true, true, true, 0, 0);
      if (CReportGraphAxis* y = graph->AddAxis(2, 2, PtrText(IDS_RATIO_COLUMN))) y->SetScale(true, true, true, 0, 0);
      if (CReportGraphCurve* c = graph->AddCurve(PtrText(IDS_NAME), 1, 2, 0)) {
        c->SetSmooth(1);
        c->SetDrawMode(1);
        c->SetLineColor(0x00FF0000);
        c->SetPenStyle(0);
        c->SetVisible(true);
        c->SetXYValues(m_percents.data(), m_ratios.data(), n);
      }
      return graph;
    }
    case kTablePage: {
      CReportStdTable t(&page, CFormattedText(PtrText(IDS_NAME)), 2, 75, 775);
      CReportTableData* item = t.GetItem(anchor);
      SetupTableColumns(t);
      FillTable(t);
      return item;
    }
    default:
      return anchor;
  }
}

CReportDataItemBase* CPoreThroatRatio::AddOptionsTable(bool withLabels, CReportPageData& page,
                                                       CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(withLabels, &page, CFormattedText(PtrText(IDS_NAME)), 75, 775);
  if (!table) return anchor;
  CReportDataItemBase* item = table->GetItem(anchor);
  table->AddBoolRow(IDS_SHOW_GRAPH, m_showGraph);
  table->AddBoolRow(IDS_SHOW_TABLE, m_showTable);
  return item;
}

bool CPoreThroatRatio::EditOptions(CQdEditor* editor) { return NHgPoro::OpenReportEditor(*this, editor); }
