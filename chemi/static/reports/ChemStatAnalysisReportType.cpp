#include "chemi/static/reports/ChemStatAnalysisReportType.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemiLangmuirCalc.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "chemi/dynamic/NexilReportQuantities.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "models/ReportGraphLine.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

CChemStatAnalysisReportType::CChemStatAnalysisReportType(const CFileSpec& file, EHrxState state)
    : CChemStatReportType(file, state) {
  CChemStatAnalysisReportType::Reset();
}

CChemStatAnalysisReportType::CChemStatAnalysisReportType(CCoordSubset* owner) : CChemStatReportType(owner) {
  CChemStatAnalysisReportType::Reset();
}

CChemStatAnalysisReportType::~CChemStatAnalysisReportType() = default;

void CChemStatAnalysisReportType::Reset() {
  plotOptions.Reset();
  reservedOption = showSummary = showTabular = showGraph = showDifferenceResults = showFirstResults = plotFirst =
      plotRepeat = plotDifference = showRepeatResults = 1;
  geometryFactor.SetValue(1.0);
  firstRange.Reset();
  secondRange.Reset();
}

bool CChemStatAnalysisReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (v <= 2) {
    CPlotData old;
    if (!ReadNestedRecord(is, old)) return false;
    plotOptions.FromPlotData(old);
  } else if (!ReadNestedRecord(is, plotOptions)) {
    return false;
  }
  for (uint16_t* w : {&reservedOption, &showSummary, &showTabular, &showGraph, &showDifferenceResults,
                      &showFirstResults, &plotFirst, &plotRepeat, &plotDifference, &showRepeatResults})
    if (!zad::ReadLE(is, *w)) return false;
  geometryFactor.SetValue(1.0);
  if (v >= 2 && v <= 5) {
    uint16_t kind = 0;
    double dropped = 0, factor = 0;
    if (!zad::ReadLE(is, kind) || !zad::ReadLE(is, dropped) || !zad::ReadLE(is, factor)) return false;
    // Only the user-defined geometry kept its own factor.
    if (kind == 2) geometryFactor.SetValue(factor);
  } else if (v >= 6) {
    double factor = 0;
    if (!zad::ReadLE(is, factor)) return false;
    geometryFactor.SetValue(factor);
  }
  firstRange.Reset();
  secondRange.Reset();
  if (v >= 4 && !ReadRange(is, firstRange)) return false;
  if (v >= 5 && !ReadRange(is, secondRange)) return false;
  return is.good() || is.eof();
}

bool CChemStatAnalysisReportType::Write(std::ostream& os) {
  if (!WriteNestedRecord(os, plotOptions)) return false;
  for (uint16_t w : {reservedOption, showSummary, showTabular, showGraph, showDifferenceResults, showFirstResults,
                     plotFirst, plotRepeat, plotDifference, showRepeatResults})
    zad::WriteLE(os, w);
  zad::WriteLE(os, geometryFactor.GetValue());
  return WriteNestedRecord(os, firstRange) && WriteNestedRecord(os, secondRange);
}

uint16_t CChemStatAnalysisReportType::GetOutputCount() {
  return static_cast<uint16_t>((hasMessages_ ? 1 : 0) + (showSummary ? 1 : 0) + (showTabular ? 1 : 0) +
                               (showGraph ? 1 : 0));
}

CChemStatAnalysisReportType::EOutput CChemStatAnalysisReportType::OutputOf(uint16_t output) const {
  std::vector<EOutput> outputs;
  if (hasMessages_) outputs.push_back(kMessages);
  if (showSummary) outputs.push_back(kSummary);
  if (showTabular) outputs.push_back(kTabular);
  if (showGraph) outputs.push_back(kGraph);
  return output < outputs.size() ? outputs[output] : kNone;
}

CStr CChemStatAnalysisReportType::GetPageTitle(uint16_t output) {
  const CStr prefix = GetMethodName() + CStr(u" ");
  switch (OutputOf(output)) {
    case kMessages: return prefix + CStr(static_cast<unsigned>(IDS_PAGE_MESSAGES));
    case kSummary: return prefix + CStr(static_cast<unsigned>(IDS_PAGE_SUMMARY));
    case kTabular: return prefix + CStr(static_cast<unsigned>(IDS_PAGE_TABULAR));
    case kGraph: return prefix + CStr(static_cast<unsigned>(IDS_PAGE_GRAPH));
    default: return prefix;
  }
}

