#include "porosimetry/reports/MaterialCompressibility.h"

#include "porosimetry/reports/HgReportCopy.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr Text(unsigned id) { return CStr(id); }

}  // namespace

CMaterialCompressibility::CMaterialCompressibility() {
  SetName(Text(IDS_NAME));
  CMaterialCompressibility::Reset();
}

void CMaterialCompressibility::Reset() {
  CJaxtilReport::Reset();
  m_showGraph = true;
  m_showTable = false;
  m_fitLow = DJaxtilPressure(NHgPoro::JaxtilPressureFmt().minimum);
  m_fitHigh = DJaxtilPressure(NHgPoro::JaxtilPressureFmt().maximum);
  m_rmsResidual = m_linearCoefficient = m_quadraticCoefficient = 0;
  m_fitPressures.clear();
  m_excludedPressures.clear();
  m_fitVolumes.clear();
  m_excludedVolumes.clear();
  m_fittedVolumes.clear();
}

bool CMaterialCompressibility::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!CBaseReport::Read(is)) return false;
  if (v > 1) {
    uint16_t graph = 0, table = 0;
    double low = 0, high = 0;
    if (!zad::ReadLE<uint16_t>(is, graph) || !zad::ReadLE<uint16_t>(is, table) || !zad::ReadLE<double>(is, low) ||
        !zad::ReadLE<double>(is, high))
      return false;
    m_showGraph = graph != 0;
    m_showTable = table != 0;
    m_fitLow = DJaxtilPressure(low);
    m_fitHigh = DJaxtilPressure(high);
  }
  if (v > 2) {
    double low = 0, high = 0;
    if (!zad::ReadLE<double>(is, low) || !zad::ReadLE<double>(is, high)) return false;
    SetPressureRange(DJaxtilPressure(low), DJaxtilPressure(high));
  }
  return true;
}

bool CMaterialCompressibility::Write(std::ostream& os) {
  if (!CBaseReport::Write(os)) return false;
  zad::WriteLE<uint16_t>(os, m_showGraph ? 1 : 0);
  zad::WriteLE<uint16_t>(os, m_showTable ? 1 : 0);
  zad::WriteLE<double>(os, m_fitLow.GetValue());
  zad::WriteLE<double>(os, m_fitHigh.GetValue());
  zad::WriteLE<double>(os, GetPressureRange().first.GetValue());
  zad::WriteLE<double>(os, GetPressureRange().second.GetValue());
  return os.good();
}

bool CMaterialCompressibility::FitCompressibility(const CJaxtilPreparedData& data, CQuadraticFit& fit) {
  m_fitPressures.clear();
  m_excludedPressures.clear();
  m_fitVolumes.clear();
  m_excludedVolumes.clear();
  m_fittedVolumes.clear();
  m_rmsResidual = m_linearCoefficient = m_quadraticCoefficient = 0;
  if ((data.GetStatus() & 15u) < 3) return false;
  const double a = GetPressureRange().first.GetValue(), b = GetPressureRange().second.GetValue();
  const double lower = std::min(a, b), upper = std::max(a, b);
  for (unsigned i = 0; i < data.GetPointCount(0); ++i) {
    const double x = data.GetValue(0, i, CPorosityInfo::pressure).GetValue();
    const double y = data.GetValue(0, i, CPorosityInfo::rawCumVolume).GetValue();
    if (x >= m_fitLow.GetValue() && x >= lower && x <= m_fitHigh.GetValue() && x <= upper) {
      m_fitPressures.push_back(x);
      m_fitVolumes.push_back(y);
    } else {
      m_excludedPressures.push_back(x);
      m_excludedVolumes.push_back(y);
    }
  }
  fit.Fit(m_fitPressures, m_fitVolumes);
  if ((fit.status & 15u) < 3) {
    m_fittedVolumes.assign(m_fitPressures.size(), 0.0);
    return false;
  }
  double sum = 0;
  for (size_t i = 0; i < m_fitPressures.size(); ++i) {
    m_fittedVolumes.push_back(fit.Evaluate(m_fitPressures[i]));
    const double d = m_fittedVolumes[i] - m_fitVolumes[i];
    sum += d * d;
  }
  m_rmsResidual = std::sqrt(sum / static_cast<double>(m_fitPressures.size()));
  m_linearCoefficient = fit.b;
  m_quadraticCoefficient = fit.c;
  return true;
}

void CMaterialCompressibility::AddResultRows(CReportOptionsTable& results) const {
  if (m_linearCoefficient != 0 || m_quadraticCoefficient != 0 || m_rmsResidual != 0) {
    AddReportValueRowById(results, IDS_LINEAR, DLinearCompressibility(m_linearCoefficient), nullptr);
    AddReportValueRowById(results, IDS_QUADRATIC, DQuadraticCompressibility(m_quadraticCoefficient), nullptr);
    AddReportValueRowById(results, IDS_RMS, DJaxtilPoreVolume(m_rmsResidual), nullptr);
  } else {
    for (unsigned id : {IDS_LINEAR, IDS_QUADRATIC, IDS_RMS}) results.AddIdRow(id, Text(IDS_NOT_COMPUTED));
  }
}

