// Pages of the Horvath-Kawazoe report: a messages page while a data set had a
// message, the tabular page (model, results, six chosen columns), the two
// graphs with their overlays, the options listing and the interactive
// editor's graph. Curve and column data are kept in base units (Å, cm³/g,
// cm³/g per Å); the axes and column formats carry the user's units.
#include <algorithm>
#include <cmath>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/ImportedPoreData.h"
#include "gasads/reports/ReportPageLine.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

enum EPageKind : int { kMessagesPage = -1, kTabularPage = 0, kPlot1Page = 1, kPlot2Page = 2 };

CStr Text(unsigned id) { return CStr(id); }

CStr WithUnitLabel(unsigned id, const CUnits& units) { return FormatTextWith(CStr(id), units.GetLabel().ToWide()); }

CFormattedText QuantityText(const CFmtNum& fmt, double v) {
  CFormattedText t(CStr(u"{%0-v%} {%0-u%}"));
  t.AddValue(&fmt, v);
  return t;
}

[[maybe_unused]] CFormattedText NumberText(int decimals, double v) {
  return CFormattedText(FormatTextWith(CStr(u"%.*f"), decimals, v));
}

// Column formats by column code (none, relative, absolute, quantity, width,
// cumulative, differential).
const CFmtNum& ColumnFmt(int code) {
  static const CFmtNum plain(NoUnits(), SNumFormatSpec{10, 6, 0}, SNumFormatSpec{0, 6, 0});
  static const CFmtNum width(UT_SmallLength(), SNumFormatSpec{10, 3, 0}, SNumFormatSpec{0, 3, 0});
  static const CFmtNum volume(NoUnits(), SNumFormatSpec{10, 6, 0}, SNumFormatSpec{0, 6, 0});
  static const CFmtNum derivative(UT_SmallLength_Inv(), SNumFormatSpec{10, 6, 0}, SNumFormatSpec{0, 6, 0});
  switch (code) {
    case HKColRelPressure: return DPressureRel().GetFmt();
    case HKColAbsPressure: return DPressureAbs().GetFmt();
    case HKColQuantityAdsorbed: return DVolumeAds().GetFmt();
    case HKColPoreWidth: return width;
    case HKColCumulativeVolume: return volume;
    case HKColDifferentialVolume: return derivative;
    default: return plain;
  }
}

CReportTextData* AddLine(CReportPageData& page, const CStr& text, CReportDataItemBase* after) {
  return AddPageLine(page, text, after, CRect4{220, 0, 775, 25}, false);
}

int DrawMode(const CPlotData& p) {
  const bool lines = p.GetFlag(kPlotFirstBranch) != 0, symbols = p.GetFlag(kPlotSecondBranch) != 0;
  return lines && symbols ? 3 : lines ? 1 : symbols ? 2 : 0;
}

CStr YesNo(bool on) { return Text(on ? CHKReportType::IDS_YES : CHKReportType::IDS_NO); }

}  // namespace

// ---- page list -------------------------------------------------------------

uint16_t CHKReportType::GetSelectedOutputCount() {
  return static_cast<uint16_t>((messageFlag_ ? 1 : 0) + (reportFlags[HKReportTabular] ? 1 : 0) +
                               (reportFlags[HKReportPlot1] ? 1 : 0) + (reportFlags[HKReportPlot2] ? 1 : 0));
}

int CHKReportType::PageKind(uint16_t p) const {
  int k = p;
  if (messageFlag_) {
    if (k == 0) return kMessagesPage;
    --k;
  }
  for (int kind = kTabularPage; kind <= kPlot2Page; ++kind) {
    if (!reportFlags[static_cast<size_t>(kind)]) continue;
    if (k-- == 0) return kind;
  }
  return kMessagesPage;
}

CStr CHKReportType::PlotTitle(int quantity) {
  return Text(quantity == HKOverlayDifferential ? IDS_GRAPH_DIFF : IDS_GRAPH_CUM);
}

