#include "porosimetry/reports/ReverberiReport.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/FmtNum.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "documents/DocText.h"
#include "models/NumInterpTable.h"
#include "models/DiffHysteresisCalc.h"
#include "porosimetry/reports/HgReportCopy.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr RvText(unsigned id) { return CStr(id); }

CStr LowerWord(unsigned id) {
  std::u16string w = CStr(id).Std();
  for (char16_t& c : w)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return CStr(w);
}

// "Dmax {value}" with the pair's largest size as a quantity of the user's
// pore-size unit.
CFormattedText DmaxTitle(double dmax) {
  CFormattedText t(RvText(CReverberiReport::IDS_DMAX) + CStr(u" {%0%}"));
  t.AddValue(&NHgPoro::HGPoreSizeFmt(), dmax);
  return t;
}

// Values, so that a unit changed while the report is shown reaches them.
CFormattedText FormatRange(const TFormattedNumeric<double>& low, const TFormattedNumeric<double>& high) {
  CFormattedText t(CStr(u"{%0-v%} - {%1%}"));
  t.AddValue(low);
  t.AddValue(high);
  return t;
}

void SetPoreSizeAxis(CReportGraphAxis& axis, bool automatic, double from, double to) {
  axis.SetScale(false, automatic, automatic, from, to);
  axis.reversed = true;
  axis.SetUnits(NHgPoro::HGPoreSizeFmt().units);
}

}  // namespace

CReverberiReport::CReverberiReport() {
  SetName(RvText(IDS_NAME));
  CReverberiReport::Reset();
}

CReverberiReport::CReverberiReport(const CReverberiReport& o) : CReverberiReport() { *this = o; }

CReverberiReport& CReverberiReport::operator=(const CReverberiReport& o) {
  if (this == &o) return *this;
  NHgPoro::CopyReportBase(o, *this);
  m_ShowTables = o.m_ShowTables;
  m_ShowKind = o.m_ShowKind;
  m_AllSegments = o.m_AllSegments;
  m_AutoAxis = o.m_AutoAxis;
  m_SegmentFrom = o.m_SegmentFrom;
  m_SegmentTo = o.m_SegmentTo;
  m_AxisFrom = o.m_AxisFrom;
  m_AxisTo = o.m_AxisTo;
  m_Calc = o.m_Calc;
  return *this;
}

CReverberiReport::~CReverberiReport() = default;

void CReverberiReport::Reset() {
  CJaxtilReport::Reset();
  m_ShowTables = false;
  m_ShowKind.fill(0);
  m_AllSegments.fill(0);
  m_AutoAxis.fill(0);
  const CFmtNum& f = NHgPoro::HGPoreSizeFmt();
  for (unsigned i = 0; i < 3; ++i) {
    m_SegmentFrom[i] = DHGPoreSize(f.minimum);
    m_SegmentTo[i] = DHGPoreSize(f.maximum);
    m_AxisFrom[i] = DHGPoreSize(f.minimum);
    m_AxisTo[i] = DHGPoreSize(f.maximum);
  }
}

bool CReverberiReport::Read(std::istream& is) {
  if (!CBaseReport::Read(is)) return false;
  uint16_t tables = 0;
  std::array<uint16_t, 9> words{};
  std::array<double, 12> ranges{};
  if (!zad::ReadLE(is, tables)) return false;
  for (uint16_t& w : words)
    if (!zad::ReadLE(is, w)) return false;
  for (double& r : ranges)
    if (!zad::ReadLE(is, r)) return false;
  double low = 0, high = 0;
  const bool withRange = GetStoredVersion() >= 2;
  if (withRange && (!zad::ReadLE(is, low) || !zad::ReadLE(is, high))) return false;
  m_ShowTables = tables != 0;
  for (unsigned i = 0; i < 3; ++i) {
    m_ShowKind[i] = words[i];
    m_AllSegments[i] = words[3 + i];
    m_AutoAxis[i] = words[6 + i];
    m_SegmentFrom[i] = DHGPoreSize(ranges[4 * i]);
    m_SegmentTo[i] = DHGPoreSize(ranges[4 * i + 1]);
    m_AxisFrom[i] = DHGPoreSize(ranges[4 * i + 2]);
    m_AxisTo[i] = DHGPoreSize(ranges[4 * i + 3]);
  }
  if (withRange) SetPressureRange(DJaxtilPressure(low), DJaxtilPressure(high));
  return true;
}