CReportDataItemBase* CChemStatAnalysisReportType::BuildPage(uint16_t output, CSampleBase&, CReportPageData& page,
                                                            CChemStatReportGen* gen, CReportDataItemBase* after) {
  const EOutput kind = OutputOf(output);
  if (kind == kMessages) return AddMessagesTable(page, after);
  if (!gen || gen->GetCount() == 0) return after;
  switch (kind) {
    case kSummary: return BuildSummary(*gen, page, after);
    case kTabular: return BuildTabular(*gen, page, after);
    case kGraph: return BuildGraph(*gen, page, after);
    default: return after;
  }
}

const CSinfeltCalc& CChemStatAnalysisReportType::GetCalc(size_t dataSet) const {
  static const CSinfeltCalc empty;
  if (dataSet >= calcs_.size() || !calcs_[dataSet]) return empty;
  return *calcs_[dataSet];
}

void CChemStatAnalysisReportType::FillCalcInput(CSinfeltCalc::SInput& in, const CChemStatDataSet& set) const {
  for (int k = 0; k < 3; ++k)
    for (int s = 0; s < 3; ++s) {
      CSinfeltCalc::Points& list = in.points[k * 3 + s];
      for (const CQdPoint& p : set.GetReportPoints(GetReportListId(), k, s, firstRange, secondRange))
        list.emplace_back(p.x, p.y);
    }
  in.metals = ChemStatMetalRecords(set);
}

bool CChemStatAnalysisReportType::DoPlotReport(CChemStatReportGen& gen) {
  const uint16_t n = GetDataSetCount(gen);
  hasMessages_ = 0;
  if (n == 0) {
    AddNoDataError();
    hasMessages_ = 1;
    return false;
  }
  calcs_.clear();
  failed_.fill(0);
  auto compute = [&](uint16_t i) -> const CSinfeltCalc& {
    CSinfeltCalc::SInput in;
    FillCalcInput(in, *gen.GetAt(i));
    calcs_.push_back(std::make_shared<CSinfeltCalc>(in));
    return *calcs_.back();
  };
  auto heading = [&](uint16_t i) {
    AddMessageId(IDS_SPACER);
    AddMessage(CStr(static_cast<unsigned>(IDS_OVERLAY_LINE)) + gen.GetAt(i)->file.GetCompactPath(54));
    AddMessageId(IDS_SPACER);
  };
  heading(0);
  const CSinfeltCalc& calc = compute(0);
  if (calc.GetStatus() == CSinfeltCalc::kNoFirstPoints) {
    AddMessageId(IDS_NO_POINTS);
    hasMessages_ = 1;
  } else if (calc.GetStatus() == CSinfeltCalc::kNoFirstSelected) {
    AddMessage(FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_FIT_POINTS)), GetDisplayName().ToWide()));
    hasMessages_ = 1;
  }
  if (!calc.IsValid(0)) AddMessageId(IDS_NO_FIRST_UPTAKE);
  if (plotRepeat && IsSinfelt() && !calc.IsValid(1)) AddMessageId(IDS_NO_REPEAT_UPTAKE);
  if (plotDifference && !IsSinfelt() && !calc.IsValid(2)) AddMessageId(IDS_NO_DIFFERENCE_UPTAKE);
  if (showSummary)
    for (const CStr& metal : calc.GetActiveSurfaceCalc().DefaultedNames()) {
      hasMessages_ = 1;
      AddMessage(FormatTextWith(CStr(static_cast<unsigned>(IDS_NO_STOICHIOMETRY)), gen.GetAt(0)->GetGasName().ToWide(),
                                metal.ToWide()));
    }
  if (n == 1) return true;
  AddMessageId(IDS_MORE_DATA_SETS);
  for (uint16_t i = 1; i < n && i < kMaxDataSets; ++i) {
    heading(i);
    if (compute(i).GetStatus() == CSinfeltCalc::kNoFirstPoints) {
      AddMessageId(IDS_NO_POINTS);
      failed_[i] = 1;
      hasMessages_ = 1;
    } else {
      AddMessageId(IDS_OVERLAY_OK);
    }
  }
  return true;
}

