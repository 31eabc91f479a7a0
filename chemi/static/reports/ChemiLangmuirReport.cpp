#include "chemi/static/reports/ChemiLangmuirReport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <istream>
#include <ostream>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemiFitCurve.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "models/ReportGraphLine.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

CChemiLangmuirReportType::CChemiLangmuirReportType(const CFileSpec& file, EHrxState state)
    : CChemStatReportType(file, state) {
  CChemiLangmuirReportType::Reset();
  Register();
}

CChemiLangmuirReportType::CChemiLangmuirReportType(CCoordSubset* owner) : CChemStatReportType(owner) {
  CChemiLangmuirReportType::Reset();
  SetValid(true);
}

CChemiLangmuirReportType::~CChemiLangmuirReportType() = default;

CReportTypeBase* CChemiLangmuirReportType::Clone(CCoordSubset* owner) const {
  auto* copy = new CChemiLangmuirReportType(owner);
  copy->Register();
  return copy;
}

void CChemiLangmuirReportType::Reset() {
  showTabular = showLangmuirPlot = 1;
  showIsothermPlot = 0;
  useFirst = 1;
  useRepeat = useDifference = dissociative = 0;
  langmuirOptions.Reset();
  isothermOptions.Reset();
  dissociativeOptions.Reset();
  firstRange.Reset();
  secondRange.Reset();
}

bool CChemiLangmuirReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  Reset();
  if (v < 9 && !ReadLegacyReportTitles(is)) return false;
  for (uint16_t* w : {&showTabular, &showLangmuirPlot, &showIsothermPlot})
    if (!zad::ReadLE(is, *w)) return false;
  if (v >= 5)
    for (uint16_t* w : {&useFirst, &useRepeat, &useDifference, &dissociative})
      if (!zad::ReadLE(is, *w)) return false;
  if (v < 6) {
    CPlotData langmuir, isotherm;
    if (!ReadNestedRecord(is, langmuir)) return false;
    langmuirOptions.FromPlotData(langmuir);
    if (!ReadNestedRecord(is, isotherm)) return false;
    isothermOptions.FromPlotData(isotherm);
  } else if (!ReadNestedRecord(is, langmuirOptions) || !ReadNestedRecord(is, isothermOptions) ||
             !ReadNestedRecord(is, dissociativeOptions)) {
    return false;
  }
  if (v >= 7 && !ReadRange(is, firstRange)) return false;
  if (v >= 8 && !ReadRange(is, secondRange)) return false;
  firstRange.SetRelative(0);
  secondRange.SetRelative(0);
  return is.good() || is.eof();
}

bool CChemiLangmuirReportType::Write(std::ostream& os) {
  for (uint16_t w : {showTabular, showLangmuirPlot, showIsothermPlot, useFirst, useRepeat, useDifference, dissociative})
    zad::WriteLE(os, w);
  return WriteNestedRecord(os, langmuirOptions) && WriteNestedRecord(os, isothermOptions) &&
         WriteNestedRecord(os, dissociativeOptions) && WriteNestedRecord(os, firstRange) &&
         WriteNestedRecord(os, secondRange) && os.good();
}

uint16_t CChemiLangmuirReportType::GetOutputCount() {
  return static_cast<uint16_t>((showTabular ? 1 : 0) + (showLangmuirPlot ? 1 : 0) + (showIsothermPlot ? 1 : 0) +
                               (run_.HasMessages() ? 1 : 0));
}

// The dissociative plot's overlay follows the Langmuir plot's.
bool CChemiLangmuirReportType::UsesAllDataSets() {
  return (showLangmuirPlot && langmuirOptions.overlay) || (showIsothermPlot && isothermOptions.overlay);
}

int CChemiLangmuirReportType::GetOutputKind(uint16_t output) const {
  int j = output;
  if (run_.HasMessages() && j-- == 0) return kMessages;
  if (showTabular && j-- == 0) return kTabular;
  if (showLangmuirPlot && j-- == 0) return kLangmuirPlot;
  if (showIsothermPlot && j-- == 0) return kIsothermPlot;
  return kMessages;
}

CStr CChemiLangmuirReportType::GetPageTitle(uint16_t output) {
  return CStr(static_cast<unsigned>(IDS_PAGE_FIRST + GetOutputKind(output)));
}

const CChemiLangmuirCalc* CChemiLangmuirReportType::GetCalc(int kind, size_t dataSet) const {
  return run_.Get(kind, dataSet);
}

void CChemiLangmuirReportType::ClearCalcs() { run_.Clear(); }

