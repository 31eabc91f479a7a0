#include "particle/reports/LogProbability.h"

#include "core/FormatText.h"
#include "particle/ParticleQuantities.h"
#include "particle/ParticleScales.h"
#include "particle/PreparedData.h"
#include "particle/reports/ParticleReportUnits.h"
#include "particle/reports/RowGraphs.h"
#include "particle/reports/RowVariableTexts.h"
#include "particle/reports/SizeIntervalSeries.h"
#include "particle/reports/TableRow.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

namespace NPartlib {

namespace {

double Deviate(double fraction) { return FractionToProbability(fraction).GetValue(); }
double Shown(double z) { return IsCumulativeMirrored() ? -z : z; }

// Trimmed, ascending grid rows of the basis and test shown.
class CProbabilityRowOpt : public CRowOpt {
 public:
  CProbabilityRowOpt(CPartReportOpt& owner, uint16_t test, uint16_t basis)
      : CRowOpt(owner), test_(test), basis_(basis) {}
  uint16_t GetTrimUnchanged() const override { return 1; }
  uint16_t GetSorting() const override { return 0; }
  uint16_t GetDistType() const override { return basis_; }
  uint16_t GetTestSelection() const override { return test_; }

 private:
  uint16_t test_, basis_;
};

}  // namespace

void LogProbabilityPoints(CPartReportOpt& options, CPreparedData& data, uint16_t test, uint16_t basis,
                          std::vector<double>& x, std::vector<double>& y) {
  x.clear();
  y.clear();
  const double pLow = GetMinProbabilityFraction(), pHigh = GetMaxProbabilityFraction();
  const double dA = data.SizeAtFraction(test, basis, pLow);
  const double dB = data.SizeAtFraction(test, basis, pHigh);
  const double zLow = Deviate(pLow), zHigh = Deviate(pHigh);
  CProbabilityRowOpt rowOpt(options, test, basis);
  auto row = CStdClassRow::Create(data, rowOpt, 2);
  if (!row) return;
  const CRowVariable size(3, 0);
  std::vector<double> sizes;
  do sizes.push_back(row->GetValue(size, test));
  while (row->Next());
  const double firstSize = sizes.front(), lastSize = sizes.back();
  // The rows' sizes are the boundaries of the series: the plot and the
  // scripts read the curve at the same points.
  CSizeIntervalSeries series;
  series.Init(sizes, test, &data);
  // One interval per row size, the last closed at the test's top size.
  series.Build(2, false);
  for (int i = 0; i < series.GetIntervalCount(); ++i) {
    const double s = series.GetBoundary(i, 0);
    // The value at a boundary is the fraction the "Cumulative" choice
    // shows; the curve is that of the fraction coarser, mirrored while the
    // finer fraction is shown.
    const double z =
        Deviate(CoarserFromShown(data, test, basis, series.GetValueQuantity(i, basis, 1, true).GetValue()));
    if (dB <= s && s <= dA && zLow <= z && z <= zHigh) {
      x.push_back(s);
      y.push_back(Shown(z));
    }
  }
  // The two ends of the range close the curve where the rows stop short of
  // them.
  if (dA > lastSize) {
    x.push_back(dA);
    y.push_back(Shown(zLow));
  }
  if (firstSize > dB) {
    x.insert(x.begin(), dB);
    y.insert(y.begin(), Shown(zHigh));
  }
}

CLogProbability::CLogProbability(CPartReportOpt& options, CCoordSubset* link)
    : CParticleReport(link), options_(options) {
  SetName(CStr(16112u));
}

CReportDataItemBase* CLogProbability::BuildPage(uint16_t, CSampleBase&, CPreparedData& data, CReportPageData& page,
                                                CReportDataItemBase* after) {
  return BuildDataPage(data, page, after);
}

CReportDataItemBase* CLogProbability::BuildDataPage(CPreparedData& data, CReportPageData& page,
                                                    CReportDataItemBase* after) {
  const CNumRowVariable sizeVar(3, 0), probit(15, 0);
  const uint16_t basis = 3;
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetUnitsContext(GetPartLibUnitsContext());
  graph->SetTitle(CFormattedText(CStr(16112u)));
  graph->SetRect(CRect4{75, 0, 775, IsCompact() ? 216 : 650}, false);
  if (after) graph->PlaceAfter(after, 6);
  CReportGraphAxis* x = graph->AddAxisFormatted(0, 1, sizeVar.GetValueTitle(basis));
  x->SetScale(false, true, true, 0, 0);
  x->reversed = true;
  x->SetUnits(ParticleSizeFmt().units);
  CReportGraphAxis* y = graph->AddAxisFormatted(2, 2, probit.GetValueTitle(basis));
  y->SetScale(true, true, true, 0, 0);
  y->reversed = false;
  y->SetUnits(ProbabilityFmt().units);
  graph->SetViewFlag(1);

  const uint16_t test = options_.GetTestSelection();
  std::vector<double> px, py;
  LogProbabilityPoints(options_, data, test, basis, px, py);
  CReportGraphCurve* curve = graph->AddCurve(CStr(16207u), 1, 2, 0);
  curve->SetXData(CDataSetColumn::Create(), 1);
  curve->SetYData(CDataSetColumn::Create(), 2);
  if (!px.empty() && px.size() == py.size())
    for (size_t i = 0; i < px.size(); ++i) curve->AddPoint(px[i], py[i]);
  curve->SetSmooth(1);
  curve->SetLineColor(GetSeriesColor(0));
  curve->SetPenStyle(0);
  curve->SetDrawMode(1);
  curve->Show();

  CReportGraphCurve* marks = graph->AddCurve(CStr(), 1, 2, 0);
  marks->SetXData(CDataSetColumn::Create(), 1);
  marks->SetYData(CDataSetColumn::Create(), 2);
  if (data.CountTests() > 0)
    for (int t = 10; t <= 90; t += 10) {
      const double size = data.SizeAtFraction(test, basis, t / 100.0);
      const CStr label = FormatTextWith(CStr(u"%2d %%"), t);
      marks->AddLabelledPoint(size, Shown(Deviate(t / 100.0)), CFormattedText(label));
    }
  marks->SetSmooth(2);
  marks->SetLineColor(GetSeriesColor(1));
  marks->SetSymbol(4, false);
  marks->SetPenStyle(0);
  marks->SetDrawMode(2);
  marks->Show();
  return graph;
}

}  // namespace NPartlib
