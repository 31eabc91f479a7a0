// Pages of the Dubinin report: the messages page while a data set failed,
// the Radushkevich and Astakhov tabular pages (a parameter table over a
// point table of the chosen columns), the transformed-isotherm graphs with
// the fitted lines, the micropore-width distribution, the options listing,
// the range check of the validation report and what the interactive editor
// shows. All read the results the last run left; none recomputes.
#include <algorithm>
#include <cmath>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/GAD.h"
#include "models/NumFitParams.h"
#include "models/ReportGraphLine.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr Text(unsigned id) { return CStr(id); }
// A label that names the relative-pressure unit the user chose.
CStr RelativeText(unsigned id) { return FormatTextWith(CStr(id), UT_RelativePressure().GetLabel().ToWide()); }

const CFmtNum& LogVolumeFmt() {
  static const CFmtNum fmt(-99.9999, 99.9999, 0, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0},
                           UT_GasLogAmountAdsorbed());
  return fmt;
}

const CFmtNum& DisplayFmt(int value) {
  switch (value) {
    case kDUBColRelativePressure: return PressureRelFmt();
    case kDUBColAbsolutePressure: return PressureAbsFmt();
    case kDUBColQuantityAdsorbed: return VolumeAdsFmt();
    default: return LogVolumeFmt();
  }
}

// Log(Po/P)^n: seven significant digits in general notation.
const CFmtNum& LogPowerFmt() {
  static const CFmtNum fmt(NoUnits(), SNumFormatSpec{0, 7, 3}, SNumFormatSpec{0, 7, 3});
  return fmt;
}

CFormattedText RangeText(const CFmtNum& fmt, double from, double to) {
  CFormattedText text(CStr(u"{%0-v%} - {%1-v%}"));
  text.AddValue(&fmt, from);
  text.AddValue(&fmt, to);
  return text;
}

bool TransformedKind(int kind) { return kind == kDUBPageRadushkevichGraph || kind == kDUBPageAstakhovGraph; }

// Whether "GasPressureSym" currently shows pressures by the choice that
// names the transformed pressure differently.
bool AlternatePressureName() {
  const auto s = UnitSelection_GasPressureSym();
  return s && s->GetCurrent() == 38;
}

}  // namespace

// ---- titles ----------------------------------------------------------------

CStr CDubininReportType::GetKindTitle(int kind, double exponent) {
  switch (kind) {
    case kDUBPageRadushkevichTable: return Text(IDS_PAGE_DR_TABLE);
    case kDUBPageAstakhovTable: return Text(IDS_PAGE_DA_TABLE);
    case kDUBPageRadushkevichGraph: return Text(IDS_PAGE_DR_GRAPH);
    case kDUBPageAstakhovGraph: return Text(IDS_PAGE_DA_GRAPH);
    case kDUBPageDistribution: return FormatTextWith(Text(IDS_PAGE_DISTRIBUTION), exponent);
    case kDUBPageErrors: return Text(IDS_PAGE_ERRORS);
    default: return CStr();
  }
}

CStr CDubininReportType::GetPageTitle(uint16_t pageIndex) {
  return GetKindTitle(GetOutputKind(pageIndex), MainExponent());
}

CStr CDubininReportType::GetColumnHeading(int value, bool radushkevich) const {
  switch (value) {
    // These columns' formats add the unit in force.
    case kDUBColRelativePressure: return UnitColumnTitle(Text(5735));
    case kDUBColAbsolutePressure: return UnitColumnTitle(Text(5736));
    case kDUBColQuantityAdsorbed: return UnitColumnTitle(Text(5737));
    case kDUBColLogQuantityAdsorbed: return Text(5740);
    case kDUBColLogPressurePower:
      return FormatTextWith(Text(5741), UT_InvRelativePressure().GetLabel().ToWide(),
                            radushkevich ? 2.0 : MainExponent());
    case kDUBColVolumeDerivative: return FormatTextWith(Text(5742), UT_SmallLength().GetLabel().ToWide());
    case kDUBColPoreWidth: return FormatTextWith(Text(5743), UT_SmallLength().GetLabel().ToWide());
    default: return CStr();
  }
}