CStr CHKReportType::GetPageTitle(uint16_t p) {
  auto code = [this](int kind) {
    if (kind == kTabularPage) return 0;
    return plots[static_cast<size_t>(kind - 1)].quantity == HKOverlayDifferential ? 2 : 1;
  };
  const int kind = PageKind(p);
  if (kind == kMessagesPage) return Text(IDS_LIST_NAME) + Text(IDS_MESSAGES);
  const CStr title = kind == kTabularPage ? Text(IDS_TABULAR) : PlotTitle(plots[static_cast<size_t>(kind - 1)].quantity);
  unsigned same = 0;
  for (uint16_t q = 0; q < p; ++q) {
    const int other = PageKind(q);
    if (other != kMessagesPage && code(other) == code(kind)) ++same;
  }
  return same ? FormatTextWith(CStr(u"%s %u"), title.ToWide(), same + 1) : title;
}

CReportDataItemBase* CHKReportType::BuildPage(uint16_t p, CReportPageData& page, const GADList& data,
                                              CReportDataItemBase* last) {
  CReportDataItemBase* after = AddValidationWarning(data, page, last);
  if (data.empty()) {
    AddNoDataError();
    return after;
  }
  switch (PageKind(p)) {
    case kMessagesPage: return AddMessagesTable(page, after);
    case kTabularPage: return BuildTabularPage(page, after);
    case kPlot1Page: return BuildGraphPage(HKPlot1, page, data, after);
    default: return BuildGraphPage(HKPlot2, page, data, after);
  }
}

// ---- shared pieces ---------------------------------------------------------

CStr CHKReportType::ModelDescription(const SRun& run) const {
  const unsigned ids[] = {IDS_SLIT, IDS_CYLINDER, IDS_SPHERE};
  CStr text = Text(ids[std::clamp<int32_t>(run.input.geometry, 0, 2)]);
  if (run.calc.IsChengYangApplied()) {
    text += Text(IDS_CHENG_YANG);
    if (run.calc.WidthsNotMonotonic())
      text += CStr(u"\n") + WithUnitLabel(IDS_WIDTHS_DECREASE, UT_RelativePressure());
  }
  return text;
}

void CHKReportType::FillCurve(CReportGraphCurve& curve, bool differential, const SRun& run, unsigned d) const {
  curve.ClearPoints();
  if (run.calc.GetStatus() >= CHKCalc::TooFewPoints || IsDataSetFailed(d)) return;
  CNumVector<double> w, y;
  run.calc.GetPoreWidths(w);
  if (differential) run.calc.GetDerivative(y);
  else run.calc.GetCumulativeVolumes(y);
  // A point the width search found no width for (width 0) is no point of
  // the distribution: it is left off the curve, not drawn at width 0.
  const uint32_t n = std::min(w.GetCount(), y.GetCount());
  uint32_t kept = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (w[i] == 0 || !std::isfinite(w[i]) || !std::isfinite(y[i])) continue;
    w[kept] = w[i];
    y[kept] = y[i];
    ++kept;
  }
  w.Resize(kept);
  y.Resize(kept);
  curve.SetPoints(w, y);
}

CReportGraphCurve* CHKReportType::NewCurve(CReportGraphData& graph, const HKPlotData& plot, uint16_t series, int xAxis,
                                           int yAxis) const {
  CReportGraphCurve* curve = graph.AddCurve(FormatTextWith(Text(IDS_CURVE), series), xAxis, yAxis, 0);
  curve->SetXData(CDataSetColumn::Create(), xAxis);
  curve->SetYData(CDataSetColumn::Create(), yAxis);
  curve->SetSmooth(1);
  const int mode = DrawMode(plot);
  curve->SetDrawMode(mode ? mode : 3);
  curve->SetVisible(mode != 0);
  curve->SetLineColor(GetSeriesColor(series));
  curve->SetPenStyle(0);
  curve->SetSymbol(GetSeriesSymbol(series), false);
  return curve;
}

