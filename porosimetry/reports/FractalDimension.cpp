#include "porosimetry/reports/FractalDimension.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "porosimetry/reports/HgReportCopy.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr FdText(unsigned id) { return CStr(id); }

bool ReadFdBool(std::istream& is, bool& b) {
  uint16_t w = 0;
  if (!zad::ReadLE(is, w)) return false;
  b = w != 0;
  return true;
}

void AddLogAxes(CReportGraphData& graph, unsigned xTitle, unsigned yTitle) {
  if (CReportGraphAxis* x = graph.AddAxis(0, 1, FdText(xTitle))) {
    x->SetScale(false, true, true, 0, 0);
    x->SetUnits(NHgPoro::JaxtilPressureFmt().units);
  }
  if (CReportGraphAxis* y = graph.AddAxis(2, 2, FdText(yTitle))) {
    y->SetScale(false, true, true, 0, 0);
    y->SetUnits(NHgPoro::JaxtilPoreVolumeFmt().units);
  }
}

}  // namespace

CFractalDimension::CFractalDimension() {
  SetName(FdText(IDS_NAME));
  CFractalDimension::Reset();
}

CFractalDimension::CFractalDimension(const CFractalDimension& o) : CFractalDimension() { *this = o; }

CFractalDimension& CFractalDimension::operator=(const CFractalDimension& o) {
  if (this == &o) return *this;
  NHgPoro::CopyReportBase(o, *this);
  m_showThresholdGraph = o.m_showThresholdGraph;
  m_showGraph1 = o.m_showGraph1;
  m_showTable1 = o.m_showTable1;
  m_low1 = o.m_low1;
  m_high1 = o.m_high1;
  m_showGraph2 = o.m_showGraph2;
  m_showTable2 = o.m_showTable2;
  m_low2 = o.m_low2;
  m_high2 = o.m_high2;
  m_thresholdPressure = o.m_thresholdPressure;
  m_thresholdEntered = o.m_thresholdEntered;
  m_rmsResidual = o.m_rmsResidual;
  m_fitPressures = o.m_fitPressures;
  m_fitVolumes = o.m_fitVolumes;
  m_excludedPressures = o.m_excludedPressures;
  m_excludedVolumes = o.m_excludedVolumes;
  m_fittedVolumes = o.m_fittedVolumes;
  return *this;
}

void CFractalDimension::Reset() {
  CJaxtilReport::Reset();
  const CFmtNum& f = NHgPoro::JaxtilPressureFmt();
  m_showThresholdGraph = false;
  m_showGraph1 = true;
  m_showTable1 = false;
  m_low1 = DJaxtilPressure(f.minimum);
  m_high1 = DJaxtilPressure(f.maximum);
  m_showGraph2 = true;
  m_showTable2 = false;
  m_low2 = DJaxtilPressure(f.minimum);
  m_high2 = DJaxtilPressure(f.minimum);
  m_thresholdPressure = 0;
  m_thresholdEntered = false;
  m_rmsResidual = 0;
  m_fitPressures.clear();
  m_fitVolumes.clear();
  m_excludedPressures.clear();
  m_excludedVolumes.clear();
  m_fittedVolumes.clear();
}

bool CFractalDimension::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!CBaseReport::Read(is)) return false;
  if (v < 2) return true;
  double skip = 0, a = 0, b = 0;
  if (v == 4 && !zad::ReadLE(is, skip)) return false;
  if (v >= 4) {
    if (!ReadFdBool(is, m_showThresholdGraph)) return false;
  } else {
    m_showThresholdGraph = false;
  }
  if (!ReadFdBool(is, m_showGraph1) || !ReadFdBool(is, m_showTable1) || !zad::ReadLE(is, a) || !zad::ReadLE(is, b))
    return false;
  m_low1 = DJaxtilPressure(a);
  m_high1 = DJaxtilPressure(b);
  if (v == 3 && !zad::ReadLE(is, skip)) return false;
  if (!ReadFdBool(is, m_showGraph2) || !ReadFdBool(is, m_showTable2) || !zad::ReadLE(is, a) || !zad::ReadLE(is, b))
    return false;
  m_low2 = DJaxtilPressure(a);
  m_high2 = DJaxtilPressure(b);
  if (v == 3 && !zad::ReadLE(is, skip)) return false;
  if (v >= 6) {
    if (!zad::ReadLE(is, a) || !zad::ReadLE(is, b)) return false;
    SetPressureRange(DJaxtilPressure(a), DJaxtilPressure(b));
  }
  return true;
}