// ---- dispatcher ------------------------------------------------------------

CReportDataItemBase* CDubininReportType::BuildPage(uint16_t output, CReportPageData& page, const GADList& data,
                                                   CReportDataItemBase* last) {
  CReportDataItemBase* item = AddValidationWarning(data, page, last);
  const int kind = GetOutputKind(output);
  if (kind == kDUBPageErrors) return AddMessagesTable(page, last);
  if (data.empty()) {
    AddNoDataError();
    return last;
  }
  switch (kind) {
    case kDUBPageRadushkevichTable: return BuildRadushkevichTable(page, data, item);
    case kDUBPageAstakhovTable: return BuildAstakhovTable(page, data, item);
    case kDUBPageRadushkevichGraph:
    case kDUBPageAstakhovGraph:
    case kDUBPageDistribution: return BuildGraphPage(kind, page, data, item);
    default: return item;
  }
}

// ---- column data -----------------------------------------------------------

void CDubininReportType::FillColumn(CDUBColumnArray& array, int k, bool astakhov) {
  CNumVector<double>& out = array.ColumnData(static_cast<size_t>(k));
  const SDubininResult* r = GetResult(0);
  const SDubininInput* in = GetInput(0);
  const int value = array.GetColumn(k);
  std::vector<double> v;
  const size_t n = r ? r->PointCount : 0;
  auto fromPoints = [&](const std::vector<CQdPoint>& points, bool y) {
    const size_t count = in ? in->RelativePoints.size() : 0;
    for (size_t i = 0; i < count; ++i) v.push_back(i < points.size() ? (y ? points[i].y : points[i].x) : NAN);
  };
  auto fromArray = [&](const std::vector<double>& a, const CUnits* units) {
    for (size_t i = 0; i < n && i < a.size(); ++i) v.push_back(units ? units->ToDisplay(a[i]) : a[i]);
  };
  switch (value) {
    case kDUBColRelativePressure:
      if (in) fromPoints(in->RelativePoints, false);
      break;
    case kDUBColAbsolutePressure:
      if (in) fromPoints(in->AbsolutePoints, false);
      break;
    case kDUBColQuantityAdsorbed:
      if (in) fromPoints(in->RelativePoints, true);
      break;
    case kDUBColLogQuantityAdsorbed:
      if (r) fromArray(r->LogQuantity, nullptr);
      break;
    case kDUBColLogPressurePower:
      if (r) fromArray(astakhov ? r->AstakhovX : r->RadushkevichX, nullptr);
      break;
    case kDUBColVolumeDerivative:
      if (r && astakhov) fromArray(r->Distribution, &UT_SmallLength_Inv());
      else v.push_back(0);
      break;
    case kDUBColPoreWidth:
      if (r && astakhov) fromArray(r->PoreWidths, &UT_SmallLength());
      else v.push_back(0);
      break;
    default: v.push_back(0); break;  // no column
  }
  out.SetSize(static_cast<uint32_t>(v.size()));
  for (size_t i = 0; i < v.size(); ++i) out[static_cast<uint32_t>(i)] = v[i];
}

bool CDubininReportType::MakeTabularColumns() {
  const SDubininResult* r = GetResult(0);
  if (!r || r->PointCount < 2) {
    AddMessage(CStr(u"1018-  INTERNAL: Cannot make Radushkevich tab rept cols: lessthan 2 points."));
    return false;
  }
  if (MethodFlags[kDUBAstakhov])
    for (int k = 0; k < 6; ++k) FillColumn(Columns, k, true);
  if (MethodFlags[kDUBRadushkevich]) {
    // The Radushkevich page has no distribution columns and never a sixth.
    size_t copied = 0;
    for (int k = 0; k < 6; ++k) {
      const uint16_t v = Columns.GetColumn(k);
      if (v < kDUBColVolumeDerivative) RadushkevichColumns.kinds[copied++] = v;
    }
    for (size_t k = std::min<size_t>(copied, 5); k < 6; ++k) RadushkevichColumns.kinds[k] = 0;
    for (int k = 0; k < 6; ++k) FillColumn(RadushkevichColumns, k, false);
  }
  return true;
}