namespace {

constexpr double kDispersionNaN = std::numeric_limits<double>::quiet_NaN();

double PressureScale() { return DPressureAbs().GetUnits().ToDisplay(1.0); }
double UptakeScale() { return DVolumeAds().GetUnits().ToDisplay(1.0); }

// The title of a column whose format shows the unit.
CStr WithUnitLabel(unsigned id, const CUnits&) { return UnitColumnTitle(CStr(id)); }

// A copy of a fit whose error factors are the variances of slope and
// intercept.
CNumLinRegress WeightedFit(const CNumLinRegress& fit) {
  CNumLinRegress r = fit;
  if (r.GetCount() > 2) r.ScaleByResidualVariance();
  return r;
}

}  // namespace

void CChemStatAnalysisReportType::AddResultRows(CReportOptionsTable& table, int kind) const {
  const CSinfeltCalc& calc = GetCalc(0);
  if (IsBeingEdited()) {
    table.AddBlankRow();
    table.AddTextRow(CStr(), GetAnalysisKindName(static_cast<uint16_t>(kind)));
  }
  const int r = kind == 2 && IsSinfelt() ? 3 : kind;
  if (!calc.IsValid(r)) {
    static const unsigned missing[] = {IDS_NO_FIRST_UPTAKE, IDS_NO_REPEAT_UPTAKE, IDS_NO_DIFFERENCE_UPTAKE,
                                       IDS_NO_SINFELT_UPTAKE};
    table.AddIdIdRow(IDS_UPTAKE_LABEL, missing[r]);
    return;
  }
  const double uptake = calc.GetUptake(r);
  const CActiveSurfaceCalc& metals = calc.GetActiveSurfaceCalc();
  if (calc.GetStatus() == CSinfeltCalc::kNoMetalAmount || calc.GetStatus() == CSinfeltCalc::kNoMetalFraction) {
    table.AddIdIdRow(IDS_NO_METAL_LABEL, IDS_NO_METAL);
  } else {
    const double dispersion = calc.GetDispersion(r);
    table.AddNumberRow(IDS_DISPERSION, 4, dispersion, u"%");
    table.AddNumberRow(IDS_DISPERSION_FRACTION, 6, dispersion / 100, u"");
    AddReportValueRowById(table, IDS_AREA_SAMPLE, DSurfaceArea(calc.GetMetalSurfaceArea(r)), nullptr);
    AddReportValueRowById(table, IDS_AREA_METAL, DSurfaceArea(calc.GetMetalSurfaceAreaPerGramMetal(r)), nullptr);
    // An uptake that shows as no uptake has no crystallites: its size would
    // come out as a meaningless huge number.
    const bool some = uptake > 0 && DVolumeAds(uptake).Format() != DVolumeAds(0.0).Format();
    if (some && metals.AllDensitiesKnown()) {
      const double d = metals.CrystalliteSize(uptake, 1);
      const CStr size(static_cast<unsigned>(IDS_CRYSTALLITE));
      auto row = [&](const CStr& label, double value) { AddReportValueRow(table, label, DCrystalliteSize(value), nullptr); };
      row(FormatTextWith(CStr(u"%s (%s):"), size.ToWide(), CStr(static_cast<unsigned>(IDS_CUBE)).ToWide()), 6 * d);
      row(FormatTextWith(CStr(u"%s (%s):"), size.ToWide(), CStr(static_cast<unsigned>(IDS_CUBE_ON_SUPPORT)).ToWide()),
          5 * d);
      if (geometryFactor.GetValue() != 1.0)
        row(FormatTextWith(CStr(u"%s (%s V/A):"), size.ToWide(), geometryFactor.Format().ToWide()),
            d * geometryFactor.GetValue());
    } else if (some) {
      table.AddIdRow(IDS_NO_DENSITY, CStr());
    }
  }
  const CNumLinRegress fit = WeightedFit(calc.GetRegression(r));
  if (calc.IsSinglePoint() || (!IsSinfelt() && calc.GetRegression(r).GetCount() < 2)) {
    const CStr at = DPressureAbs(calc.GetUptakePressure(r)).FormatWithUnit();
    AddReportValueRow(table, FormatTextWith(CStr(static_cast<unsigned>(IDS_UPTAKE_AT)), at.ToWide()),
                      DVolumeAds(uptake), nullptr);
  } else if (IsSinfelt() && kind == 2) {
    table.AddValueWithErrorRowById(IDS_SINFELT_UPTAKE, DVolumeAds(uptake),
                                   DVolumeAds(calc.GetInterceptDifferenceError()), nullptr);
  } else {
    table.AddValueWithErrorRowById(IDS_INTERCEPT, DVolumeAds(fit.Intercept()),
                                   DVolumeAds(std::sqrt(std::max(0.0, fit.InterceptErrorFactor()))), nullptr);
    // The slope in the user's units of uptake per pressure, and says so.
    const double scale = UptakeScale() / PressureScale();
    const std::u16string slopeUnit = FormatTextWith(CStr(u"%s/%s"), DVolumeAds().GetUnits().GetLabel().ToWide(),
                                                    DPressureAbs().GetUnits().GetLabel().ToWide())
                                         .Std();
    table.AddNumberWithErrorRow(IDS_SLOPE, 6, fit.Slope() * scale,
                                std::sqrt(std::max(0.0, fit.SlopeErrorFactor())) * scale, slopeUnit.c_str());
    table.AddNumberRow(IDS_CORRELATION, 6, fit.CorrelationCoefficient(), u"");
    AddChemStatLineCheckRow(table, fit.CorrelationCoefficient());
  }
}