bool CFractalDimension::Write(std::ostream& os) {
  if (!CBaseReport::Write(os)) return false;
  for (bool b : {m_showThresholdGraph, m_showGraph1, m_showTable1}) zad::WriteLE<uint16_t>(os, b ? 1 : 0);
  zad::WriteLE(os, m_low1.GetValue());
  zad::WriteLE(os, m_high1.GetValue());
  for (bool b : {m_showGraph2, m_showTable2}) zad::WriteLE<uint16_t>(os, b ? 1 : 0);
  zad::WriteLE(os, m_low2.GetValue());
  zad::WriteLE(os, m_high2.GetValue());
  zad::WriteLE(os, GetPressureRange().first.GetValue());
  zad::WriteLE(os, GetPressureRange().second.GetValue());
  return os.good();
}

bool CFractalDimension::FitRange(unsigned range, const CJaxtilPreparedData& data, CPowerLawFit& fit) {
  m_thresholdEntered = data.GetThresholdPressure(m_thresholdPressure);
  double low = 0, high = 0;
  switch (range) {
    case kThresholdRange: low = m_thresholdPressure; high = NHgPoro::JaxtilPressureFmt().maximum; break;
    case kWindow2: low = m_low2.GetValue(); high = m_high2.GetValue(); break;
    case kWindow1: low = m_low1.GetValue(); high = m_high1.GetValue(); break;
    default: break;
  }
  m_fitPressures.clear();
  m_fitVolumes.clear();
  m_excludedPressures.clear();
  m_excludedVolumes.clear();
  m_fittedVolumes.clear();
  m_rmsResidual = 0;
  const unsigned n = data.GetSegmentCount() > 0 ? data.GetPointCount(0) : 0;
  for (unsigned i = 0; i < n; ++i) {
    const double P = data.GetValue(0, i, CPorosityInfo::pressure).GetValue();
    const double V = data.GetValue(0, i, CPorosityInfo::cumVolume).GetValue();
    if (P < m_thresholdPressure || V <= 1e-6) continue;
    if (low <= P && P <= high) {
      m_fitPressures.push_back(P);
      m_fitVolumes.push_back(V);
    } else {
      m_excludedPressures.push_back(P);
      m_excludedVolumes.push_back(V);
    }
  }
  if (m_fitPressures.empty()) return false;
  if (m_fitPressures.size() == 1) {
    m_fittedVolumes.push_back(0);
    return false;
  }
  fit.Fit(m_fitPressures, m_fitVolumes, 0.0);
  const double slope = fit.GetRegression().Slope(), intercept = fit.GetRegression().Intercept();
  double sum = 0;
  for (size_t i = 0; i < m_fitPressures.size(); ++i) {
    const double P = m_fitPressures[i];
    const double v = P > 0 ? std::exp(intercept + slope * std::log(P)) : 0.0;
    m_fittedVolumes.push_back(v);
    sum += (v - m_fitVolumes[i]) * (v - m_fitVolumes[i]);
  }
  m_rmsResidual = std::sqrt(sum / static_cast<double>(m_fitPressures.size()));
  return true;
}