// ---- tabular pages ---------------------------------------------------------

CReportDataItemBase* CDubininReportType::BuildRadushkevichTable(CReportPageData& page, const GADList&,
                                                                CReportDataItemBase* after) {
  CReportOptionsTable heading(&page, CFormattedText(Text(IDS_PAGE_DR_TABLE)), 75, 775);
  CReportDataItemBase* head = heading.GetItem(after);
  const SDubininResult* r = GetResult(0);
  const SDubininInput* in = GetInput(0);
  if (!r || !in || r->PointCount < 2 || !MakeTabularColumns()) return head;
  CReportOptionsTable p(&page, CFormattedText(CStr()), 75, 775);
  AddFitRows(p, *in,
             SFitRows{IDS_DR_RANGE, RadushkevichMin, RadushkevichMax, r->RadushkevichSlope, r->RadushkevichSlopeError,
                      r->RadushkevichIntercept, r->RadushkevichInterceptError, r->RadushkevichCorrelation,
                      r->RadushkevichE0, r->RadushkevichCapacity, r->RadushkevichVolume, r->RadushkevichVolumeError,
                      r->RadushkevichArea});
  p.AddBlankRow();
  AddSurfaceRows(p, *in);
  return AddPointTable(page, RadushkevichColumns, 5, r->PointCount, true, p.GetItem(head));
}

CReportDataItemBase* CDubininReportType::BuildAstakhovTable(CReportPageData& page, const GADList&,
                                                            CReportDataItemBase* after) {
  CReportOptionsTable heading(&page, CFormattedText(Text(IDS_PAGE_DA_TABLE)), 75, 775);
  CReportDataItemBase* head = heading.GetItem(after);
  const SDubininResult* r = GetResult(0);
  const SDubininInput* in = GetInput(0);
  if (!r || !in || r->PointCount < 2 || !MakeTabularColumns()) return head;
  CReportOptionsTable p(&page, CFormattedText(CStr()), 75, 775);
  AddFitRows(p, *in,
             SFitRows{IDS_DA_RANGE_ROW, AstakhovMin, AstakhovMax, r->AstakhovSlope, r->AstakhovSlopeError,
                      r->AstakhovIntercept, r->AstakhovInterceptError, r->AstakhovCorrelation, r->AstakhovE0,
                      r->AstakhovCapacity, r->AstakhovVolume, r->AstakhovVolumeError, r->AstakhovArea});
  p.AddTextRow(Text(IDS_FITTED), Text(MethodFlags[kDUBFitExponent] ? IDS_YES : IDS_NO));
  p.AddNumberRow(IDS_EXPONENT, 4, r->Exponent, nullptr);
  p.AddBlankRow();
  AddSurfaceRows(p, *in);
  p.AddBlankRow();
  p.AddTextRow(Text(IDS_DISTRIBUTION_HEAD), CStr(u" "));
  const CStr length = UT_SmallLength().GetLabel(), derivative = UT_DifferentialVolume().GetLabel();
  p.AddNumberRow(IDS_MEAN_WIDTH, 6, UT_SmallLength().ToDisplay(r->MeanWidth), length.Std().c_str());
  p.AddNumberRow(IDS_DISTRIBUTION_MAX, 6, UT_SmallLength_Inv().ToDisplay(r->DistributionMax),
                 derivative.Std().c_str());
  p.AddNumberRow(IDS_MODE_WIDTH, 6, UT_SmallLength().ToDisplay(r->ModeWidth), length.Std().c_str());
  return AddPointTable(page, Columns, 6, r->PointCount, false, p.GetItem(head));
}