const CUnits& CHKReportType::GetYUnits(const HKPlotData& plot) {
  static CUnits holder = UT_InvalidUnits();
  holder = plot.quantity == HKOverlayCumulative     ? UT_VolumeSpecific()
           : plot.quantity == HKOverlayDifferential ? UT_DifferentialVolume()
                                                    : UT_InvalidUnits();
  return holder;
}

bool CHKReportType::FillColumns() {
  const SRun& run = GetRun(0);
  CNumVector<double> w, v, dv;
  run.calc.GetPoreWidths(w);
  run.calc.GetCumulativeVolumes(v);
  run.calc.GetDerivative(dv);
  auto copy = [](const CNumVector<double>& from, std::vector<double>& to) {
    to.assign(from.GetCount(), 0.0);
    for (uint32_t i = 0; i < from.GetCount(); ++i) to[i] = from[i];
  };
  for (size_t k = 0; k < HKColumnArray::kColumns; ++k) {
    std::vector<double>& out = columns.values[k];
    switch (columns.kinds[k]) {
      case HKColNone: out.clear(); break;
      case HKColRelPressure: copy(run.input.relativePressures, out); break;
      case HKColAbsPressure: out = absPressures_; break;
      case HKColQuantityAdsorbed: copy(run.input.quantities, out); break;
      case HKColPoreWidth: copy(w, out); break;
      case HKColCumulativeVolume: copy(v, out); break;
      case HKColDifferentialVolume: copy(dv, out); break;
      default: return false;
    }
  }
  return true;
}

// ---- tabular page ----------------------------------------------------------

void CHKReportType::AddResultRows(CReportOptionsTable& table) const {
  const CHKCalc& c = GetCalc(0);
  if (c.GetStatus() >= CHKCalc::TooFewPoints) {
    table.AddIdIdRow(IDS_NO_RESULTS, IDS_NOT_COMPUTED);
    return;
  }
  const CStr volumeUnit = Text(IDS_VOLUME_UNIT);
  table.AddNumberRow(IDS_LARGEST_VOLUME, 6, c.GetLargestVolume(), volumeUnit.Std().c_str());
  table.AddNumberTextRow(FormatTextWith(CStr(IDS_LARGEST_PRESSURE), UT_RelativePressure().GetLabel().ToWide()), 9,
                         c.GetPressureOfLargestVolume(), u"");
  table.AddRow(CFormattedText(Text(IDS_MEDIAN_WIDTH)), QuantityText(DPoreWidth3().GetFmt(), c.GetMedianWidth()));
}