bool CChemiLangmuirReportType::DoPlotReport(CChemStatReportGen& gen) {
  return run_.Run(
      *this, gen, useRepeat != 0, useDifference != 0,
      [this](const CChemStatDataSet& set, int kind) {
        return std::make_unique<CChemiLangmuirCalc>(set, kind, dissociative != 0, firstRange, secondRange, kListId);
      },
      [this, &gen](uint16_t i) { return CheckDataSet(i, gen); });
}

bool CChemiLangmuirReportType::CheckDataSet(uint16_t i, CChemStatReportGen& gen) {
  CStr text;
  int usable = 0;
  auto check = [&](uint16_t selected, int kind, unsigned missing) {
    if (!selected) return;
    const CChemiLangmuirCalc* calc = GetCalc(kind, i);
    if (calc && calc->IsUsable()) {
      ++usable;
      return;
    }
    text = CStr(missing);
    AddMessage(text);
  };
  check(useFirst, CAD::kFirst, IDS_NO_FIRST);
  check(useRepeat, CAD::kRepeat, IDS_NO_REPEAT);
  check(useDifference, CAD::kDifference, IDS_NO_DIFFERENCE);
  if (const CChemiLangmuirCalc* first = GetCalc(CAD::kFirst, i); first && first->GetActiveSurface()) {
    const CChemStatDataSet* set = gen.GetAt(i);
    for (const CStr& metal : first->GetActiveSurface()->DefaultedNames()) {
      text = FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_STOICHIOMETRY)),
                            (set ? set->GetGasName() : CStr()).ToWide(), metal.ToWide());
      AddMessage(text);
    }
  }
  return run_.Conclude(*this, i, !text.IsEmpty(), usable);
}

namespace {

// A value shown within its format's bounds when it displays inside them.
double HeldToFormat(const TFormattedNumeric<double>& q) {
  const CFmtNum& f = q.GetFmt();
  return q.IsInRange() ? std::clamp(q.GetValue(), f.minimum, f.maximum) : q.GetValue();
}

}  // namespace

void CChemiLangmuirReportType::AddResultRows(CReportOptionsTable& table, int kind) const {
  if (IsBeingEdited()) {
    table.AddBlankRow();
    table.AddTextRow(CStr(), GetAnalysisKindName(static_cast<uint16_t>(kind)));
  }
  const CChemiLangmuirCalc* c = GetCalc(kind, 0);
  if (!c || !c->IsUsable()) {
    table.AddTextRow(CStr(static_cast<unsigned>(IDS_RESULTS_LABEL)) + CStr(u":"), CStr(static_cast<unsigned>(IDS_FIRST_FEW)));
    return;
  }
  const CPointTableFit& fit = c->GetFit();
  const CStr sampleUnit(static_cast<unsigned>(IDS_AREA_SAMPLE_UNIT)), metalUnit(static_cast<unsigned>(IDS_AREA_METAL_UNIT));
  table.AddValueWithErrorRowById(IDS_AREA, DSurfaceArea(c->GetMetalArea()), DSurfaceArea(c->GetMetalAreaError()),
                                 sampleUnit.View().data());
  table.AddValueWithErrorRowById(IDS_AREA, DSurfaceArea(c->GetAreaPerMetal()), DSurfaceArea(c->GetAreaPerMetalError()),
                                 metalUnit.View().data());
  table.AddValueWithErrorRowById(IDS_SLOPE, DInverseVolume(fit.GetSlope()), DInverseVolume(fit.GetSlopeError()), nullptr);
  if (dissociative) {
    table.AddValueWithErrorRowById(IDS_INTERCEPT, DDissociativeLangmuirTransform(HeldToFormat(DDissociativeLangmuirTransform(fit.GetIntercept()))),
                                   DDissociativeLangmuirTransform(HeldToFormat(DDissociativeLangmuirTransform(fit.GetInterceptError()))), nullptr);
  } else {
    table.AddValueWithErrorRowById(IDS_INTERCEPT, DLangmuirTransform(HeldToFormat(DLangmuirTransform(fit.GetIntercept()))),
                                   DLangmuirTransform(HeldToFormat(DLangmuirTransform(fit.GetInterceptError()))), nullptr);
  }
  AddReportValueRowById(table, IDS_CONSTANT, DInversePressure(c->GetConstant()), nullptr);
  AddReportValueRowById(table, IDS_CAPACITY, DMonolayerCapacity(c->GetMonolayerUptake()), nullptr);
  table.AddNumberRow(IDS_CORRELATION, 6, fit.GetCorrelation(), nullptr);
  AddChemStatLineCheckRow(table, fit.GetCorrelation());
}