bool CReverberiReport::Write(std::ostream& os) {
  if (!CBaseReport::Write(os)) return false;
  zad::WriteLE<uint16_t>(os, m_ShowTables ? 1 : 0);
  for (const auto* a : {&m_ShowKind, &m_AllSegments, &m_AutoAxis})
    for (uint16_t w : *a) zad::WriteLE(os, w);
  for (unsigned i = 0; i < 3; ++i) {
    zad::WriteLE(os, m_SegmentFrom[i].GetValue());
    zad::WriteLE(os, m_SegmentTo[i].GetValue());
    zad::WriteLE(os, m_AxisFrom[i].GetValue());
    zad::WriteLE(os, m_AxisTo[i].GetValue());
  }
  zad::WriteLE(os, GetPressureRange().first.GetValue());
  zad::WriteLE(os, GetPressureRange().second.GetValue());
  return os.good();
}

unsigned CReverberiReport::GetDataSetCount() const {
  return (m_ShowTables ? 1u : 0u) + (m_ShowKind[0] ? 1u : 0u) + (m_ShowKind[1] ? 1u : 0u) + (m_ShowKind[2] ? 1u : 0u);
}

unsigned CReverberiReport::GetDataSetKind(unsigned index) const {
  unsigned i = 0;
  if (m_ShowTables && i++ == index) return kTables;
  for (unsigned k = 0; k < 3; ++k)
    if (m_ShowKind[k] && i++ == index) return k;
  return kTables;
}

CStr CReverberiReport::GetPageTitle(unsigned index) const {
  static const unsigned kSuffix[4] = {IDS_PAGE_CUMULATIVE, IDS_PAGE_LOG_DIFF, IDS_PAGE_MAP, IDS_PAGE_TABLES};
  return RvText(IDS_PAGE) + RvText(kSuffix[GetDataSetKind(index)]);
}

bool CReverberiReport::HasValidCalc() const { return m_Calc && m_Calc->IsValid(); }

bool CReverberiReport::Calculate(CJaxtilPreparedData& data) {
  m_Calc.reset();
  ClearMessages();
  const unsigned segments = data.GetSegmentCount();
  const unsigned pairs = segments >= 1 ? (segments - 1) / 2 : 0;
  if (pairs < 2) {
    AddMessageId(IDS_TOO_FEW_CYCLES);
    return false;
  }
  std::vector<std::shared_ptr<CNumInterpTable>> tables;
  for (unsigned j = 0; j < pairs; ++j) {
    const unsigned extrusion = 2 * j + 1, intrusion = 2 * j + 2;
    std::vector<double> x, y;
    if (const unsigned n = data.GetPointCount(extrusion); n > 0) {
      x.push_back(data.GetValue(extrusion, n - 1, CPorosityInfo::poreDiameter).GetValue());
      y.push_back(data.GetValue(extrusion, n - 1, CPorosityInfo::cumVolume).GetValue());
    }
    for (unsigned i = 0, n = data.GetPointCount(intrusion); i < n; ++i) {
      x.push_back(data.GetValue(intrusion, i, CPorosityInfo::poreDiameter).GetValue());
      y.push_back(data.GetValue(intrusion, i, CPorosityInfo::cumVolume).GetValue());
    }
    if (x.size() < 2) continue;
    if (!tables.empty()) {
      const CNumInterpTable& last = *tables.back();
      if (last.GetX()[last.GetCount() - 1] > x[0]) {
        // A re-intrusion that starts inside the previous curve: with only
        // one curve so far that one gives way, otherwise the series is
        // broken.
        if (tables.size() == 1) {
          tables.clear();
        } else {
          AddMessageId(IDS_INSIDE_PREVIOUS);
          return false;
        }
      }
    }
    auto table = std::make_shared<CNumInterpTable>(CNumInterpTable::kAkima);
    table->SetSortedPoints(static_cast<uint32_t>(x.size()), x.data(), y.data());
    tables.push_back(std::move(table));
  }
  m_Calc = std::make_shared<CReverberiCalc>(tables);
  if (!HasValidCalc()) {
    AddMessageId(IDS_TOO_FEW_CYCLES);
    return false;
  }
  return true;
}