CReportDataItemBase* CHKReportType::BuildTabularPage(CReportPageData& page, CReportDataItemBase* after) {
  const SRun& run = GetRun(0);
  CReportOptionsTable model(&page, CFormattedText(Text(IDS_TABULAR)), 75, 775);
  model.AddTextRow(CStr(), ModelDescription(run));
  CReportDataItemBase* last = model.GetItem(after);
  const uint32_t points = run.input.relativePressures.GetCount();
  if (points < 2 || points > 65534 || run.calc.GetStatus() >= CHKCalc::TooFewPoints || !FillColumns()) return last;

  const CHKCalc& c = run.calc;
  CReportOptionsTable results(&page, CFormattedText(CStr()), 75, 775);
  AddResultRows(results);
  CFormattedText range(CStr(u"{%0-v%} to {%1-v%}"));
  range.AddValue(&DPressureRel().GetFmt(), const_cast<CHKReportType*>(this)->GetPressureRange().GetLower());
  range.AddValue(&DPressureRel().GetFmt(), const_cast<CHKReportType*>(this)->GetPressureRange().GetUpper());
  results.AddRow(CFormattedText(Text(IDS_RANGE)), range);
  if (c.IsChengYangApplied())
    results.AddRow(CFormattedText(Text(IDS_MONOLAYER)), QuantityText(DVolumeAds().GetFmt(), c.GetMonolayerCapacity()));
  results.AddBlankRow();
  const SHKParameters& a = run.input.adsorbate;
  const SHKParameters& s = run.input.adsorbent;
  const bool slit = run.input.geometry == CHKCalc::Slit;
  const bool calculated = run.input.computeInteraction != 0;
  const CStr densityUnit = Text(IDS_DENSITY_UNIT);
  // Scientific notation with 3 (or 2) decimals; the value travels as a
  // number so that exports write it as one.
  static const CFmtNum sci3(NoUnits(), SNumFormatSpec{0, 3, 1}, SNumFormatSpec{0, 3, 1});
  static const CFmtNum sci2(NoUnits(), SNumFormatSpec{0, 2, 1}, SNumFormatSpec{0, 2, 1});
  auto sci = [](const CFmtNum& fmt, double v, const CStr& unit) {
    CFormattedText text(unit.IsEmpty() ? CStr(u"{%0-v%}") : CStr(u"{%0-v%} ") + unit);
    text.AddValue(&fmt, v);
    return text;
  };
  const CFmtNum& diameter = DMolecularDiameter().GetFmt();
  results.AddRow(CFormattedText(Text(IDS_ADSORBATE_DIAMETER)), QuantityText(diameter, a.diameter));
  if (slit) results.AddRow(CFormattedText(Text(IDS_ADSORBATE_ZERO)), QuantityText(diameter, a.zeroDistance));
  if (calculated) {
    results.AddRow(CFormattedText(Text(IDS_ADSORBATE_DENSITY)), sci(sci3, a.surfaceDensity, densityUnit));
    results.AddRow(CFormattedText(Text(IDS_ADSORBATE_DISPERSION)),
                   sci(sci3, 1.22745e-6 * a.polarizability * a.susceptibility, CStr()));
  }
  results.AddRow(CFormattedText(Text(IDS_ADSORBENT_DIAMETER)), QuantityText(diameter, s.diameter));
  if (slit) results.AddRow(CFormattedText(Text(IDS_ADSORBENT_ZERO)), QuantityText(diameter, s.zeroDistance));
  if (calculated) {
    results.AddRow(CFormattedText(Text(IDS_ADSORBENT_DENSITY)), sci(sci3, s.surfaceDensity, densityUnit));
    const double dispersion = 4.9098e-6 * s.polarizability * a.polarizability /
                              (a.polarizability / a.susceptibility + s.polarizability / s.susceptibility);
    results.AddRow(CFormattedText(Text(IDS_ADSORBENT_DISPERSION)), sci(sci3, dispersion, CStr()));
  }
  if (ipChoice == EHK_IPEntered)
    results.AddRow(CFormattedText(Text(IDS_ENTERED_IP)), sci(sci2, enteredIP, Text(IDS_IP_UNIT)));
  results.AddBlankRow();
  results.AddNumberRow(IDS_DENSITY_FACTOR, 7, run.input.densityConversion, u"");
  last = results.GetItem(last);

  CReportStdTable table(&page, CFormattedText(CStr()), HKColumnArray::kColumns, 75, 775);
  // Every column is bounded by the shortest filled one, so no row reads
  // past a column that holds fewer values.
  size_t rows = points;
  for (size_t k = 0; k < HKColumnArray::kColumns; ++k)
    if (columns.kinds[k] != HKColNone) rows = std::min(rows, columns.values[k].size());
  for (uint16_t k = 0; k < HKColumnArray::kColumns; ++k) {
    const int code = columns.kinds[k];
    CStr heading;
    switch (code) {
      case HKColRelPressure: heading = WithUnitLabel(IDS_COL_REL, UT_RelativePressure()); break;
      case HKColAbsPressure: heading = WithUnitLabel(IDS_COL_ABS, DPressureAbs().GetFmt().units); break;
      case HKColQuantityAdsorbed: heading = WithUnitLabel(IDS_COL_QUANTITY, UT_GasAmountAdsorbed()); break;
      case HKColPoreWidth: heading = WithUnitLabel(IDS_COL_WIDTH, UT_SmallLength()); break;
      case HKColCumulativeVolume: heading = Text(IDS_COL_CUM); break;
      case HKColDifferentialVolume:
        heading = WithUnitLabel(smoothed ? IDS_COL_DIFF_SMOOTH : IDS_COL_DIFF, UT_SmallLength());
        break;
      default: break;
    }
    table.SetColumnTitle(k, CFormattedText(heading));
    table.SetColumnFormat(k, ColumnFmt(code));
    table.RightAlignColumn(k);
    if (code == HKColNone) continue;
    const std::vector<double>& v = columns.values[k];
    table.AddColumnNumbers(k, std::vector<double>(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(rows)));
  }
  return table.GetItem(last);
}