CReportDataItemBase* CChemStatAnalysisReportType::BuildSummary(CChemStatReportGen& gen, CReportPageData& page,
                                                               CReportDataItemBase* after) {
  const CChemStatDataSet& set = *gen.GetAt(0);
  const unsigned title = IsSinfelt() ? 13345u : 13259u;
  bool loaded = false;
  const CFmtNum& pf = PercentOfSampleFmt();
  for (uint16_t i = 0; i < set.metals.GetCount(); ++i)
    if (pf.Format(set.metals.GetAt(i).percentOfSample.GetValue()) != pf.Format(0)) loaded = true;
  CReportDataItemBase* last = after;
  if (loaded) {
    if (set.metals.HasMetalLoading()) {
      CReportStdTable table(&page, CFormattedText(CStr(title)), 9, 75, 775);
      set.metals.FillMetalReportTable(table, set.GetGasName());
      last = table.GetItem(last);
    }
  } else {
    CReportOptionsTable table(&page, CFormattedText(CStr(title)), 75, 775);
    table.AddIdIdRow(IDS_NO_METAL_LABEL, IDS_NO_METAL);
    last = table.GetItem(last);
  }
  const CActiveSurfaceCalc& metals = GetCalc(0).GetActiveSurfaceCalc();
  if (metals.IsMultiMetal()) {
    CReportOptionsTable table(&page, CFormattedText(CStr()), 75, 775);
    AddReportValueRowById(table, IDS_LAYERED, DStoichiometryFactor(metals.GetStoichiometry()), nullptr);
    AddReportValueRowById(table, IDS_LAYER_AREA, DMetalCrossSectArea(metals.GetCrossSection()), nullptr);
    AddReportValueRowById(table, IDS_LAYER_DENSITY, DMetalDensity(metals.GetDensity()), nullptr);
    last = table.GetItem(last);
  }
  const bool lacks = set.LacksFreeSpace();
  auto results = [&](unsigned titleId, int kind) {
    CReportOptionsTable table(&page, CFormattedText(CStr(titleId)), 75, 775);
    AddResultRows(table, kind);
    last = table.GetItem(last);
  };
  if (showFirstResults) results(lacks ? unsigned{IDS_FREE_SPACE_MISSING_FIRST} : unsigned{IDS_FIRST_ANALYSIS}, 0);
  if (showRepeatResults) results(lacks ? unsigned{IDS_FREE_SPACE_MISSING_REPEAT} : unsigned{IDS_REPEAT_ANALYSIS}, 1);
  if (showDifferenceResults) results(lacks ? unsigned{IDS_FREE_SPACE_MISSING_DIFFERENCE} : unsigned{IDS_DIFFERENCE_ANALYSIS}, 2);
  return last;
}