// The rows both fits' parameter tables begin with: the line fitted, its
// range and what it gives, then the affinity coefficient.
void CDubininReportType::AddFitRows(CReportOptionsTable& p, const SDubininInput& in, const SFitRows& f) const {
  p.AddNumberWithErrorRow(IDS_SLOPE, 6, f.slope, f.slopeError, nullptr);
  // The intercept is log10 of an amount adsorbed: it stands in the user's
  // amount unit, as the point table's log column and the graph's fit line
  // do, so that the line through the table's points has the intercept shown.
  // A unit change shifts a logarithm, never its error.
  p.AddNumberWithErrorRow(IDS_INTERCEPT, 6, LogVolumeFmt().units.ToDisplay(f.intercept), f.interceptError, nullptr);
  p.AddNumberRow(IDS_CORRELATION, 6, f.correlation, nullptr);
  p.AddRow(CFormattedText(RelativeText(f.rangeLabel)), RangeText(PressureRelFmt(), f.rangeMin, f.rangeMax));
  p.AddBlankRow();
  p.AddNumberRow(IDS_E0, 6, f.e0, Text(IDS_KJ_PER_MOL).Std().c_str());
  AddReportValueRow(p, Text(IDS_CAPACITY), DVolumeAds(f.capacity), nullptr);
  p.AddNumberWithErrorRow(IDS_VOLUME, 6, f.volume, f.volumeError, Text(IDS_LIQUID_VOLUME).Std().c_str());
  p.AddNumberRow(IDS_AREA, 6, f.area, Text(IDS_AREA_UNIT).Std().c_str());
  p.AddBlankRow();
  p.AddNumberRow(IDS_BETA, 5, in.Beta, nullptr);
}

void CDubininReportType::AddSurfaceRows(CReportOptionsTable& p, const SDubininInput& in) const {
  p.AddNumberRow(IDS_DENSITY, 7, in.DensityFactor, nullptr);
  p.AddNumberRow(IDS_CROSS_SECTION, 3, in.CrossSection, Text(IDS_NM2).Std().c_str());
}

// The point table below the parameters: the chosen columns among the first
// positions, right-aligned, with the formats they are shown in, so that
// exports carry them as numbers.
CReportDataItemBase* CDubininReportType::AddPointTable(CReportPageData& page, const CDUBColumnArray& columns,
                                                       int positions, uint32_t points, bool radushkevich,
                                                       CReportDataItemBase* after) const {
  std::vector<int> places;
  for (int k = 0; k < positions; ++k)
    if (columns.GetColumn(k) != 0) places.push_back(k);
  CReportStdTable t(&page, CFormattedText(CStr()), static_cast<uint16_t>(places.size()), 75, 775);
  for (size_t c = 0; c < places.size(); ++c) {
    const uint16_t col = static_cast<uint16_t>(c);
    const int v = columns.GetColumn(places[c]);
    const CNumVector<double>& b = columns.ColumnData(static_cast<size_t>(places[c]));
    t.SetColumnTitle(col, CFormattedText(GetColumnHeading(v, radushkevich)));
    t.RightAlignColumn(col);
    if (v == kDUBColLogPressurePower) t.SetColumnFormat(col, LogPowerFmt());
    else if (v >= kDUBColRelativePressure && v <= kDUBColLogQuantityAdsorbed) t.SetColumnFormat(col, DisplayFmt(v));
    else t.SetColumnFormat(col, GetPlainNumberFormat(6));
    for (uint32_t u = 0; u < points && u < b.GetCount(); ++u) t.AddColumnNumber(col, b[u]);
  }
  return t.GetItem(after);
}

// ---- options listing -------------------------------------------------------