// ---- graph pages -----------------------------------------------------------

CReportDataItemBase* CHKReportType::BuildGraphPage(int plot, CReportPageData& page, const GADList& data,
                                                   CReportDataItemBase* after) {
  const HKPlotData& P = plots[static_cast<size_t>(plot)];
  const SRun& sample = GetRun(0);
  if (sample.input.relativePressures.GetCount() < 2) return AddLine(page, Text(IDS_TOO_FEW_POINTS), after);
  const bool differential = P.quantity == HKOverlayDifferential;
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetRect(CRect4{75, 0, 775, after ? 630 : 650}, true);
  if (after) graph->PlaceAfter(after, 6);
  graph->SetTitle(CFormattedText(PlotTitle(P.quantity)));
  graph->SetSubtitle(CFormattedText(ModelDescription(sample)));
  graph->SetViewFlag(1);
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  x->SetTitle(CFormattedText(WithUnitLabel(IDS_AXIS_WIDTH, UT_SmallLength())));
  x->SetUnits(UT_SmallLength());
  if (differential) {
    y->SetTitle(CFormattedText(WithUnitLabel(smoothed ? IDS_AXIS_DIFF_SMOOTH : IDS_AXIS_DIFF, UT_SmallLength())));
    y->SetUnits(UT_SmallLength_Inv());
  } else {
    y->SetTitle(CFormattedText(Text(IDS_AXIS_CUM)));
  }
  const CQdPoint& lo = P.GetCorner(kPlotMinCorner);
  const CQdPoint& hi = P.GetCorner(kPlotMaxCorner);
  if (P.GetFlag(kPlotAutoX)) {
    x->SetScale(true, false, true, 0, 1);
    x->reversed = false;
  } else {
    x->reversed = !(hi.x > lo.x);
    x->SetScale(true, false, false, std::min(lo.x, hi.x), std::max(lo.x, hi.x));
  }
  if (P.GetFlag(kPlotAutoY)) y->SetScale(true, false, true, 0, 1);
  else y->SetScale(true, false, false, lo.y, hi.y);
  y->reversed = false;

  GAD* first = DataSetAt(data, 0);
  CReportGraphCurve* own = NewCurve(*graph, P, 0, 1, 2);
  FillCurve(*own, differential, sample, 0);
  own->SetTitle(CFormattedText(first ? first->GetDescription() : CStr()));

  HKPlotData fresh;
  fresh.Reset();
  switch (P.overlay) {
    case HKOverlaySamples:
      for (size_t i = 1; i < data.size() && i < runs_.size(); ++i) {
        GAD* gad = DataSetAt(data, i);
        CReportGraphCurve* c = NewCurve(*graph, P, static_cast<uint16_t>(i), 1, 2);
        FillCurve(*c, differential, GetRun(static_cast<unsigned>(i)), static_cast<unsigned>(i));
        c->SetTitle(CFormattedText(gad ? gad->GetDescription() : CStr()));
      }
      break;
    case HKOverlayCumulative:
    case HKOverlayDifferential: {
      const bool second = P.overlay == HKOverlayDifferential;
      CReportGraphAxis* y2 = graph->AddAxis(3, 3, CStr(u"Y-Axis 2"));
      y2->SetTitle(CFormattedText(second ? WithUnitLabel(IDS_AXIS_DIFF, UT_SmallLength()) : Text(IDS_AXIS_CUM)));
      if (second) y2->SetUnits(UT_SmallLength_Inv());
      y2->reversed = false;
      CReportGraphCurve* c = NewCurve(*graph, fresh, 1, 1, 3);
      FillCurve(*c, second, sample, 0);
      c->SetTitle(CFormattedText(Text(!second ? IDS_CURVE_CUM : smoothed ? IDS_CURVE_DIFF_SMOOTH : IDS_CURVE_DIFF)));
      break;
    }
    case HKOverlaySlitModel:
    case HKOverlayCylinderModel:
    case HKOverlaySphereModel: {
      const int m = P.overlay - HKOverlaySlitModel;
      const SRun* model = GetModelRun(static_cast<CHKCalc::EPoreModel>(m));
      CReportGraphCurve* c = NewCurve(*graph, fresh, 1, 1, 2);
      if (model) FillCurve(*c, differential, *model, 0);
      const unsigned titles[] = {IDS_CURVE_SLIT, IDS_CURVE_CYLINDER, IDS_CURVE_SPHERE};
      c->SetTitle(CFormattedText(Text(titles[m])));
      break;
    }
    default:
      // Imported pore data follow below; an unknown overlay draws nothing more.
      break;
  }
  // Distributions imported from other instruments, in the stored widths the
  // sample's curve uses.
  if (P.overlay == HKOverlayImportedData || GetShowImportedData()) {
    const int kind = differential                           ? SImportedPlotOptions::kPerWidth
                     : P.quantity == HKOverlayCumulative ? SImportedPlotOptions::kCumulative
                                                         : SImportedPlotOptions::kNone;
    AddImportedPoreCurves(*graph, data, kind, nullptr, true, smoothed != 0);
  }
  return graph;
}