CReportDataItemBase* CChemiLangmuirReportType::BuildResultsTable(int kind, CReportPageData& page,
                                                                 CReportDataItemBase* after) const {
  CStr title(static_cast<unsigned>(IDS_TITLE));
  if (dissociative) title = title + CStr(u" - ") + CStr(static_cast<unsigned>(IDS_DISSOCIATIVE));
  title = title + CStr(u" - ") + CStr(static_cast<unsigned>(IDS_KIND_FIRST + kind));
  CReportOptionsTable table(&page, CFormattedText(title), 75, 775);
  AddResultRows(table, kind);
  return table.GetItem(after);
}

CReportDataItemBase* CChemiLangmuirReportType::BuildPointTable(int kind, CReportPageData& page,
                                                               CReportDataItemBase* after) const {
  const CChemiLangmuirCalc* c = GetCalc(kind, 0);
  if (!c) return after;
  CReportStdTable table(&page, CFormattedText(CStr()), 3, 75, 775);
  const CFmtNum& transform = dissociative ? DDissociativeLangmuirTransform().GetFmt() : DLangmuirTransform().GetFmt();
  // The columns' formats show the units.
  table.SetColumnTitle(0, CFormattedText(UnitColumnTitle(CStr(static_cast<unsigned>(IDS_COL_PRESSURE)))));
  table.SetColumnTitle(1, CFormattedText(UnitColumnTitle(CStr(static_cast<unsigned>(IDS_COL_UPTAKE)))));
  table.SetColumnTitle(2, CFormattedText(FormatTextWith(
                              UnitColumnTitle(CStr(static_cast<unsigned>(dissociative ? IDS_COL_ROOT_TRANSFORM : IDS_COL_TRANSFORM))),
                              UT_GasPressureSym().GetLabel().ToWide())));
  table.SetColumnFormat(0, DPressureAbs().GetFmt());
  table.SetColumnFormat(1, DVolumeAds().GetFmt());
  table.SetColumnFormat(2, transform);
  table.SetColumnWidth(0, 80);
  table.SetColumnWidth(1, 80);
  table.SetColumnWidth(2, 120);
  const auto& points = c->GetFitPoints();
  const auto& transformed = c->GetTransformedFit();
  for (size_t i = 0; i < points.size(); ++i) {
    table.AddColumnNumber(0, points[i].x);
    table.AddColumnNumber(1, points[i].y);
    const double t = i < transformed.size() ? transformed[i].y : 0;
    table.AddColumnNumber(2, HeldToFormat(TFormattedNumeric<double>(&transform, t)));
  }
  return table.GetItem(after);
}

CReportGraphCurve* CChemiLangmuirReportType::AddDataSetCurve(CReportGraphData& graph, int kind, uint16_t series,
                                                             size_t dataSet, const CStr& title, int plot) const {
  const CChemiLangmuirCalc* c = GetCalc(kind, dataSet);
  if (!c) return nullptr;
  return AddChemiFitCurve(
      graph, *c, series, title, plot, IDS_MODEL,
      [this, c](CDataSetColumn& xs, CDataSetColumn& ys) {
        const auto& fit = c->GetFitPoints();
        const auto& transformed = c->GetTransformedFit();
        for (size_t j = 0; j < std::min(fit.size(), transformed.size()); ++j) {
          xs.AddNumber(dissociative ? transformed[j].x : fit[j].x);
          ys.AddNumber(transformed[j].y);
        }
      },
      [c](CReportGraphCurve& curve, uint32_t pale) {
        // Drawn through the axes' conversions, like the points.
        if (CReportGraphLine* fitLine = curve.SetFitLine(c->GetFit().GetSlope(), c->GetFit().GetIntercept()))
          fitLine->colour = static_cast<int32_t>(pale);
      });
}

CReportDataItemBase* CChemiLangmuirReportType::BuildGraph(CReportPageData& page, CChemStatReportGen& gen,
                                                          CReportDataItemBase* after, int plot) const {
  if (gen.GetCount() == 0) return after;
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  FillGraph(*graph, gen, plot);
  return graph;
}