CReportDataItemBase* CDubininReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                        CReportDataItemBase* anchor) {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(Text(IDS_DISPLAY_NAME)), 75, 775);
  table->AddBoolRow(IDS_OPT_ASTAKHOV, MethodFlags[kDUBAstakhov] != 0);
  table->AddBoolRow(IDS_OPT_RADUSHKEVICH, MethodFlags[kDUBRadushkevich] != 0);
  if (MethodFlags[kDUBAstakhov]) {
    table->AddBoolRow(IDS_OPT_FIT_EXPONENT, MethodFlags[kDUBFitExponent] != 0);
    if (!MethodFlags[kDUBFitExponent]) table->AddNumberRow(IDS_OPT_EXPONENT, 4, FixedExponent[kDUBExponent], nullptr);
  }
  table->AddRow(CFormattedText(RelativeText(IDS_DR_RANGE)), RangeText(PressureRelFmt(), RadushkevichMin, RadushkevichMax));
  table->AddRow(CFormattedText(RelativeText(IDS_DA_RANGE_ROW)), RangeText(PressureRelFmt(), AstakhovMin, AstakhovMax));
  AddReportValueRow(*table, Text(IDS_OPT_LOWER), DPressureRel(GetPressureRange().GetLower()), nullptr);
  AddReportValueRow(*table, Text(IDS_OPT_UPPER), DPressureRel(GetPressureRange().GetUpper()), nullptr);
  table->AddBlankRow();
  table->AddTextRow(Text(IDS_OPT_ADS_HEAD), CStr());
  table->AddTextRow(CStr(), Text(IDS_OPT_ADS_TEXT));
  table->AddTextRow(Text(IDS_OPT_ADS_NAME), Text(IDS_OPT_ADS_VALUE));
  for (const AdsData& e : AdsorbateParameters.entries)
    if (!e.GetName().IsEmpty()) table->AddNumberTextRow(e.GetName(), 5, e.values[0], nullptr);
  table->AddBlankRow();
  table->AddBoolRow(IDS_OPT_TABULAR, ReportFlags[kDUBTabular] != 0);
  table->AddBoolRow(IDS_OPT_PLOT, ReportFlags[kDUBPlot] != 0);
  if (MethodFlags[kDUBAstakhov]) table->AddBoolRow(IDS_OPT_DISTRIBUTION, ReportFlags[kDUBPoreDistribution] != 0);
  CReportDataItemBase* last = table->GetItem(anchor);
  const CStr power = Text(AlternatePressureName() ? IDS_OPT_X_POWER_ALT : IDS_OPT_X_POWER);

  if (ReportFlags[kDUBTabular]) {
    auto columns = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(Text(IDS_OPT_COLUMNS)), 75, 775);
    for (int k = 0; k < 6; ++k) {
      const uint16_t v = Columns.GetColumn(k);
      columns->AddTextRow(Text(IDS_OPT_COLUMN + static_cast<unsigned>(k)),
                          v == kDUBColLogPressurePower ? power : Text(IDS_OPT_COLUMN_NAME + v));
    }
    last = columns->GetItem(last);
  }
  if (ReportFlags[kDUBPlot]) {
    auto plot = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(Text(IDS_OPT_ISO_PLOT)), 75, 775);
    const CPlotData& P = IsothermPlot;
    plot->AddBoolRow(IDS_OPT_OVERLAYS, P.GetFlag(kPlotAllDataSets) != 0);
    plot->AddBoolRow(IDS_OPT_AUTO, P.GetFlag(kPlotAutoX) != 0);
    if (!P.GetFlag(kPlotAutoX)) {
      CFormattedText range = RangeText(GetPlainNumberFormat(4), P.GetCorner(0).x, P.GetCorner(1).x);
      plot->AddRow(CFormattedText(Text(IDS_OPT_RANGE)),
                   CFormattedText(range.GetText() + CStr(u" ") + power));
    }
    plot->AddBoolRow(IDS_OPT_AUTO, P.GetFlag(kPlotAutoY) != 0);
    if (!P.GetFlag(kPlotAutoY)) {
      CFormattedText range = RangeText(GetPlainNumberFormat(4), P.GetCorner(0).y, P.GetCorner(1).y);
      plot->AddRow(CFormattedText(Text(IDS_OPT_RANGE)),
                   CFormattedText(range.GetText() + CStr(u" ") + Text(IDS_OPT_LOG_Q)));
    }
    last = plot->GetItem(last);
  }
  if (ReportFlags[kDUBPoreDistribution]) {
    if (CReportDataItemBase* axis = DistributionPlot.BuildAxisData(page, last, UT_SmallLength(), UT_DifferentialVolume(),
                                                                  Text(IDS_OPT_DISTRIBUTION), false, true, true))
      last = axis;
  }
  return last;
}