// ---- validation ------------------------------------------------------------

CReportDataItemBase* CHKReportType::AddValidationDetails(CReportPageData& page, const GADList& data,
                                                         CReportDataItemBase* last) {
  CReportDataItemBase* notGenerated = RunPlotReport(data, page, last);
  if (notGenerated != last) return notGenerated;
  CReportOptionsTable table(&page, CFormattedText(Text(IDS_NAME)), 75, 775);
  GAD* gad = DataSetAt(data, 0);
  CQdPointTable points;
  if (gad) gad->GetReportPoints(points, 1, *this);
  if (points.empty())
    table.AddTwoLineRow(CStr(), CStr(), CStr());
  else if (RunChecks(data))
    table.AddTwoLineRow(Text(IDS_CHECK_LABEL), Text(IDS_CHECK_FLAGGED), Text(IDS_CHECK_FLAGGED_NOTE));
  else
    table.AddTwoLineRow(Text(IDS_CHECK_LABEL), Text(IDS_CHECK_PASSED), CStr());
  table.AddBlankRow();
  return table.GetItem(last);
}

// ---- options listing -------------------------------------------------------

CReportDataItemBase* CHKReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                   CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(Text(IDS_LIST_NAME)), 75, 775);
  const unsigned models[] = {IDS_CURVE_SLIT, IDS_CURVE_CYLINDER, IDS_CURVE_SPHERE};
  table->AddIdRow(IDS_OPT_MODEL, poreModel >= 0 && poreModel <= 2 ? Text(models[poreModel]) : CStr());
  table->AddIdRow(IDS_OPT_CHENG_YANG, YesNo(chengYang != 0));
  table->AddIdRow(IDS_OPT_SMOOTH, YesNo(smoothed != 0));
  table->AddBlankRow();
  const CFmtNum& rel = DPressureRel().GetFmt();
  table->AddRow(CFormattedText(Text(IDS_OPT_LOWER)), QuantityText(rel, GetPressureRange().GetLower()));
  table->AddRow(CFormattedText(Text(IDS_OPT_UPPER)), QuantityText(rel, GetPressureRange().GetUpper()));
  table->AddBlankRow();
  const bool calculated = ipChoice == EHK_IPCalculated;
  const CFmtNum& diameter = DMolecularDiameter().GetFmt();
  auto constants = [&](const CPhysParameter& p) {
    table->AddRow(CFormattedText(Text(IDS_OPT_POLAR)), QuantityText(DHKParamPolar().GetFmt(), p.Params.polarizability));
    table->AddRow(CFormattedText(Text(IDS_OPT_SUSCEPT)),
                  QuantityText(DHKParamMagSuscept().GetFmt(), p.Params.susceptibility));
    CFormattedText density(CStr(u"{%0-v%} ") + Text(IDS_DENSITY_UNIT));
    density.AddValue(&DHKParamDensity().GetFmt(), p.Params.surfaceDensity);
    table->AddRow(CFormattedText(Text(IDS_OPT_DENSITY)), density);
  };
  const CPhysParameter& adsorbent = *physParams->GetParameter(-1);
  table->AddIdRow(IDS_OPT_ADSORBENT, adsorbent.Name);
  table->AddRow(CFormattedText(Text(IDS_OPT_DIAMETER)), QuantityText(diameter, adsorbent.Params.diameter));
  table->AddRow(CFormattedText(Text(IDS_OPT_ZERO)), QuantityText(diameter, adsorbent.Params.zeroDistance));
  if (calculated) constants(adsorbent);
  table->AddBlankRow();
  const CPhysParameter& adsorbate = *physParams->GetByName(physParams->AdsorbateName);
  table->AddIdRow(IDS_OPT_ADSORBATE, adsorbate.Name);
  table->AddRow(CFormattedText(Text(IDS_OPT_DIAMETER)), QuantityText(diameter, adsorbate.Params.diameter));
  table->AddRow(CFormattedText(Text(IDS_OPT_ZERO)), QuantityText(diameter, adsorbate.Params.zeroDistance));
  if (!calculated) {
    CFormattedText ip(CStr(u"{%0-v%} ") + Text(IDS_IP_UNIT));
    ip.AddValue(&DHKEnteredIP().GetFmt(), enteredIP);
    table->AddRow(CFormattedText(Text(IDS_OPT_ENTERED)), ip);
  } else {
    constants(adsorbate);
  }
  table->AddBlankRow();
  auto plotLabel = [this](int plot) {
    const int32_t q = plots[static_cast<size_t>(plot)].quantity;
    return q == HKOverlayCumulative     ? Text(IDS_OPT_PLOT_CUM)
           : q == HKOverlayDifferential ? Text(IDS_OPT_PLOT_DIFF)
                                        : CStr(u"INTERNAL: Unspecified HK plot option.");
  };
  table->AddTextRow(Text(IDS_OPT_TABULAR), YesNo(reportFlags[HKReportTabular] != 0));
  table->AddTextRow(plotLabel(HKPlot1), YesNo(reportFlags[HKReportPlot1] != 0));
  table->AddTextRow(plotLabel(HKPlot2), YesNo(reportFlags[HKReportPlot2] != 0));
  CReportDataItemBase* last = table->GetItem(anchor);
  if (reportFlags[HKReportTabular]) {
    auto cols = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(Text(IDS_OPT_TABULAR)), 75, 775);
    for (unsigned k = 0; k < HKColumnArray::kColumns; ++k)
      cols->AddIdRow(IDS_OPT_COLUMN + k, Text(IDS_COLUMN_NAME + columns.kinds[k]));
    last = cols->GetItem(last);
  }
  for (int plot = HKPlot1; plot <= HKPlot2; ++plot) {
    if (!reportFlags[static_cast<size_t>(HKReportPlot1 + plot)]) continue;
    const HKPlotData& P = plots[static_cast<size_t>(plot)];
    const CStr title = plotLabel(plot);
    if (CReportTableData* axes = P.BuildAxisData(page, last, UT_SmallLength(), GetYUnits(P), title, false, true, showLabels))
      last = axes;
    auto overlay = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(title + Text(IDS_OVERLAY_SUFFIX)),
                                                         75, 775);
    overlay->AddIdRow(IDS_OPT_OVERLAY, Text(IDS_OVERLAY_NAME + static_cast<unsigned>(std::clamp(P.overlay, 0, 7))));
    last = overlay->GetItem(last);
  }
  return last;
}

