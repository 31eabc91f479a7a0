// The graphs of the differential hysteresis report: the three maps of the
// hysteresis grid (cells of pore width against the series' limiting width,
// holding the density or the increment of each cell) and the distributions
// of the series. The renderer draws the grid as a density map because the
// value axis is hidden.
#include <algorithm>
#include <cmath>
#include <set>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitTypes.h"
#include "gasads/reports/DiffHysteresisReport.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"

namespace {

CStr Id(unsigned id) { return CStr(id); }

bool Usable(const std::shared_ptr<CDFTCalc>& c) { return c && c->IsSuccess(); }

CStr WithUnit(const CFmtNum& fmt, double v) { return fmt.Format(v) + CStr(u" ") + fmt.units.GetLabel(); }

const CUnits& DensityUnits() {
  static const CUnits units = UT_DifferentialVolume().Combine(UT_SmallLength_Inv());
  return units;
}

// The last line of a script's error: the exception and its message, not the
// traceback before it.
CStr LastLine(const CStr& text) {
  std::u16string t = text.Std();
  while (!t.empty() && (t.back() == u'\n' || t.back() == u'\r' || t.back() == u' ')) t.pop_back();
  const size_t at = t.find_last_of(u"\r\n");
  return CStr(at == std::u16string::npos ? t : t.substr(at + 1));
}

double ColumnMax(const CDataSetColumn::Ptr& c) {
  if (!c || c->GetCount() == 0) return 0.0;
  const std::vector<double>& v = c->GetNumbers();
  return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
}

}  // namespace

void CDiffHysteresisReport::SetupMapAxes(CReportGraphData& graph, int kind) const {
  graph.SetUnitsContext(GetGasLibUnitsContext());
  if (CReportGraphAxis* x = graph.AddAxis(0, 1, Id(IDS_WIDTH_AXIS))) {
    x->SetUnits(PoreWidthFmt().units);
    x->SetScale(false, true, true, 0, 0);
  }
  const bool increment = kind != kContourMap && kind != kDensityMap;
  if (CReportGraphAxis* z = graph.AddAxis(3, 2, Id(increment ? IDS_INCREMENT_AXIS : IDS_DENSITY_AXIS))) {
    z->SetUnits(increment ? PoreVolumeFmt().units : DensityUnits());
    // Hidden: the graph window then shows the grid as a density map.
    z->visible = false;
  }
  if (CReportGraphAxis* y = graph.AddAxis(2, 3, Id(IDS_LIMIT_AXIS))) {
    y->SetUnits(PoreWidthFmt().units);
    y->SetScale(false, true, true, 0, 0);
  }
  CReportGraphExtraData* extra = graph.CreateExtraData(1, 2, 3);
  extra->SetFirstColumn(CDataSetColumn::Create());
  extra->SetSecondColumn(CDataSetColumn::Create());
}