void CChemiLangmuirReportType::FillGraph(CReportGraphData& graphData, CChemStatReportGen& gen, int plot) const {
  CReportGraphData* graph = &graphData;
  graph->ClearCurves();
  graph->ClearLines();
  const size_t n = gen.GetCount();
  if (n == 0) return;
  CStr title(static_cast<unsigned>(IDS_PLOT_TITLE + plot));
  if (dissociative) title = title + CStr(u" - ") + CStr(static_cast<unsigned>(IDS_DISSOCIATIVE));
  graph->SetTitle(CFormattedText(title));
  CReportGraphAxis* x = graph->HasAxis(1) ? graph->GetAxis(1) : graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->HasAxis(2) ? graph->GetAxis(2) : graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  // The axes add the user's units to their titles.
  if (plot == 1) {
    x->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_PRESSURE))));
    x->SetUnits(DPressureAbs().GetUnits());
    y->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_QUANTITY))));
    y->SetUnits(DVolumeAds().GetUnits());
    isothermOptions.SetupXAxis(*x);
    isothermOptions.SetupYAxis(*y);
  } else {
    x->SetTitle(CFormattedText(CStr(static_cast<unsigned>(dissociative ? IDS_AXIS_ROOT_PRESSURE : IDS_AXIS_PRESSURE))));
    x->SetUnits(dissociative ? DSqrtPressureAbs().GetUnits() : DPressureAbs().GetUnits());
    y->SetTitle(CFormattedText(CStr(static_cast<unsigned>(dissociative ? IDS_AXIS_ROOT_TRANSFORM : IDS_AXIS_TRANSFORM))));
    y->SetUnits(dissociative ? DDissociativeLangmuirTransform().GetUnits() : DLangmuirTransform().GetUnits());
    // The ranges of the form in use, the automatic flags of the Langmuir plot;
    // an automatic axis starts at zero.
    auto setup = [](CReportGraphAxis& axis, bool automatic, double lo, double hi) {
      if (automatic) {
        axis.SetScale(true, false, true, 0, 1);
      } else {
        axis.SetAutoScale(false, false);
        axis.SetRange(lo, hi);
      }
    };
    if (dissociative) {
      setup(*x, langmuirOptions.xAutoScale != 0, dissociativeOptions.xMin, dissociativeOptions.xMax);
      setup(*y, langmuirOptions.yAutoScale != 0, dissociativeOptions.yMin, dissociativeOptions.yMax);
    } else {
      setup(*x, langmuirOptions.xAutoScale != 0, langmuirOptions.xMin, langmuirOptions.xMax);
      setup(*y, langmuirOptions.yAutoScale != 0, langmuirOptions.yMin, langmuirOptions.yMax);
    }
  }
  graph->SetViewFlag(1);
  const uint16_t selected[] = {useFirst, useRepeat, useDifference};
  const bool overlays = (showLangmuirPlot && langmuirOptions.overlay) || (showIsothermPlot && isothermOptions.overlay);
  AddChemiFitCurves(
      gen, selected, overlays, static_cast<size_t>(kMaxDataSets), IDS_FAILED_PREFIX, IDS_CURVE_FIRST,
      [this](int k, size_t i) {
        const CChemiLangmuirCalc* c = GetCalc(k, i);
        return c && c->IsUsable();
      },
      [this](size_t i) { return IsDataSetWarned(i); },
      [this, graph, plot](int k, uint16_t s, size_t i, const CStr& title) {
        return AddDataSetCurve(*graph, k, s, i, title, plot);
      });
}

namespace {

void SetLangmuirTransformAxes(CReportGraphData& graph, bool dissociative) {
  if (!graph.HasAxis(1) || !graph.HasAxis(2)) return;
  CReportGraphAxis* x = graph.GetAxis(1);
  CReportGraphAxis* y = graph.GetAxis(2);
  x->SetTitle(CFormattedText(CStr(static_cast<unsigned>(dissociative ? CChemiLangmuirReportType::IDS_AXIS_ROOT_PRESSURE
                                                                     : CChemiLangmuirReportType::IDS_AXIS_PRESSURE))));
  x->SetUnits(dissociative ? DSqrtPressureAbs().GetUnits() : DPressureAbs().GetUnits());
  y->SetTitle(CFormattedText(CStr(static_cast<unsigned>(dissociative ? CChemiLangmuirReportType::IDS_AXIS_ROOT_TRANSFORM
                                                                     : CChemiLangmuirReportType::IDS_AXIS_TRANSFORM))));
  y->SetUnits(dissociative ? DDissociativeLangmuirTransform().GetUnits() : DLangmuirTransform().GetUnits());
}

}  // namespace

void CChemiLangmuirReportType::SetupInteractiveGraph(CReportGraphData& graph, CChemStatReportGen& gen) {
  ResetInteractiveGraph(graph);
  SetLangmuirTransformAxes(graph, dissociative != 0);
  graph.SetViewFlag(0);
  AddInteractiveCurveGroups(graph, gen, IDS_INTERACTIVE_FIRST, 3);
}