bool CReverberiReport::PassesFilter(unsigned kind, double dmax) const {
  if (m_inInteractiveEditor) return true;
  if (kind > 2) return true;
  return m_AllSegments[kind] != 0 || (m_SegmentFrom[kind].GetValue() <= dmax && dmax <= m_SegmentTo[kind].GetValue());
}

const CFmtNum& CReverberiReport::RatioFormat() {
  // A fraction of the earlier cycle's volume: 0 to 1, two decimals.
  static const CFmtNum fmt(0.0, 1.0, 1.0, SNumFormatSpec{4, 2, 0}, SNumFormatSpec{0, 2, 0}, NoUnits());
  return fmt;
}

CReportDataItemBase* CReverberiReport::BuildTablePages(CReportPageData& page, CReportDataItemBase* anchor) const {
  CReportDataItemBase* last = anchor;
  if (!m_Calc) return last;
  static const unsigned kTitles[6] = {IDS_SIZE, IDS_RATIO, IDS_CUMULATIVE, IDS_INCREMENTAL, IDS_DIFF, IDS_LOG_DIFF};
  const CFmtNum* formats[6] = {&NHgPoro::HGPoreSizeFmt(),  &RatioFormat(),
                               &NHgPoro::IntrusionVolFmt(), &NHgPoro::IntrusionVolFmt(),
                               &NHgPoro::JaxtilDiffPoreVolumeFmt(), &NHgPoro::JaxtilLogDiffPoreVolumeFmt()};
  for (const SReverberiSegment& s : m_Calc->GetPairs()) {
    CReportStdTable t(&page, DmaxTitle(s.endX), 6, 75, 775);
    t.SetUnitsContext(GetHgPoroUnitsContext());
    CReportTableData* item = t.GetItem(last);
    for (uint16_t c = 0; c < 6; ++c) {
      t.SetColumnTitle(c, CFormattedText(RvText(kTitles[c])));
      t.SetColumnFormat(c, *formats[c]);
      t.RightAlignColumn(c);
      t.SetColumnWidth(c, 100);
    }
    for (const SReverberiRow& r : s.points) {
      const double v[6] = {r.x, r.ratio, r.cumulativeGain, r.incrementalGain, r.gainPerUnit, r.gainPerDecade};
      for (uint16_t c = 0; c < 6; ++c) t.AddColumnNumber(c, v[c]);
    }
    if (item) last = item;
  }
  return last;
}

CStr CReverberiReport::GetKindAxisTitle(unsigned kind) {
  if (kind == 0) return RvText(IDS_CUMULATIVE);
  if (kind == 1 || kind == 2) return CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::logDiffVolume, true);
  return CStr();
}

void CReverberiReport::SetupKindGraph(CReportGraphData& graph, unsigned kind) const {
  if (kind > 1) return;
  graph.SetViewFlag(1);
  graph.SetUnitsContext(GetHgPoroUnitsContext());
  graph.SetTitle(CFormattedText(RvText(kind == 0 ? IDS_GRAPH_CUMULATIVE : IDS_GRAPH_LOG_DIFF)));
  if (CReportGraphAxis* x = graph.AddAxis(0, 1, RvText(IDS_SIZE)))
    SetPoreSizeAxis(*x, m_inInteractiveEditor || m_AutoAxis[kind] != 0, m_AxisFrom[kind].GetValue(),
                    m_AxisTo[kind].GetValue());
  if (CReportGraphAxis* y = graph.AddAxis(2, 2, GetKindAxisTitle(kind))) {
    y->SetScale(true, true, true, 0, 0);
    y->SetUnits(NHgPoro::JaxtilPoreVolumeFmt().units);
  }
  AddKindCurves(graph, kind);
}