void CFractalDimension::FillThresholdCurve(CReportGraphCurve& curve) const {
  // The cumulative volume against the pressure above the threshold (the
  // pressure itself on the y axis would only draw a straight line).
  std::vector<double> x, y;
  for (size_t i = 0; i < m_fitPressures.size() && i < m_fitVolumes.size(); ++i) {
    const double d = m_fitPressures[i] - m_thresholdPressure;
    if (d < 0) continue;
    x.push_back(d);
    y.push_back(m_fitVolumes[i]);
  }
  curve.SetXYValues(x.data(), y.data(), x.size());
}

unsigned CFractalDimension::KindOf(unsigned index) const {
  unsigned kinds[5], k = 0;
  if (m_showThresholdGraph) kinds[k++] = 1;
  if (m_showGraph2) kinds[k++] = 2;
  if (m_showTable2) kinds[k++] = 3;
  if (m_showGraph1) kinds[k++] = 4;
  if (m_showTable1) kinds[k++] = 5;
  return index < k ? kinds[index] : 0;
}

unsigned CFractalDimension::GetDataSetCount() const {
  return unsigned{m_showThresholdGraph} + m_showGraph2 + m_showTable2 + m_showGraph1 + m_showTable1;
}

CStr CFractalDimension::GetPageTitle(unsigned index) const {
  switch (KindOf(index)) {
    case 1: return FdText(IDS_THRESHOLD_TITLE);
    case 2: return FormatText(CStr(u"%s %s"), {FdText(IDS_WINDOW2), FdText(IDS_GRAPH_SUFFIX)});
    case 4: return FormatText(CStr(u"%s %s"), {FdText(IDS_WINDOW1), FdText(IDS_GRAPH_SUFFIX)});
    case 5: return FormatText(CStr(u"%s %s"), {FdText(IDS_WINDOW1), FdText(IDS_TABLE_SUFFIX)});
    default: return FormatText(CStr(u"%s %s"), {FdText(IDS_WINDOW2), FdText(IDS_TABLE_SUFFIX)});
  }
}

