#include "pycnometry/reports/PycTrendPlot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "documents/DocText.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycSummaryReport.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPyc {

namespace {

enum : unsigned {
  IDS_X_SHORT_FIRST = 23053,  // + 2X; the long title one after
  IDS_Y_SHORT_FIRST = 23059,  // + 2Y; the long title one after
  IDS_TREND_OPT_X = 23790,
  IDS_TREND_OPT_AUTO_X = 23803,
  IDS_TREND_OPT_AUTO_Y = 23804,
  IDS_TREND_OPT_RANGE = 23805,
  IDS_TREND_RANGE_TEXT = 23806,
  IDS_TREND_STATS = 23807,
  IDS_TREND_NAME = 23808,
  IDS_TREND_EXCLUDED = 23810,
  IDS_TREND_TARGET = 23811,
  IDS_TREND_SIGMA = 23812,
  IDS_TREND_LIMIT = 23813,
  IDS_TREND_SIGMA_TEXT = 23814,
  IDS_NO_CONCENTRATION = 23251,
  IDS_NO_POROSITY = 23252,
};
constexpr int kLeft = 75, kRight = 775;
constexpr uint16_t kConcentrationY = 6, kPorosityY = 7;

struct SRunStats {
  int n = 0;
  double mean = 0, sigma = 0;
};

SRunStats StatsOf(const std::vector<double>& values) {
  SRunStats s;
  double sum = 0, squares = 0;
  for (double v : values) {
    ++s.n;
    sum += v;
    squares += v * v;
  }
  if (s.n == 0) return s;
  s.mean = sum / s.n;
  s.sigma = std::sqrt(std::max(0.0, squares / s.n - s.mean * s.mean));
  return s;
}

CStr ShortX(uint16_t x) { return x <= 2 ? CStr(IDS_X_SHORT_FIRST + 2u * x) : CStr(); }
CStr ShortY(uint16_t y) { return y <= 13 ? CStr(IDS_Y_SHORT_FIRST + 2u * y) : CStr(); }

int DrawMode(const CTrendPlotData& d) {
  if (!d.drawSymbols) return 1;
  return d.drawLines ? 3 : 2;
}

double Lowest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double Highest(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

void AddLevelLine(CReportGraphData& graph, unsigned titleId, uint16_t series, const std::vector<double>& x,
                  double level) {
  CReportGraphCurve* c = graph.AddCurve(CStr(titleId), 1, 2, 0);
  if (!c) return;
  c->ApplySeriesStyle(1, series, 0);
  c->SetSymbol(11, false);
  c->AddPoint(Lowest(x), level);
  c->AddPoint(Highest(x), level);
}

void AddRunCurves(CReportGraphData& graph, const CStr& title, int yAxis, int drawMode, uint16_t series, int symbol,
                  const STrendSplit& split) {
  if (CReportGraphCurve* c = graph.AddCurve(title, 1, yAxis, 0)) {
    c->ApplySeriesStyle(drawMode, series, 0);
    c->SetSymbol(symbol, false);
    for (size_t i = 0; i < split.inX.size(); ++i) c->AddPoint(split.inX[i], split.inY[i]);
  }
  if (CReportGraphCurve* c = graph.AddCurve(CStr(IDS_TREND_EXCLUDED), 1, yAxis, 0)) {
    c->ApplySeriesStyle(2, series, 0);
    c->SetSymbol(symbol, true);
    for (size_t i = 0; i < split.outX.size(); ++i) c->AddPoint(split.outX[i], split.outY[i]);
  }
}

// A quantity that cannot be computed for these runs: its message, or 0.
unsigned CheckOf(uint16_t y, const SPycRunInputs& in) {
  if (y == kConcentrationY && !in.density.HasValidConcentration()) return IDS_NO_CONCENTRATION;
  if (y == kPorosityY && !in.porosityInRange) return IDS_NO_POROSITY;
  return 0;
}

CReportDataItemBase* AddTrendMessage(CReportGraphData& graph, CReportPageData* page, unsigned id) {
  if (!page) {
    graph.SetSubtitle(CFormattedText(CStr(id)));
    return &graph;
  }
  CReportTextData* t = page->AddText();
  if (!t) return &graph;
  t->SetText(CFormattedText(CStr(id)));
  t->SetRect(CRect4{kLeft, 0, kRight, 50}, false);
  t->SetLayoutFlag2(true);
  t->PlaceAfter(&graph, 6);
  return t;
}

}  // namespace

STrendSeries ComputeTrendSeries(const SPycRunInputs& in, uint16_t xChoice, uint16_t yChoice) {
  STrendSeries s;
  const size_t n = in.p1.size();
  s.x.resize(n, 0.0);
  for (size_t i = 0; i < n; ++i) {
    if (xChoice == NTrendPlot::kRunNumber) s.x[i] = static_cast<double>(i + 1);
    else if (xChoice == NTrendPlot::kElapsedMinutes) s.x[i] = i < in.times.size() ? in.times[i] / 60.0 : 0.0;
    else if (xChoice == NTrendPlot::kRunTemperature) s.x[i] = i < in.temperatures.size() ? in.temperatures[i] : 0.0;
  }
  if (yChoice == 0) s.y = in.p1;
  else if (yChoice == 1) s.y = in.p2;
  else if (yChoice <= NTrendPlot::kLastResultAxis) s.y = ResultSeries(yChoice - 2, in);
  s.y.resize(n, 0.0);
  return s;
}

std::vector<uint8_t> TrendRunMarks(const SPycRunInputs& in, uint16_t yChoice) {
  std::vector<uint8_t> marks = in.excluded;
  marks.resize(in.p1.size(), 0);
  if (yChoice < 2 || yChoice > NTrendPlot::kLastResultAxis || !IsPycResultFromVolume(yChoice - 2)) return marks;
  const std::vector<uint8_t> failed = in.FailedRuns();
  for (size_t i = 0; i < marks.size() && i < failed.size(); ++i)
    if (failed[i]) marks[i] = kTrendRunFailed;
  return marks;
}

STrendSplit SplitRunsByExclusion(const STrendSeries& s, const std::vector<uint8_t>& excluded) {
  STrendSplit out;
  const size_t n = std::min({s.x.size(), s.y.size(), excluded.size()});
  for (size_t i = 0; i < n; ++i) {
    if (excluded[i] == kTrendRunFailed) continue;
    (excluded[i] ? out.outX : out.inX).push_back(s.x[i]);
    (excluded[i] ? out.outY : out.inY).push_back(s.y[i]);
  }
  return out;
}

CStr TrendXAxisTitle(uint16_t x) { return x <= 2 ? CStr(IDS_X_SHORT_FIRST + 1u + 2u * x) : CStr(); }
CStr TrendYAxisTitle(uint16_t y) { return y <= 13 ? CStr(IDS_Y_SHORT_FIRST + 1u + 2u * y) : CStr(); }

const CFmtNum& TrendXFmt(uint16_t x) {
  switch (x) {
    case NTrendPlot::kRunNumber: return RunNumberFmt();
    case NTrendPlot::kElapsedMinutes: return PycMinutesFormat();
    case NTrendPlot::kRunTemperature: return TemperatureFmt();
    default: return NSigmaFmt();
  }
}

const CFmtNum& TrendYFmt(uint16_t y) {
  const CFmtNum* f = NTrendPlot::YAxisFmt(y);
  return f ? *f : NSigmaFmt();
}

CTrendPlotDataEdit::CTrendPlotDataEdit(uint16_t x, uint16_t y, uint16_t interactive)
    : creationX_(x), creationY_(y), interactive_(interactive) {
  CTrendPlotDataEdit::Reset();
}

void CTrendPlotDataEdit::Reset() {
  CTrendPlotData::Reset();
  xAxis = creationX_;
  yAxis = creationY_;
  SetRangeFormats(yAxis);
}

namespace {
CTrendPlotDataEdit::GraphOptionsDialog& TrendGraphOptionsDialog() {
  static CTrendPlotDataEdit::GraphOptionsDialog dialog;
  return dialog;
}
}  // namespace

void CTrendPlotDataEdit::SetGraphOptionsDialog(GraphOptionsDialog dialog) {
  TrendGraphOptionsDialog() = std::move(dialog);
}

bool CTrendPlotDataEdit::RunInteractiveDialog(CInteractive* editor, int /*flag*/) {
  const GraphOptionsDialog& dialog = TrendGraphOptionsDialog();
  return dialog && dialog(editor, *this);
}

CStr CTrendPlotDataEdit::GetDisplayName() const {
  return FormatStringId(IDS_TREND_NAME, {ShortY(yAxis), ShortX(xAxis)});
}

CReportDataItemBase* CTrendPlotDataEdit::BuildPage(int /*instance*/, CSampleZiri& sample, CReportPageData& page,
                                                   CReportDataItemBase* after) {
  CReportGraphData* graph = page.AddGraph(after, kLeft, kRight);
  if (!graph) return after;
  return BuildTrendGraph(*graph, sample, &page);
}

CReportDataItemBase* CTrendPlotDataEdit::BuildTrendGraph(CReportGraphData& graph, CSampleZiri& sample,
                                                         CReportPageData* page) {
  return BuildTrendGraph(graph, SPycRunInputs::FromSample(sample), &sample, page);
}

CReportDataItemBase* CTrendPlotDataEdit::BuildTrendGraph(CReportGraphData& graph, const SPycRunInputs& in,
                                                         CSampleZiri* sample, CReportPageData* page) {
  const STrendSeries series = ComputeTrendSeries(in, xAxis, yAxis);
  const STrendSplit split = SplitRunsByExclusion(series, TrendRunMarks(in, yAxis));
  const SRunStats stats = StatsOf(split.inY);
  const CFmtNum& yFmt = TrendYFmt(yAxis);
  const CFmtNum& xFmt = TrendXFmt(xAxis);
  graph.SetTitle(CFormattedText(GetDisplayName()));
  if (stats.n > 0) {
    CFormattedText sub(CStr(static_cast<unsigned>(IDS_TREND_STATS)));
    sub.AddValue(TFormattedNumeric<double>(&yFmt, stats.mean));
    sub.AddValue(TFormattedNumeric<double>(&yFmt, stats.sigma));
    graph.SetSubtitle(sub);
  }
  if (const unsigned message = CheckOf(yAxis, in)) return AddTrendMessage(graph, page, message);

  if (CReportGraphAxis* x = graph.AddAxis(0, 1, TrendXAxisTitle(xAxis))) {
    x->SetUnits(xFmt.units);
    x->SetScale(true, xAxisOptions.IsAutomatic(), xAxisOptions.IsAutomatic(), xAxisOptions.GetMinimum(),
                xAxisOptions.GetMaximum());
  }
  if (CReportGraphAxis* y = graph.AddAxis(2, 2, TrendYAxisTitle(yAxis))) {
    y->SetUnits(yFmt.units);
    y->SetScale(true, yAxisOptions.IsAutomatic(), yAxisOptions.IsAutomatic(), yAxisOptions.GetMinimum(),
                yAxisOptions.GetMaximum());
    if (stats.n > 0) y->minimumSpan = 0.001 * stats.mean;
  }
  const int mode = DrawMode(*this);
  const size_t included = graph.GetCurves().size();
  AddRunCurves(graph, GetDisplayName(), 2, mode, 0, 0, split);
  if (showMeanLine && stats.n > 0 && included < graph.GetCurves().size() && graph.GetCurve(included))
    graph.GetCurve(included)->SetFitLine(0.0, stats.mean);
  uint16_t s = 1;
  if (showTargetLine && !series.x.empty()) {
    AddLevelLine(graph, IDS_TREND_TARGET, s, series.x, targetValue.GetValue());
    s = 2;
  }
  if (showSigmaLines && stats.n > 0) {
    const double k = sigmaCount.GetValue();
    AddLevelLine(graph, IDS_TREND_SIGMA, s, series.x, stats.mean + k * stats.sigma);
    AddLevelLine(graph, IDS_TREND_SIGMA, s, series.x, stats.mean - k * stats.sigma);
    ++s;
  }
  if (showLimitLines && !series.x.empty()) {
    AddLevelLine(graph, IDS_TREND_LIMIT, s, series.x, lowerLimitValue.GetValue());
    AddLevelLine(graph, IDS_TREND_LIMIT, s, series.x, upperLimitValue.GetValue());
    ++s;
  }
  CReportDataItemBase* last = &graph;
  if (overlayAxis <= NTrendPlot::kLastResultAxis) {
    // A second quantity of the same runs on a right-hand axis.
    if (const unsigned message = CheckOf(overlayAxis, in)) return AddTrendMessage(graph, page, message);
    const STrendSplit second = SplitRunsByExclusion(ComputeTrendSeries(in, xAxis, overlayAxis), TrendRunMarks(in, overlayAxis));
    const SRunStats secondStats = StatsOf(second.inY);
    if (CReportGraphAxis* y = graph.AddAxis(3, 3, TrendYAxisTitle(overlayAxis))) {
      y->SetUnits(TrendYFmt(overlayAxis).units);
      y->SetScale(true, true, true, 0, 0);
      if (secondStats.n > 0) y->minimumSpan = 0.001 * secondStats.mean;
    }
    AddRunCurves(graph, FormatStringId(IDS_TREND_NAME, {ShortY(overlayAxis), ShortX(xAxis)}), 3, mode, s, 1, second);
  } else if (overlayAxis == NTrendPlot::kOverlaySameY && sample) {
    // The overlay samples of the report options, each with its own runs.
    CReportOptionsZiri* options = sample->GetReportOptions();
    OverlayList* overlays = options ? &options->GetOverlayList() : nullptr;
    for (int i = 0; overlays && i < overlays->GetCount() && i < OverlayList::kMaxFiles; ++i) {
      std::unique_ptr<CSampleZiri> other = OpenPycOverlay(overlays->GetFile(i));
      if (!other || !other->GetAnalysisCond() || other->GetAnalysisCond()->Data().technique != kStandardAnalysis ||
          !other->GetPycCollectedData())
        continue;
      const CFileSpec spec = other->GetFileSpec();
      const SPycRunInputs theirs = SPycRunInputs::FromSample(*other);
      if (CheckOf(yAxis, theirs)) continue;
      const STrendSplit runs = SplitRunsByExclusion(ComputeTrendSeries(theirs, xAxis, yAxis), TrendRunMarks(theirs, yAxis));
      const CStr title = FormatText(CStr(u"%s: %s"), {spec.GetStem(), other->GetPycSampleInfo()->GetDescription()});
      AddRunCurves(graph, title, 2, mode, s, 0, runs);
      ++s;
    }
  }
  return last;
}

CReportDataItemBase* CTrendPlotDataEdit::AddOptionsTable(CReportPageData& page, bool exportOptions,
                                                         CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(exportOptions, &page, GetDisplayName() + nameSuffix, kLeft, kRight);
  CReportDataItemBase* item = table->GetItem(after);
  table->SetTitle(GetDisplayName() + nameSuffix);
  const CFmtNum& yFmt = TrendYFmt(yAxis);
  unsigned row = IDS_TREND_OPT_X;
  table->AddIdRow(row++, TrendXAxisTitle(xAxis));
  table->AddIdRow(row++, TrendYAxisTitle(yAxis));
  table->AddIdRow(row++, TrendYAxisTitle(overlayAxis));
  table->AddBoolRow(row++, showMeanLine != 0);
  table->AddBoolRow(row++, showTargetLine != 0);
  table->AddIdRow(row++, TFormattedNumeric<double>(&yFmt, targetValue.GetValue()).FormatWithUnit());
  table->AddBoolRow(row++, showSigmaLines != 0);
  table->AddIdRow(row++, FormatStringId(IDS_TREND_SIGMA_TEXT, {sigmaCount.Format()}));
  table->AddBoolRow(row++, showLimitLines != 0);
  table->AddIdRow(row++, TFormattedNumeric<double>(&yFmt, lowerLimitValue.GetValue()).FormatWithUnit());
  table->AddIdRow(row++, TFormattedNumeric<double>(&yFmt, upperLimitValue.GetValue()).FormatWithUnit());
  table->AddBoolRow(row++, drawLines != 0);
  table->AddBoolRow(row++, drawSymbols != 0);
  auto range = [&](const CGraphAxisOptions& o, const CFmtNum& f) {
    table->AddIdRow(IDS_TREND_OPT_RANGE,
                    FormatStringId(IDS_TREND_RANGE_TEXT, {TFormattedNumeric<double>(&f, o.GetMinimum()).Format(),
                                                          TFormattedNumeric<double>(&f, o.GetMaximum()).FormatWithUnit()}));
  };
  table->AddBoolRow(IDS_TREND_OPT_AUTO_X, xAxisOptions.IsAutomatic());
  if (!xAxisOptions.IsAutomatic()) range(xAxisOptions, TrendXFmt(xAxis));
  table->AddBoolRow(IDS_TREND_OPT_AUTO_Y, yAxisOptions.IsAutomatic());
  if (!yAxisOptions.IsAutomatic()) range(yAxisOptions, yFmt);
  return item;
}

}  // namespace NPyc