CReportDataItemBase* CChemStatAnalysisReportType::BuildTabular(CChemStatReportGen& gen, CReportPageData& page,
                                                               CReportDataItemBase* after) {
  const CChemStatDataSet& set = *gen.GetAt(0);
  const bool repeat = set.HasRepeatData();
  const uint16_t columns = repeat ? (IsSinfelt() ? 6 : 5) : 3;
  CReportStdTable table(&page, CFormattedText(CStr(IsSinfelt() ? 13348u : 13245u)), columns, 75, 775);
  const CUnits& pu = DPressureAbs().GetUnits();
  const CUnits& vu = DVolumeAds().GetUnits();
  table.SetColumnTitle(0, CFormattedText(WithUnitLabel(IDS_COL_PRESSURE, pu)));
  table.SetColumnTitle(1, CFormattedText(WithUnitLabel(IDS_COL_UPTAKE, vu)));
  table.SetColumnTitle(2, CFormattedText(CStr()));
  table.SetColumnFormat(0, DPressureAbs().GetFmt());
  table.SetColumnFormat(1, DVolumeAds().GetFmt());
  const int bit = GetReportBit();
  auto excluded = [bit](const CPressureData& row) { return bit >= 0 && row.TestFlag(static_cast<uint32_t>(bit)); };
  const CChemStatPressureTable& first = set.GetTable(CAD::kFirst);
  if (!IsSinfelt()) {
    if (repeat) {
      table.SetColumnTitle(3, CFormattedText(WithUnitLabel(IDS_COL_REPEAT_AT, vu)));
      table.SetColumnTitle(4, CFormattedText(WithUnitLabel(IDS_COL_DIFFERENCE, vu)));
      table.SetColumnFormat(3, DVolumeAds().GetFmt());
      table.SetColumnFormat(4, DVolumeAds().GetFmt());
    }
    const CChemStatPressureTable& diff = set.GetTable(CAD::kDifference);
    for (uint16_t i = 0; i < first.GetCount(); ++i) {
      const CPressureData& row = first.GetRow(i);
      const double p = row.Value(3), v = row.Value(4);
      table.AddColumnNumber(0, p);
      table.AddColumnNumber(1, v);
      table.AddColumnText(2, secondRange.Contains(p) && !excluded(row) ? CStr(u"*") : CStr());
      if (!repeat) continue;
      // The difference point of this row is the one at its pressure; a row
      // outside the repeat pressures has none.
      const CPressureData* d = nullptr;
      for (uint16_t j = 0; j < diff.GetCount() && !d; ++j)
        if (diff.GetRow(j).Value(3) == p && !(diff.GetRow(j).Value(3) == 0 && diff.GetRow(j).Value(4) == 0))
          d = &diff.GetRow(j);
      table.AddColumnNumber(3, d ? v - d->Value(4) : kDispersionNaN);
      table.AddColumnNumber(4, d ? d->Value(4) : kDispersionNaN);
    }
  } else {
    if (repeat) {
      table.SetColumnTitle(3, CFormattedText(WithUnitLabel(IDS_COL_REPEAT_PRESSURE, pu)));
      table.SetColumnTitle(4, CFormattedText(WithUnitLabel(IDS_COL_REPEAT_UPTAKE, vu)));
      table.SetColumnTitle(5, CFormattedText(CStr()));
      table.SetColumnFormat(3, DPressureAbs().GetFmt());
      table.SetColumnFormat(4, DVolumeAds().GetFmt());
    }
    auto side = [&](const CChemStatPressureTable& t, int index, uint16_t column) {
      if (index < 0 || index >= t.GetCount() || t.GetRow(static_cast<uint16_t>(index)).IsBlank()) {
        table.AddColumnNumber(column, kDispersionNaN);
        table.AddColumnNumber(column + 1, kDispersionNaN);
        table.AddColumnText(column + 2, CStr());
        return;
      }
      const CPressureData& row = t.GetRow(static_cast<uint16_t>(index));
      table.AddColumnNumber(column, row.Value(3));
      table.AddColumnNumber(column + 1, row.Value(4));
      table.AddColumnText(column + 2, secondRange.Contains(row.Value(3)) && !excluded(row) ? CStr(u"*") : CStr());
    };
    for (const auto& [a, b] : set.GetPairs()) {
      side(first, a, 0);
      if (repeat) side(set.GetTable(CAD::kRepeat), b, 3);
    }
  }
  CReportDataItemBase* item = table.GetItem(after);
  CReportTextData* note = page.AddText();
  note->SetText(CFormattedText(CStr(static_cast<unsigned>(IDS_NOTE_FIT_POINTS))));
  note->Center();
  note->SetRect(CRect4{75, 0, 775, 25}, true);
  note->SetHeightForLines(1);
  note->PlaceAfter(item, 6);
  return note;
}