CReportDataItemBase* CFractalDimension::BuildPage(unsigned index, CJaxtilPreparedData& data, CReportPageData& page,
                                                  CReportDataItemBase* anchor) {
  const CStr status = data.GetStatusText();
  if (!status.IsEmpty()) {
    AddMessage(status);
    return AddMessagesTable(page, anchor);
  }
  const unsigned kind = KindOf(index);
  const unsigned range = kind == 1 ? kThresholdRange : kind <= 3 ? kWindow2 : kWindow1;
  CPowerLawFit fit;
  if (!FitRange(range, data, fit)) {
    if (!HasMessages()) AddMessageId(IDS_NOT_FITTED);
    return AddMessagesTable(page, anchor);
  }
  if (kind == 1) {
    CReportGraphData* graph = page.AddGraph(anchor, 75, 775);
    if (!graph) return anchor;
    graph->SetTitle(CFormattedText(FdText(IDS_THRESHOLD_TITLE)));
    graph->SetUnitsContext(GetHgPoroUnitsContext());
    AddLogAxes(*graph, IDS_THRESHOLD_X, IDS_THRESHOLD_Y);
    if (CReportGraphCurve* c = graph->AddCurve(FdText(IDS_FIT), 1, 2, 0)) {
      c->SetDrawMode(3);
      c->SetSymbol(7, false);
      c->SetLineColor(0x00FF0000);
      FillThresholdCurve(*c);
    }
    return graph;
  }
  const bool window2 = range == kWindow2;
  CReportOptionsTable results(&page, CFormattedText(FdText(window2 ? IDS_RESULTS2 : IDS_RESULTS1)), 75, 775);
  results.SetUnitsContext(GetHgPoroUnitsContext());
  CFormattedText threshold(FormatText(CStr(u"{%%0%%} (%s)"), {FdText(m_thresholdEntered ? IDS_ENTERED : IDS_COMPUTED)}));
  threshold.AddValue(DJaxtilPressure(m_thresholdPressure));
  results.AddRow(CFormattedText(FdText(IDS_THRESHOLD)), threshold);
  results.AddFormattedRangeRow(FdText(IDS_WINDOW), window2 ? m_low2 : m_low1, window2 ? m_high2 : m_high1, nullptr);
  results.AddNumberRow(IDS_DIMENSION, 3, 3.0 - fit.GetRegression().Slope(), nullptr);
  AddReportValueRowById(results, IDS_RMS, DJaxtilPoreVolume(m_rmsResidual), nullptr);
  CReportDataItemBase* table = results.GetItem(anchor);
  const unsigned title = window2 ? IDS_GRAPH2 : IDS_GRAPH1;
  if (kind == 2 || kind == 4) {
    CReportGraphData* graph = page.AddGraph(table, 75, 775);
    if (!graph) return table;
    graph->SetViewFlag(1);
    graph->SetTitle(CFormattedText(FdText(title)));
    graph->SetUnitsContext(GetHgPoroUnitsContext());
    AddLogAxes(*graph, IDS_X_AXIS, IDS_Y_AXIS);
    const size_t n = std::min(m_fitPressures.size(), m_fitVolumes.size());
    if (CReportGraphCurve* c = graph->AddCurve(FdText(IDS_MEASURED), 1, 2, 0)) {
      c->SetDrawMode(2);
      c->SetSymbol(4, false);
      c->SetLineColor(0x0000DC00);
      c->SetXYValues(m_fitPressures.data(), m_fitVolumes.data(), n);
    }
    if (CReportGraphCurve* c = graph->AddCurve(FdText(IDS_FIT), 1, 2, 0)) {
      c->SetDrawMode(1);
      c->SetLineColor(0x00FF0000);
      c->SetXYValues(m_fitPressures.data(), m_fittedVolumes.data(), std::min(m_fitPressures.size(), m_fittedVolumes.size()));
    }
    return graph;
  }
  CReportStdTable t(&page, CFormattedText(FdText(title)), 4, 75, 775);
  CReportTableData* item = t.GetItem(table);
  const unsigned titles[4] = {19454, IDS_FIT, IDS_MEASURED, IDS_DIFFERENCE};
  for (uint16_t c = 0; c < 4; ++c) {
    t.SetColumnTitle(c, CFormattedText(FdText(titles[c])));
    t.SetColumnFormat(c, c == 0 ? NHgPoro::JaxtilPressureFmt() : NHgPoro::JaxtilPoreVolumeFmt());
  }
  t.AddColumnNumbers(0, m_fitPressures);
  t.AddColumnNumbers(1, m_fittedVolumes);
  t.AddColumnNumbers(2, m_fitVolumes);
  for (size_t i = 0; i < m_fitVolumes.size() && i < m_fittedVolumes.size(); ++i)
    t.AddColumnNumber(3, m_fittedVolumes[i] - m_fitVolumes[i]);
  return item;
}

CReportDataItemBase* CFractalDimension::AddOptionsTable(bool withLabels, CReportPageData& page,
                                                        CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(withLabels, &page, CFormattedText(FdText(IDS_NAME)), 75, 775);
  if (!table) return anchor;
  table->AddBoolRow(20197, m_showThresholdGraph);
  table->AddIdRow(20198, CStr());
  AddReportValueRowById(*table, 20192, m_low2, nullptr);
  AddReportValueRowById(*table, 20193, m_high2, nullptr);
  table->AddBoolRow(20194, m_showGraph2);
  table->AddBoolRow(20195, m_showTable2);
  table->AddIdRow(20199, CStr());
  AddReportValueRowById(*table, 20192, m_low1, nullptr);
  AddReportValueRowById(*table, 20193, m_high1, nullptr);
  table->AddBoolRow(20194, m_showGraph1);
  table->AddBoolRow(20195, m_showTable1);
  return table->GetItem(anchor);
}

bool CFractalDimension::EditOptions(CQdEditor* editor) { return NHgPoro::OpenReportEditor(*this, editor); }