// ---- validation ------------------------------------------------------------

void CDubininReportType::AddRangeCheckRows(CReportOptionsTable& table) const {
  if (!RangeCheckFails()) table.AddTwoLineRow(Text(IDS_CHECK), Text(IDS_CHECK_PASSED), CStr());
  else table.AddTwoLineRow(Text(IDS_CHECK), Text(IDS_CHECK_NARROW), Text(IDS_CHECK_NARROW_NOTE));
}

CReportDataItemBase* CDubininReportType::AddValidationDetails(CReportPageData& page, const GADList& data,
                                                              CReportDataItemBase* last) {
  CReportDataItemBase* notGenerated = RunPlotReport(data, page, last);
  if (notGenerated != last) return notGenerated;
  CReportOptionsTable table(&page, CFormattedText(Text(IDS_REPORT_NAME)), 75, 775);
  AddRangeCheckRows(table);
  return table.GetItem(last);
}

// ---- graphs ----------------------------------------------------------------

void CDubininReportType::SetAxisTitles(CReportGraphAxis* x, CReportGraphAxis* y, int kind) const {
  if (!x || !y) return;
  if (kind == kDUBPageDistribution) {
    x->SetTitle(CFormattedText(FormatTextWith(Text(IDS_AXIS_WIDTH), UT_SmallLength().GetLabel().ToWide())));
    y->SetTitle(CFormattedText(FormatTextWith(Text(IDS_AXIS_DERIVATIVE), UT_SmallLength().GetLabel().ToWide())));
    return;
  }
  const double n = kind == kDUBPageAstakhovGraph ? MainExponent() : 2.0;
  x->SetTitle(CFormattedText(FormatTextWith(Text(IDS_AXIS_X), UT_InvRelativePressure().GetLabel().ToWide(), n)));
  y->SetTitle(CFormattedText(Text(IDS_AXIS_Y)));
}

void CDubininReportType::AddTransformedPoints(CReportGraphCurve& curve, int kind, unsigned n) const {
  if (!GetResult(0) || IsDataSetFailed(n) || !TransformedKind(kind)) return;
  const SDubininResult* r = GetResult(n);
  if (!r) return;
  const bool dr = kind == kDUBPageRadushkevichGraph;
  const std::vector<double>& x = dr ? r->RadushkevichX : r->AstakhovX;
  const std::vector<uint16_t>& used = dr ? r->RadushkevichUsed : r->AstakhovUsed;
  CNumVector<double> inX, inY, outX, outY;
  for (size_t i = 0; i < r->PointCount; ++i) {
    const double y = UT_GasLogAmountAdsorbed().ToDisplay(r->LogQuantity[i]);
    (used[i] ? inX : outX).Append(x[i]);
    (used[i] ? inY : outY).Append(y);
  }
  curve.SetPoints(inX, inY);
  if (CReportGraphCurve* twin = curve.GetTwin()) twin->SetPoints(outX, outY);
  CReportGraphLine* line = curve.GetFitLine();
  if (!line) line = curve.SetFitLine(0, 0);
  if (!line) return;
  if (inX.GetCount() > 0) {
    const double b = dr ? r->RadushkevichIntercept : r->AstakhovIntercept;
    const double s = dr ? r->RadushkevichSlope : r->AstakhovSlope;
    line->SetPolynomial(CNumFitState(CNumFitParams(LogVolumeFmt().units.ToDisplay(b), s)));
  } else {
    line->SetPolynomial(CNumFitState());
  }
}

void CDubininReportType::AddPoreSizePoints(CReportGraphCurve& curve, int kind, unsigned n) const {
  if (kind != kDUBPageDistribution || IsDataSetFailed(n)) return;
  const SDubininResult* r = GetResult(n);
  if (!r) return;
  CNumVector<double> x, y;
  for (size_t i = 0; i < r->PointCount; ++i) {
    x.Append(UT_SmallLength().ToDisplay(r->PoreWidths[i]));
    y.Append(UT_SmallLength_Inv().ToDisplay(r->Distribution[i]));
  }
  curve.SetPoints(x, y);
}