void CDiffHysteresisReport::BuildMapGraph(CReportGraphData& graph, int kind) const {
  graph.SetTitle(CFormattedText(Id(kind == kContourMap   ? IDS_CONTOUR_TITLE
                                   : kind == kDensityMap ? IDS_DENSITY_TITLE
                                                         : IDS_INCREMENT_TITLE)));
  graph.ClearCurves();
  CReportGraphExtraData* extra = graph.GetExtraData();
  if (!extra) return;
  if (!extra->GetFirstColumn()) extra->SetFirstColumn(CDataSetColumn::Create());
  if (!extra->GetSecondColumn()) extra->SetSecondColumn(CDataSetColumn::Create());
  CDataSetColumn& xs = *extra->GetFirstColumn();
  CDataSetColumn& ys = *extra->GetSecondColumn();
  xs.Clear();
  ys.Clear();
  extra->ClearColumns();
  extra->ClearContours();
  if (!IsComplete()) return;

  const bool density = kind == kContourMap || kind == kDensityMap;
  CFormattedText subtitle(Id(density ? IDS_DENSITY_WORD : IDS_INCREMENT_WORD) + CStr(u"\n") + Id(IDS_TOTAL_VOLUME) +
                          CStr(u": {%0%}\n") + Id(IDS_TOTAL_INCREMENT) + CStr(u": {%1%}\n"));
  subtitle.AddValue(DPoreVolume(hysteresis_->GetTotalPoreVolume()));
  subtitle.AddValue(DPoreVolume(hysteresis_->GetTotalGain()));

  const size_t rows = hysteresis_->GetGroupCount();
  std::set<double> edges;
  for (size_t r = 0; r < rows; ++r)
    for (const SHysteresisBin& b : hysteresis_->GetGroup(r)) edges.insert(b.upper);
  const std::vector<double> x(edges.begin(), edges.end());
  for (double v : x) xs.AddNumber(v);

  for (size_t r = 0; r < rows; ++r) {
    const std::vector<SHysteresisBin> cells = hysteresis_->GetGroup(r);
    ys.AddNumber(cells.empty() ? 0.0 : cells.front().limit);
    CDataSetColumn::Ptr z = CDataSetColumn::Create();
    size_t cursor = 0;
    for (double edge : x) {
      if (cursor >= cells.size()) {
        z->AddNumber(0.0);
        continue;
      }
      const SHysteresisBin& c = cells[cursor];
      if (std::fabs(c.upper - edge) < 0.001 * c.upper) {
        z->AddNumber(c.HasBothFlags() ? (density ? c.GetGainDensity() : c.GetGain()) : 0.0);
        ++cursor;
      } else {
        z->AddNumber(0.0);
      }
    }
    extra->AddColumn(z);
  }

  if (kind == kContourMap && !IsInterpreterUsable()) {
    // The cells stay; the contours need the script. Pages are also built
    // while printing or writing files, so the note goes onto the page and
    // into the event log, never into a message box.
    subtitle.SetText(subtitle.GetText() + Id(IDS_NO_INTERPRETER) + CStr(u"\n"));
    LogWarningId(IDS_NO_INTERPRETER, 2);
  } else if (kind == kContourMap && GetContourFill()) {
    // A failed contour script leaves the cells without contours; the map
    // says so, or it would pass for one whose grid has none to draw.
    const CStr failed = GetContourFill()(*extra);
    if (!failed.IsEmpty())
      subtitle.SetText(subtitle.GetText() + FormatTextWith(Id(IDS_CONTOUR_FAILED), LastLine(failed).ToWide()) +
                       CStr(u"\n"));
  }
  graph.SetSubtitle(subtitle);
}

void CDiffHysteresisReport::ZoomMapAxes(CReportGraphData& graph) {
  const CReportGraphExtraData* extra = graph.GetExtraData();
  CReportGraphAxis* xAxis = graph.GetAxis(1);
  CReportGraphAxis* yAxis = graph.GetAxis(3);
  if (!extra || !xAxis || !yAxis || !extra->GetFirstColumn() || !extra->GetSecondColumn()) return;
  const std::vector<double>& x = extra->GetFirstColumn()->GetNumbers();
  const std::vector<double>& y = extra->GetSecondColumn()->GetNumbers();
  if (x.empty() || y.empty()) return;
  const double low = std::min(x.front(), y.front());
  double high = 0.0;
  const size_t columns = extra->GetColumnCount();
  if (columns < 2) {
    high = x.back();
  } else {
    double largest = 0.0;
    for (size_t t = 1; t < columns; ++t) largest = std::max(largest, ColumnMax(extra->GetColumn(t)));
    const double threshold = largest / 100.0;
    for (size_t t = 1; t < columns; ++t) {
      const CDataSetColumn::Ptr& c = extra->GetColumn(t);
      if (!c || c->GetNumbers().size() != x.size()) break;
      const std::vector<double>& z = c->GetNumbers();
      for (size_t j = 1; j < z.size(); ++j)
        if (z[j] > threshold && t < y.size()) high = std::max(high, std::max(y[t], x[j]));
    }
    if (high == 0.0) high = x.back();
  }
  for (CReportGraphAxis* a : {xAxis, yAxis}) a->SetScale(a->IsLinear(), false, false, low, high);
}