void CReverberiReport::AddKindCurves(CReportGraphData& graph, unsigned kind) const {
  graph.ClearCurves();
  if (!m_Calc) return;
  uint16_t n = 0;
  for (const SReverberiSegment& s : m_Calc->GetPairs()) {
    if (!PassesFilter(kind, s.endX)) continue;
    if (CReportGraphCurve* c = graph.AddCurve(CStr(), 1, 2, 0)) {
      c->SetTitle(DmaxTitle(s.endX));
      c->ApplySeriesStyle(1, n, 0);
      c->SetSmooth(1);
      c->SetDrawMode(1);
      c->SetPenStyle(0);
      c->SetVisible(true);
    }
    ++n;
  }
}

void CReverberiReport::FillKindGraph(CReportGraphData& graph, unsigned kind) const {
  if (kind > 1) return;
  if (CReportGraphAxis* x = graph.GetAxis(1)) x->SetTitle(CFormattedText(RvText(IDS_SIZE)));
  if (CReportGraphAxis* y = graph.GetAxis(2)) y->SetTitle(CFormattedText(GetKindAxisTitle(kind)));
  AddKindCurves(graph, kind);
  if (!HasValidCalc()) return;
  size_t n = 0;
  for (const SReverberiSegment& s : m_Calc->GetPairs()) {
    if (!PassesFilter(kind, s.endX)) continue;
    if (n >= graph.GetCurves().size()) break;
    std::vector<double> x, y;
    for (const SReverberiRow& r : s.points) {
      x.push_back(r.x);
      y.push_back(kind == 0 ? r.cumulativeGain : r.gainPerDecade);
    }
    graph.GetCurve(n++)->SetXYValues(x.data(), y.data(), x.size());
  }
}

void CReverberiReport::SetupMapGraph(CReportGraphData& graph) const {
  graph.SetUnitsContext(GetHgPoroUnitsContext());
  if (CReportGraphAxis* x = graph.AddAxis(0, 1, RvText(IDS_SIZE)))
    SetPoreSizeAxis(*x, m_inInteractiveEditor || m_AutoAxis[2] != 0, m_AxisFrom[2].GetValue(),
                    m_AxisTo[2].GetValue());
  if (CReportGraphAxis* y = graph.AddAxis(2, 2, GetKindAxisTitle(2))) {
    y->SetScale(true, true, true, 0, 0);
    y->SetUnits(NHgPoro::JaxtilPoreVolumeFmt().units);
  }
  if (CReportGraphAxis* z = graph.AddAxis(5, 4, RvText(IDS_DMAX))) {
    z->SetScale(false, true, true, 0, 0);
    z->SetUnits(NHgPoro::HGPoreSizeFmt().units);
  }
  if (CReportGraphExtraData* map = graph.CreateExtraData(1, 2, 4)) {
    map->SetFirstColumn(CDataSetColumn::Create());
    map->SetSecondColumn(CDataSetColumn::Create());
  }
}

std::vector<double> CReverberiReport::BuildLogSizeGrid() const {
  const CFmtNum& f = NHgPoro::HGPoreSizeFmt();
  double hi = f.minimum, lo = f.maximum;
  if (m_Calc)
    for (const SReverberiSegment& s : m_Calc->GetPairs()) {
      if (s.points.empty()) continue;
      hi = std::max(hi, s.points.front().x);
      lo = std::min(lo, s.points.back().x);
    }
  if (hi <= lo || f.Format(lo) == f.Format(hi)) {
    lo = f.minimum;
    hi = f.maximum;
  }
  std::vector<double> grid(kGridSize);
  const double top = std::log10(hi);
  const double step = (top - std::log10(lo)) / (kGridSize - 1);
  grid[0] = hi;
  for (unsigned i = 1; i + 1 < kGridSize; ++i) grid[i] = std::pow(10.0, top - i * step);
  grid[kGridSize - 1] = lo;
  return grid;
}