void CChemiLangmuirReportType::UpdateInteractiveGraph(CReportGraphData& graph, CChemStatReportGen& gen) {
  SetLangmuirTransformAxes(graph, dissociative != 0);
  ForEachInteractiveCurve(graph, GetDataSetCount(gen), 3, [this](CReportGraphCurve& curve, uint16_t i, uint16_t k) {
    FillInteractiveCurves(curve, i < kMaxDataSets ? GetCalc(k, i) : nullptr, i == 0);
  });
}

void CChemiLangmuirReportType::FillInteractiveCurves(CReportGraphCurve& curve, const CChemiLangmuirCalc* calc,
                                                     bool withLine) const {
  // Stored values, like the range window's ends: the axes show them in the
  // user's units (the root of the pressure for the dissociative form).
  FillChemiInteractiveCurves(curve, calc, withLine, [this, calc](CReportGraphCurve& into, bool excluded) {
    const std::vector<CQdPoint>& points = excluded ? calc->GetExcludedPoints() : calc->GetFitPoints();
    const std::vector<CQdPoint>& transformed = excluded ? calc->GetTransformedExcluded() : calc->GetTransformedFit();
    std::vector<double> xs, ys;
    for (size_t j = 0; j < std::min(points.size(), transformed.size()); ++j) {
      xs.push_back(dissociative ? transformed[j].x : points[j].x);
      ys.push_back(transformed[j].y);
    }
    into.SetCurveXYValues(xs, ys);
  });
}

CReportDataItemBase* CChemiLangmuirReportType::BuildPage(uint16_t output, CSampleBase&, CReportPageData& page,
                                                         CChemStatReportGen* gen, CReportDataItemBase* after) {
  const int kind = GetOutputKind(output);
  if (kind == kMessages) return AddMessagesTable(page, after);
  if (!gen || gen->GetCount() == 0) {
    AddNoDataError();
    return after;
  }
  const CChemiLangmuirCalc* first = GetCalc(CAD::kFirst, 0);
  if (!first) return after;
  if (first->GetFitPoints().size() < 2) {
    CReportTextData* text = page.AddText();
    text->SetText(CFormattedText(CStr(static_cast<unsigned>(IDS_FIRST_FEW))));
    text->SetRect(CRect4{30, 0, 775, 25}, true);
    text->PlaceAfter(after, 0);
    return after;
  }
  if (kind == kLangmuirPlot) return BuildGraph(page, *gen, after, 0);
  if (kind == kIsothermPlot) return BuildGraph(page, *gen, after, 1);
  const uint16_t selected[] = {useFirst, useRepeat, useDifference};
  for (int k : {CAD::kFirst, CAD::kRepeat, CAD::kDifference}) {
    const CChemiLangmuirCalc* c = GetCalc(k, 0);
    if (selected[k] && c && c->IsUsable()) after = BuildPointTable(k, page, BuildResultsTable(k, page, after));
  }
  return after;
}

CReportDataItemBase* CChemiLangmuirReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                             CReportDataItemBase* anchor) {
  CReportOptionsTable::Ptr table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr()), 75, 550);
  table->HideTitle();
  table->AddBoolRow(IDS_OPT_FIRST, useFirst != 0);
  table->AddBoolRow(IDS_OPT_REPEAT, useRepeat != 0);
  table->AddBoolRow(IDS_OPT_DIFFERENCE, useDifference != 0);
  table->AddBoolRow(IDS_OPT_DISSOCIATIVE, dissociative != 0);
  table->AddBoolRow(IDS_OPT_TABULAR, showTabular != 0);
  table->AddBoolRow(IDS_OPT_LANGMUIR_PLOT, showLangmuirPlot != 0);
  CReportDataItemBase* last = table->GetItem(anchor);
  if (showLangmuirPlot) {
    const CPlotOptionsBase& shown =
        dissociative ? static_cast<const CPlotOptionsBase&>(dissociativeOptions) : langmuirOptions;
    last = shown.AddOptionRows(page, last, IDS_OPT_LANGMUIR_AXES, true, false, showLabels);
  }
  CReportOptionsTable::Ptr second = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr()), 75, 550);
  second->HideTitle();
  second->AddBoolRow(IDS_OPT_ISOTHERM_PLOT, showIsothermPlot != 0);
  last = second->GetItem(last);
  if (showIsothermPlot) last = isothermOptions.AddOptionRows(page, last, IDS_OPT_ISOTHERM_AXES, true, false, showLabels);
  return last;
}