void CDiffHysteresisReport::SetupSeriesAxes(CReportGraphData& graph) const {
  graph.SetTitle(CFormattedText(Id(IDS_SERIES_GRAPH)));
  graph.SetUnitsContext(GetGasLibUnitsContext());
  if (CReportGraphAxis* x = graph.AddAxis(0, 1, Id(IDS_SERIES_AXIS))) {
    x->SetUnits(PoreWidthFmt().units);
    x->SetScale(false, true, true, 0, 0);
  }
  if (CReportGraphAxis* y = graph.AddAxis(2, 2, Id(IDS_DISTRIBUTION_AXIS))) y->SetUnits(UT_DifferentialVolume());
  if (CReportGraphAxis* d = graph.AddAxis(3, 4, Id(IDS_DENSITY_AXIS))) {
    d->SetUnits(DensityUnits());
    d->SetScale(true, false, false, 0, 1);
  }
}

int CDiffHysteresisReport::RowOfSeries(size_t t) const {
  if (t >= series_.size() || !Usable(series_[t])) return -1;
  int row = 0;
  for (size_t i = 0; i < t; ++i) {
    if (!Usable(series_[i])) continue;
    CNumVector<double> w;
    series_[i]->GetPoreWidths(w);
    if (w.GetCount() > 1) ++row;
  }
  CNumVector<double> w;
  series_[t]->GetPoreWidths(w);
  return w.GetCount() > 1 ? row : -1;
}

void CDiffHysteresisReport::BuildSeriesGraph(CReportGraphData& graph, int selection) const {
  graph.ClearCurves();
  uint16_t added = 0;
  for (size_t t = 0; t < series_.size(); ++t) {
    if (!Usable(series_[t])) continue;
    const int ti = static_cast<int>(t);
    if (!(selection < 0 || ti == selection || ti + 1 == selection)) continue;
    CNumVector<double> w, dv;
    series_[t]->GetPoreWidths(w);
    series_[t]->GetVolumeDW(dv);
    // The label names the limit of the series' own row (rows count only
    // the usable series), not of row t.
    const int row = RowOfSeries(t);
    const double limit = row >= 0 && hysteresis_ ? hysteresis_->GetGroupLimit(static_cast<size_t>(row)) : 0.0;
    const CStr title = Id(IDS_SERIES_WORD) + CStr(u" ") + CStr::FromUtf8(std::to_string(t + 1)) + CStr(u", ") +
                       Id(IDS_LIMIT_WORD) + CStr(u" = ") + WithUnit(PoreSizeFmt(), limit);
    CReportGraphCurve* c = graph.AddCurve(title, 1, 2, 0);
    c->ApplySeriesStyle(3, added, 0);
    c->SetSmooth(0);
    c->SetPoints(w, dv);
    ++added;
  }
  if (selection < 0 || !IsComplete()) return;
  const size_t row = static_cast<size_t>(selection);
  if (CReportGraphAxis* d = graph.GetAxis(4)) d->SetScale(true, false, false, 0, hysteresis_->GetLargestGainDensity());
  const CStr title = Id(IDS_DENSITY_AXIS) + CStr(u", ") + Id(IDS_LIMIT_WORD) + CStr(u" = ") +
                     WithUnit(PoreSizeFmt(), hysteresis_->GetGroupLimit(row)) + CStr(u", ") + Id(IDS_ROW_INCREMENT) +
                     CStr(u" = ") + WithUnit(PoreVolumeFmt(), hysteresis_->GetGroupGain(row));
  CReportGraphCurve* bars = graph.AddCurve(title, 1, 4, 0);
  bars->ApplySeriesStyle(0, added, 0);
  for (const SHysteresisBin& b : hysteresis_->GetGroup(row))
    if (b.HasBothFlags()) bars->AddPoint(b.upper - b.GetBinWidth() / 2.0, b.GetGainDensity());
}