void CReverberiReport::FillMapGraph(CReportGraphData& graph) const {
  if (CReportGraphAxis* x = graph.GetAxis(1)) x->SetTitle(CFormattedText(RvText(IDS_SIZE)));
  if (CReportGraphAxis* y = graph.GetAxis(2)) y->SetTitle(CFormattedText(GetKindAxisTitle(2)));
  if (CReportGraphAxis* z = graph.GetAxis(4)) z->SetTitle(CFormattedText(RvText(IDS_DMAX)));
  CReportGraphExtraData* map = graph.GetExtraData();
  if (!map || !map->GetFirstColumn() || !map->GetSecondColumn()) return;
  map->GetFirstColumn()->Clear();
  map->GetSecondColumn()->Clear();
  map->ClearColumns();
  if (!HasValidCalc()) return;
  const std::vector<double> grid = BuildLogSizeGrid();
  for (double g : grid) map->GetFirstColumn()->AddNumber(g);
  if (CReportGraphAxis* x = graph.GetAxis(1)) x->SetRange(grid.back(), grid.front());
  const auto& segments = m_Calc->GetPairs();
  for (auto s = segments.rbegin(); s != segments.rend(); ++s) map->GetSecondColumn()->AddNumber(s->endX);
  for (auto s = segments.rbegin(); s != segments.rend(); ++s) {
    if (!PassesFilter(kMapGraph, s->endX) || s->points.empty()) continue;
    std::vector<double> x, y;
    for (const SReverberiRow& r : s->points) {
      x.push_back(r.x);
      y.push_back(r.gainPerDecade);
    }
    CNumInterpTable table(CNumInterpTable::kAkima);
    table.SetPointsReversed(static_cast<uint32_t>(x.size()), x.data(), y.data());
    auto column = CDataSetColumn::Create();
    for (double g : grid) column->AddNumber(table.Evaluate(g));
    map->AddColumn(std::move(column));
  }
}

CReportDataItemBase* CReverberiReport::BuildPage(unsigned index, CJaxtilPreparedData&, CReportPageData& page,
                                                 CReportDataItemBase* anchor) {
  if (!HasValidCalc() || HasMessages()) {
    if (!HasMessages()) AddMessageId(IDS_TOO_FEW_CYCLES);
    return AddMessagesTable(page, anchor);
  }
  const unsigned kind = GetDataSetKind(index);
  if (kind == kTables) return BuildTablePages(page, anchor);
  if (kind == kMapGraph) {
    CReportGraphData* graph = page.AddGraph(nullptr, 75, 775);
    if (!graph) return anchor;
    graph->SetRect(CRect4{75, 0, 775, 650}, true);
    SetupMapGraph(*graph);
    FillMapGraph(*graph);
    return graph;
  }
  CReportGraphData* graph = page.AddGraph(nullptr, 75, 775);
  if (!graph) return anchor;
  graph->SetRect(CRect4{75, 0, 775, anchor ? 200 : 600}, true);
  if (anchor) graph->PlaceAfter(anchor, 6);
  SetupKindGraph(*graph, kind);
  FillKindGraph(*graph, kind);
  return graph;
}

CReportDataItemBase* CReverberiReport::AddOptionsTable(bool withLabels, CReportPageData& page,
                                                       CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(withLabels, &page, CFormattedText(RvText(IDS_NAME)), 75, 775);
  if (!table) return anchor;
  CReportDataItemBase* item = table->GetItem(anchor);
  table->AddBoolRow(IDS_TABLES, m_ShowTables);
  const auto selection = UnitSelection_Poresize();
  const bool radius = selection && selection->GetCurrent() == 3;
  for (unsigned i = 0; i < 3; ++i) {
    CStr label = RvText(IDS_KIND_FIRST + i);
    if (radius) label.Replace(LowerWord(IDS_DIAMETER), LowerWord(IDS_RADIUS));
    table->AddBoolTextRow(label, m_ShowKind[i] != 0);
    if (!m_ShowKind[i]) continue;
    table->AddBoolRow(IDS_ALL_SEGMENTS, m_AllSegments[i] != 0);
    if (!m_AllSegments[i])
      table->AddRow(CFormattedText(CStr(static_cast<unsigned>(IDS_RANGE))), FormatRange(m_SegmentFrom[i], m_SegmentTo[i]));
    table->AddBoolRow(IDS_AUTO_AXIS, m_AutoAxis[i] != 0);
    if (!m_AutoAxis[i])
      table->AddRow(CFormattedText(CStr(static_cast<unsigned>(IDS_RANGE))), FormatRange(m_AxisFrom[i], m_AxisTo[i]));
  }
  return item;
}

bool CReverberiReport::EditOptions(CQdEditor* editor) { return NHgPoro::OpenReportEditor(*this, editor); }