void CChemStatAnalysisReportType::SetAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y, bool flag) {
  if (!x || !y) return;
  x->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_PRESSURE))));
  x->SetUnits(DPressureAbs().GetUnits());
  y->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_UPTAKE + (flag ? 1 : 0)))));
  y->SetUnits(DVolumeAds().GetUnits());
}

CReportGraphCurve* CChemStatAnalysisReportType::AddPointCurve(CReportGraphData& graph, CReportGraphCurve* series,
                                                              const CSinfeltCalc::Points& points, const CStr& title) {
  if (points.empty()) return nullptr;
  // Stored values: the axes show them in the user's units.
  const CUnits& pu = DPressureAbs().GetUnits();
  auto xs = CDataSetColumn::Create();
  auto ys = CDataSetColumn::Create();
  for (const auto& [p, v] : points) {
    if (pu.ToDisplay(p) == 0) continue;
    xs->AddNumber(p);
    ys->AddNumber(v);
  }
  CReportGraphCurve* curve = nullptr;
  if (series) {
    curve = series->AddTwin(CFormattedText(title));
    curve->SetXData(xs, 1);
    curve->SetYData(ys, 2);
  } else {
    curve = graph.AddCurveWithData(title, xs, 1, ys, 2, nullptr, 0, {});
  }
  curve->SetSmooth(1);
  curve->SetPenStyle(0);
  return curve;
}

void CChemStatAnalysisReportType::AddFitLine(const CNumLinRegress& fit, CReportGraphData& graph, uint16_t series) {
  if (fit.GetCount() < 2) return;
  // The line is drawn through the axes' conversions, like the points.
  CReportGraphLine* line = graph.AddFitLine(fit.Slope(), fit.Intercept(), 1, 2);
  line->colour = static_cast<int32_t>(GetSeriesColor(series));
}

void CChemStatAnalysisReportType::AddSampleCurves(CReportGraphData& graph, const CSinfeltCalc& calc) {
  auto style = [](CReportGraphCurve* c, COLORREF_t colour, int mode, int symbol, bool shown) {
    if (!c) return;
    c->SetLineColor(colour);
    c->SetDrawMode(mode);
    c->SetSymbol(symbol, false);
    c->SetVisible(shown);
  };
  const bool points = plotOptions.showPoints != 0, lines = plotOptions.showLines != 0;
  if (plotFirst) {
    style(AddPointCurve(graph, nullptr, calc.GetPoints(1), CStr(static_cast<unsigned>(IDS_FIRST_CURVE))),
          GetSeriesColor(0), 2, 1, points);
    AddFitLine(calc.GetRegression(0), graph, 0);
  }
  if (plotRepeat) {
    style(AddPointCurve(graph, nullptr, calc.GetPoints(4), CStr(static_cast<unsigned>(IDS_REPEAT_CURVE))),
          GetSeriesColor(1), 2, 2, points);
    // The repeat isotherm's line is drawn as the first's, whichever method
    // takes its uptake from it: the difference method's graph shows it too.
    AddFitLine(calc.GetRegression(1), graph, 1);
  }
  if (plotDifference && !IsSinfelt()) {
    style(AddPointCurve(graph, nullptr, calc.GetPoints(7), CStr(static_cast<unsigned>(IDS_DIFFERENCE_CURVE))),
          GetSeriesColor(2), 2, 3, points);
    AddFitLine(calc.GetRegression(2), graph, 2);
  }
  auto outside = [&](int kind, uint16_t series, unsigned title) {
    const COLORREF_t pale = PaleColor(GetSeriesColor(series), 0.5f);
    style(AddPointCurve(graph, nullptr, calc.GetPoints(kind * 3), CStr()), pale, 1, 11, lines);
    style(AddPointCurve(graph, nullptr, calc.GetPoints(kind * 3 + 2), CStr(title)), pale, 2, 7, points);
  };
  if (plotFirst) outside(0, 0, IDS_FIRST_OUTSIDE);
  if (plotRepeat) outside(1, 1, IDS_REPEAT_OUTSIDE);
}