CReportDataItemBase* CDubininReportType::BuildGraphPage(int kind, CReportPageData& page, const GADList& data,
                                                        CReportDataItemBase* after) {
  const SDubininResult* main = GetResult(0);
  if (!main || main->PointCount <= 1) {
    CReportTextData* text = page.AddText();
    text->SetText(CFormattedText(Text(IDS_TOO_FEW_POINTS)));
    text->SetRect(CRect4{220, 0, 775, 0}, true);
    if (after) text->PlaceAfter(after, 6);
    else text->ClearAnchor();
    return text;
  }
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  graph->SetRect(CRect4{75, 0, 775, after ? 630 : 650}, true);
  if (after) graph->PlaceAfter(after, 6);
  graph->SetTitle(CFormattedText(GetKindTitle(kind, MainExponent())));
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  SetAxisTitles(x, y, kind);
  const CPlotData& P = kind == kDUBPageDistribution ? DistributionPlot : static_cast<const CPlotData&>(IsothermPlot);
  if (x) {
    if (P.GetFlag(kPlotAutoX)) {
      // Automatic at both ends: log V and the transformed pressures go
      // below 0.
      x->SetScale(true, true, true, 0, 1);
      x->reversed = false;
    } else {
      double a = P.GetCorner(kPlotMinCorner).x, b = P.GetCorner(kPlotMaxCorner).x;
      if (kind == kDUBPageDistribution) {
        a = UT_SmallLength().ToDisplay(a);
        b = UT_SmallLength().ToDisplay(b);
      }
      x->reversed = !(b > a);
      x->SetScale(true, false, false, std::min(a, b), std::max(a, b));
    }
  }
  if (y) {
    if (P.GetFlag(kPlotAutoY)) {
      y->SetScale(true, true, true, 0, 1);
    } else {
      const CUnits& u = kind == kDUBPageDistribution ? UT_SmallLength() : LogVolumeFmt().units;
      y->SetScale(true, false, false, u.ToDisplay(P.GetCorner(kPlotMinCorner).y), u.ToDisplay(P.GetCorner(kPlotMaxCorner).y));
    }
    y->reversed = false;
  }
  const size_t count = std::min<size_t>(data.size(), kMaxDataSets);
  for (size_t n = 0; n < count; ++n) {
    if (n > 0 && !P.GetFlag(kPlotAllDataSets)) break;
    GAD* gad = DataSetAt(data, n);
    const CStr legend = gad ? gad->GetDescription() : CStr();
    const uint16_t series = static_cast<uint16_t>(n);
    if (TransformedKind(kind)) {
      CReportGraphCurve* curve = AddSampleCurve(*graph, legend, 1, 2, series, 1, true, 0);
      curve->SetSymbol(4, false);
      if (CReportGraphCurve* twin = curve->GetTwin())
        twin->SetSymbol(GetSeriesSymbol(static_cast<uint16_t>((n == 0 ? n : n + 1) % 11)), false);
      AddTransformedPoints(*curve, kind, static_cast<unsigned>(n));
    } else {
      CReportGraphCurve* curve = AddSampleCurve(*graph, legend, 1, 2, series, 0, false, 0);
      const int mode = P.GetPlotMode();
      curve->SetDrawMode(mode == 1 ? 1 : mode == 2 ? 2 : 3);
      const bool line = P.GetFlag(kPlotFirstBranch) != 0, symbols = P.GetFlag(kPlotSecondBranch) != 0;
      if (!line && !symbols) curve->Hide();
      else curve->Show();
      AddPoreSizePoints(*curve, kind, static_cast<unsigned>(n));
    }
  }
  return graph;
}

// ---- interactive editor ----------------------------------------------------