// ---- interactive editor ----------------------------------------------------

void CHKReportType::BuildEditorGraph(CReportGraphData& graph, const GADList& data) {
  graph.SetTitle(CFormattedText(Text(IDS_GRAPH_CUM)));
  CReportGraphAxis* x = graph.AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.AddAxis(2, 2, CStr(u"Y-Axis"));
  CReportGraphAxis* y2 = graph.AddAxis(3, 3, CStr(u"Y-Axis 2"));
  for (CReportGraphAxis* a : {x, y, y2}) {
    a->SetScale(true, false, true, 0, 1);
    a->reversed = false;
  }
  // Each y axis in the colour of its curves' first series, so the reader
  // tells the cumulative scale from the differential one.
  y->titleColour = y->labelColour = static_cast<uint32_t>(GetSeriesColor(0));
  y2->titleColour = y2->labelColour = static_cast<uint32_t>(GetSeriesColor(1));
  RefreshEditorGraph(graph, GADList());
  const uint16_t n = GetDataSetCount(data);
  for (uint16_t i = 0; i < n; ++i) {
    GAD* gad = DataSetAt(data, i);
    const CStr name = gad ? gad->GetDescription() : CStr();
    AddSampleCurve(graph, name + CStr(u" : ") + Text(IDS_OPT_PLOT_CUM), 1, 2, i, 0, false, 0);
    AddSampleCurve(graph, name + CStr(u" : ") + WithUnitLabel(IDS_OPT_PLOT_DIFF, UT_SmallLength()), 1, 3, i, 0, false,
                   1);
  }
}