void CChemStatAnalysisReportType::AddDataSetCurves(CReportGraphData& graph, const CSinfeltCalc& calc,
                                                   const CStr& title, uint16_t i) {
  const int mode = plotOptions.GetDrawMode();
  auto style = [&](CReportGraphCurve* c, int drawMode) {
    if (!c) return;
    c->SetLineColor(GetSeriesColor(i));
    c->SetDrawMode(drawMode);
    c->SetSymbol(i, false);
  };
  CReportGraphCurve* last = nullptr;
  if (plotFirst) {
    last = AddPointCurve(graph, nullptr, calc.GetPoints(0), title);
    style(last, mode);
    AddFitLine(calc.GetRegression(0), graph, i);
  }
  if (plotRepeat) {
    CReportGraphCurve* c = AddPointCurve(graph, last, calc.GetPoints(3),
                                         plotFirst ? CStr(static_cast<unsigned>(IDS_OVERLAY_REPEAT)) : title);
    style(c, mode);
    if (c) last = c;
    AddFitLine(calc.GetRegression(1), graph, i);
  }
  if (plotDifference && !IsSinfelt()) {
    CReportGraphCurve* c =
        AddPointCurve(graph, last, calc.GetPoints(7),
                      plotFirst || plotRepeat ? CStr(static_cast<unsigned>(IDS_OVERLAY_DIFFERENCE)) : title);
    style(c, 2);
    AddFitLine(calc.GetRegression(2), graph, i);
  }
}

CReportDataItemBase* CChemStatAnalysisReportType::BuildGraph(CChemStatReportGen& gen, CReportPageData& page,
                                                             CReportDataItemBase* after) {
  if (gen.GetCount() == 0 || !(plotFirst || plotRepeat || plotDifference)) return after;
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  FillAnalysisGraph(*graph, gen);
  return graph;
}

void CChemStatAnalysisReportType::FillAnalysisGraph(CReportGraphData& graph, CChemStatReportGen& gen) {
  graph.ClearCurves();
  graph.ClearLines();
  graph.SetTitle(CFormattedText(CStr(IsSinfelt() ? 13278u : 13250u)));
  CReportGraphAxis* x = graph.HasAxis(1) ? graph.GetAxis(1) : graph.AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.HasAxis(2) ? graph.GetAxis(2) : graph.AddAxis(2, 2, CStr(u"Y-Axis"));
  plotOptions.SetupXAxis(*x);
  plotOptions.SetupYAxis(*y);
  if (gen.GetCount() == 0) return;
  SetAxisTitles(x, y, gen.GetAt(0)->LacksFreeSpace());
  const size_t n = std::min<size_t>(gen.GetCount(), calcs_.size());
  if (n == 0) return;
  if (n > 1 && UsesAllDataSets()) {
    for (size_t i = 0; i < n && i < kMaxDataSets; ++i)
      if (!failed_[i]) AddDataSetCurves(graph, GetCalc(i), gen.GetAt(i)->GetTitle(), static_cast<uint16_t>(i));
  } else {
    AddSampleCurves(graph, GetCalc(0));
  }
}

void CChemStatAnalysisReportType::BuildInteractiveGraph(CReportGraphData& graph, CChemStatReportGen& gen) {
  CReportGraphAxis *x = nullptr, *y = nullptr;
  ResetInteractiveGraph(graph, &x, &y);
  SetAxisTitles(x, y, false);
  AddInteractiveCurveGroups(graph, gen, IDS_INTERACTIVE_FIRST, static_cast<uint16_t>(CurvesPerDataSet()));
}