void CDubininReportType::BuildEditorGraph(CReportGraphData& graph, const GADList& data, int astakhov) {
  const int kind = astakhov ? kDUBPageAstakhovGraph : kDUBPageRadushkevichGraph;
  graph.SetTitle(CFormattedText(GetKindTitle(kind, MainExponent())));
  CReportGraphAxis* x = graph.AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.AddAxis(2, 2, CStr(u"Y-Axis"));
  if (x) x->SetScale(true, true, true, 0, 1);
  if (y) y->SetScale(true, true, true, 0, 1);
  SetAxisTitles(x, y, kind);
  const uint16_t n = GetDataSetCount(data);
  for (uint16_t i = 0; i < n; ++i) {
    GAD* gad = DataSetAt(data, i);
    AddSampleCurve(graph, gad ? gad->GetDescription() : CStr(), 1, 2, i, 1, true, 0);
  }
}

void CDubininReportType::FillEditorGraph(CReportGraphData& graph, const GADList& data, int astakhov) {
  if (!GetResult(0)) return;
  const int kind = astakhov ? kDUBPageAstakhovGraph : kDUBPageRadushkevichGraph;
  SetAxisTitles(graph.GetAxis(1), graph.GetAxis(2), kind);
  const uint16_t n = GetDataSetCount(data);
  for (uint16_t i = 0; i < n && i < graph.GetCurves().size(); ++i)
    if (CReportGraphCurve* c = graph.GetCurve(i)) AddTransformedPoints(*c, kind, i);
}

void CDubininReportType::AddEditorResultRows(CReportOptionsTable& table, const GADList&, int astakhov) const {
  const SDubininResult* r = GetResult(0);
  if (!r) {
    table.AddIdRow(IDS_RESULTS, Text(IDS_NO_RESULT));
    return;
  }
  if (r->PointCount <= 1) {
    table.AddTextRow(CStr(), Text(IDS_TOO_FEW_POINTS));
    return;
  }
  const CStr kj = Text(IDS_KJ_PER_MOL), liquid = Text(IDS_LIQUID_VOLUME), area = Text(IDS_AREA_UNIT);
  if (astakhov == 0) {
    if (r->RadushkevichCount < 3) {
      table.AddIdRow(IDS_RESULTS, Text(IDS_NOT_COMPUTED));
      return;
    }
    table.AddNumberRow(IDS_E0, 6, r->RadushkevichE0, kj.Std().c_str());
    AddReportValueRow(table, Text(IDS_CAPACITY), DVolumeAds(r->RadushkevichCapacity), nullptr);
    table.AddNumberWithErrorRow(IDS_VOLUME, 6, r->RadushkevichVolume, r->RadushkevichVolumeError, liquid.Std().c_str());
    table.AddNumberRow(IDS_AREA, 6, r->RadushkevichArea, area.Std().c_str());
  } else if (astakhov == 1) {
    if (r->AstakhovCount <= 2) {
      table.AddIdRow(IDS_RESULTS, Text(IDS_NOT_COMPUTED));
      return;
    }
    table.AddNumberRow(IDS_E0, 6, r->AstakhovE0, kj.Std().c_str());
    AddReportValueRow(table, Text(IDS_CAPACITY), DVolumeAds(r->AstakhovCapacity), nullptr);
    table.AddNumberWithErrorRow(IDS_VOLUME, 6, r->AstakhovVolume, r->AstakhovVolumeError, liquid.Std().c_str());
    table.AddNumberRow(IDS_AREA, 6, r->AstakhovArea, area.Std().c_str());
    const CStr length = UT_SmallLength().GetLabel(), derivative = UT_DifferentialVolume().GetLabel();
    table.AddNumberRow(IDS_MEAN_WIDTH, 6, UT_SmallLength().ToDisplay(r->MeanWidth), length.Std().c_str());
    table.AddNumberRow(IDS_DISTRIBUTION_MAX, 6, UT_SmallLength_Inv().ToDisplay(r->DistributionMax),
                       derivative.Std().c_str());
    table.AddNumberRow(IDS_MODE_WIDTH, 6, UT_SmallLength().ToDisplay(r->ModeWidth), length.Std().c_str());
  }
}