CMaterialCompressibility::EPageKind CMaterialCompressibility::PageKind(unsigned index) const {
  if (m_showGraph) return index == 0 ? kGraphPage : kTablePage;
  return kTablePage;
}

CStr CMaterialCompressibility::GetPageTitle(unsigned index) const {
  const bool known = index < GetDataSetCount();
  const CStr suffix = !known ? CStr() : Text(PageKind(index) == kGraphPage ? IDS_GRAPH_SUFFIX : IDS_TABLE_SUFFIX);
  return Text(IDS_NAME) + CStr(u" ") + suffix;
}

CReportDataItemBase* CMaterialCompressibility::BuildPage(unsigned index, CJaxtilPreparedData& data,
                                                         CReportPageData& page, CReportDataItemBase* anchor) {
  const CStr status = data.GetStatusText();
  if (!status.IsEmpty()) {
    AddMessage(status);
    return AddMessagesTable(page, anchor);
  }
  CQuadraticFit fit;
  fit.status = CQuadraticFit::kNotComputed;
  if (!FitCompressibility(data, fit)) {
    if (!HasMessages()) AddMessageId(IDS_NOT_FITTED);
    return AddMessagesTable(page, anchor);
  }
  CReportOptionsTable results(&page, CFormattedText(Text(IDS_RESULTS)), 75, 775);
  results.SetUnitsContext(GetHgPoroUnitsContext());
  AddResultRows(results);
  CReportDataItemBase* table = results.GetItem(anchor);
  const size_t fitted = std::min(m_fitPressures.size(), m_fitVolumes.size());
  if (PageKind(index) == kGraphPage) {
    CReportGraphData* graph = page.AddGraph(table, 75, 775);
    if (!graph) return table;
    graph->SetViewFlag(1);
    graph->SetTitle(CFormattedText(Text(IDS_NAME)));
    graph->SetUnitsContext(GetHgPoroUnitsContext());
    if (CReportGraphAxis* x = graph->AddAxis(0, 1, Text(19295))) {
      x->SetScale(true, true, true, 0, 0);
      x->SetUnits(NHgPoro::JaxtilPressureFmt().units);
    }
    if (CReportGraphAxis* y = graph->AddAxis(2, 2, Text(IDS_VOLUME_AXIS))) {
      y->SetScale(true, true, true, 0, 0);
      y->SetUnits(NHgPoro::JaxtilPoreVolumeFmt().units);
    }
    if (CReportGraphCurve* points = graph->AddCurve(Text(IDS_MEASURED), 1, 2, 0)) {
      points->SetDrawMode(2);
      points->SetSymbol(4, false);
      points->SetLineColor(0x0000DC00);
      points->SetXYValues(m_fitPressures.data(), m_fitVolumes.data(), fitted);
    }
    if (CReportGraphCurve* line = graph->AddCurve(Text(IDS_FIT), 1, 2, 0)) {
      line->SetDrawMode(1);
      line->SetLineColor(0x00FF0000);
      line->SetXYValues(m_fitPressures.data(), m_fittedVolumes.data(),
                        std::min(m_fitPressures.size(), m_fittedVolumes.size()));
    }
    return graph;
  }
  CReportStdTable t(&page, CFormattedText(Text(IDS_NAME)), 4, 75, 775);
  CReportTableData* item = t.GetItem(table);
  const unsigned titles[4] = {IDS_PRESSURE_COLUMN, IDS_MEASURED, IDS_FIT, IDS_DIFFERENCE};
  for (uint16_t c = 0; c < 4; ++c) {
    t.SetColumnTitle(c, CFormattedText(Text(titles[c])));
    t.CenterColumn(c);
    t.SetColumnFormat(c, c == 0 ? NHgPoro::JaxtilPressureFmt() : NHgPoro::JaxtilPoreVolumeFmt());
  }
  t.AddColumnNumbers(0, m_fitPressures);
  t.AddColumnNumbers(1, m_fitVolumes);
  t.AddColumnNumbers(2, m_fittedVolumes);
  for (size_t i = 0; i < m_fitPressures.size() && i < m_fittedVolumes.size() && i < m_fitVolumes.size(); ++i)
    t.AddColumnNumber(3, m_fittedVolumes[i] - m_fitVolumes[i]);
  return item;
}

CReportDataItemBase* CMaterialCompressibility::AddOptionsTable(bool withLabels, CReportPageData& page,
                                                               CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(withLabels, &page, CFormattedText(Text(IDS_NAME)), 75, 775);
  if (!table) return anchor;
  AddReportValueRowById(*table, IDS_FIT_LOW, m_fitLow, nullptr);
  AddReportValueRowById(*table, IDS_FIT_HIGH, m_fitHigh, nullptr);
  table->AddBoolRow(IDS_SHOW_GRAPH, m_showGraph);
  table->AddBoolRow(IDS_SHOW_TABLE, m_showTable);
  return table->GetItem(anchor);
}

bool CMaterialCompressibility::EditOptions(CQdEditor* editor) { return NHgPoro::OpenReportEditor(*this, editor); }