void CChemStatAnalysisReportType::UpdateInteractiveGraph(CReportGraphData& graph, CChemStatReportGen& gen) {
  SetAxisTitles(graph.HasAxis(1) ? graph.GetAxis(1) : nullptr, graph.HasAxis(2) ? graph.GetAxis(2) : nullptr, false);
  const size_t n = std::min<size_t>(GetDataSetCount(gen), calcs_.size());
  // Stored values, like the range window's ends: the axes show them in the
  // user's units; a point at display pressure 0 has no place on the graph.
  const CUnits& pu = DPressureAbs().GetUnits();
  auto fill = [&pu](CReportGraphCurve* curve, const CSinfeltCalc::Points& points) {
    if (!curve) return;
    std::vector<double> xs, ys;
    for (const auto& [p, v] : points) {
      if (pu.ToDisplay(p) == 0) continue;
      xs.push_back(p);
      ys.push_back(v);
    }
    curve->SetCurveXYValues(xs, ys);
  };
  const auto perDataSet = static_cast<uint16_t>(CurvesPerDataSet());
  ForEachInteractiveCurve(graph, n, perDataSet, [&](CReportGraphCurve& curve, uint16_t i, uint16_t k) {
    const CSinfeltCalc& calc = GetCalc(i);
    // A data set whose computation failed keeps its place (its colour and
    // symbol) and shows nothing.
    const bool failed = IsDataSetFailed(i);
    fill(&curve, failed ? CSinfeltCalc::Points() : calc.GetPoints(3 * k));
    fill(curve.GetTwin(), failed ? CSinfeltCalc::Points() : calc.GetPoints(3 * k + 2));
    CReportGraphLine* line = curve.GetFitLine();
    if (!line) return;
    // Each isotherm's own fit: the first's, the repeat's (for either method)
    // and the difference's.
    const int result = k;
    const CNumLinRegress* fit = result >= 0 && !failed ? &calc.GetRegression(result) : nullptr;
    const bool drawn = fit && fit->GetCount() >= 2 && std::fabs(fit->Slope()) != std::numeric_limits<double>::max();
    if (drawn) line->SetPolynomial(CNumFitState(CNumFitParams(fit->Intercept(), fit->Slope())));
    line->visible = drawn ? 1 : 0;
  });
}

CReportDataItemBase* CChemStatAnalysisReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                                 CReportDataItemBase* anchor) {
  const CStr title = ListName() + CStr(u" ") + CStr(static_cast<unsigned>(IDS_OPT_TITLE));
  CReportOptionsTable::Ptr table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(title), 75, 550);
  table->HideTitle();
  table->AddBoolRow(IDS_OPT_SUMMARY, showSummary != 0);
  if (showSummary) {
    table->AddBoolRow(IDS_OPT_FIRST_RESULTS, showFirstResults != 0);
    table->AddBoolRow(IDS_OPT_REPEAT_RESULTS, showRepeatResults != 0);
    table->AddBoolRow(IDS_OPT_DIFFERENCE_RESULTS, showDifferenceResults != 0);
  }
  table->AddBlankRow();
  table->AddBoolRow(IDS_OPT_TABULAR, showTabular != 0);
  table->AddBlankRow();
  table->AddBoolRow(IDS_OPT_GRAPH, showGraph != 0);
  if (showGraph) {
    table->AddBoolRow(IDS_OPT_PLOT_FIRST, plotFirst != 0);
    table->AddBoolRow(IDS_OPT_PLOT_REPEAT, plotRepeat != 0);
    table->AddBoolRow(IDS_OPT_PLOT_DIFFERENCE, plotDifference != 0);
  }
  CReportDataItemBase* item = table->GetItem(anchor);
  return plotOptions.AddOptionRows(page, item, IsSinfelt() ? 13228u : 13227u, true, true, showLabels);
}

CChemStatDifferenceReportType::CChemStatDifferenceReportType(const CFileSpec& file, EHrxState state)
    : CChemStatAnalysisReportType(file, state) {
  Register();
}

CChemStatDifferenceReportType::CChemStatDifferenceReportType(CCoordSubset* owner) : CChemStatAnalysisReportType(owner) {
  SetValid(true);
}

CReportTypeBase* CChemStatDifferenceReportType::Clone(CCoordSubset* owner) const {
  auto* copy = new CChemStatDifferenceReportType(owner);
  copy->Register();
  return copy;
}

CChemStatSinfeltReportType::CChemStatSinfeltReportType(const CFileSpec& file, EHrxState state)
    : CChemStatAnalysisReportType(file, state) {
  Register();
}

CChemStatSinfeltReportType::CChemStatSinfeltReportType(CCoordSubset* owner) : CChemStatAnalysisReportType(owner) {
  SetValid(true);
}

CReportTypeBase* CChemStatSinfeltReportType::Clone(CCoordSubset* owner) const {
  auto* copy = new CChemStatSinfeltReportType(owner);
  copy->Register();
  return copy;
}