void CHKReportType::RefreshEditorGraph(CReportGraphData& graph, const GADList& data) {
  CReportGraphAxis* x = graph.GetAxis(1);
  CReportGraphAxis* y = graph.GetAxis(2);
  CReportGraphAxis* y2 = graph.GetAxis(3);
  if (x && y && y2) {
    x->SetTitle(CFormattedText(WithUnitLabel(IDS_AXIS_WIDTH, UT_SmallLength())));
    x->SetUnits(UT_SmallLength());
    y->SetTitle(CFormattedText(Text(IDS_AXIS_CUM)));
    y2->SetTitle(CFormattedText(WithUnitLabel(IDS_AXIS_DIFF, UT_SmallLength())));
    y2->SetUnits(UT_SmallLength_Inv());
  }
  const size_t samples = std::min<size_t>(data.empty() ? 0 : GetDataSetCount(data), graph.GetCurves().size() / 2);
  for (size_t i = 0; i < samples; ++i) {
    FillCurve(*graph.GetCurve(2 * i), false, GetRun(static_cast<unsigned>(i)), static_cast<unsigned>(i));
    FillCurve(*graph.GetCurve(2 * i + 1), true, GetRun(static_cast<unsigned>(i)), static_cast<unsigned>(i));
  }
  // The imported pore data the editor offers to show: each set's
  // cumulative then differential distribution, as the samples' curves come,
  // after the samples' curves, in stored widths as the axes take them, laid
  // anew at every refresh.
  graph.RemoveCurvesFrom(2 * samples);
  if (IsBeingEdited() && GetShowImportedData() && samples > 0) {
    SImportedCurveKind cumulative;
    cumulative.plotKind = SImportedPlotOptions::kCumulative;
    cumulative.yAxis = 2;
    cumulative.titleSuffix = CStr(u" : ") + Text(IDS_OPT_PLOT_CUM);
    SImportedCurveKind differential;
    differential.plotKind = SImportedPlotOptions::kPerWidth;
    differential.smoothed = smoothed != 0;
    differential.yAxis = 3;
    differential.titleSuffix = CStr(u" : ") + WithUnitLabel(IDS_OPT_PLOT_DIFF, UT_SmallLength());
    AddImportedPoreCurvePairs(graph, data, cumulative, differential, nullptr, true, 1, static_cast<int>(samples));
  }
}
