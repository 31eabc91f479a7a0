// Pages of the BJH and Dollimore-Heal reports: a messages page while a data
// set failed, the tabular report (two settings tables and the chosen
// columns), and one graph per selected plot with the sample's curve and, as
// the plot asks, every overlay's, a second quantity on a second y axis or the
// imported reference data. Every heading takes its units from the user's
// current choices, and every number goes through a number format, so a user
// who shows pore widths in nm sees nm on every table and graph.
// Problems are put on the page or in the messages list, never in a message
// box, so printing and writing files run unattended.
#include <algorithm>
#include <sstream>

#include "core/FormatText.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/GAD.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "gasads/ImportedPoreData.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

std::wstring Wide(unsigned id) { return CStr(id).ToWide(); }
// N: the name of the pore dimension (Width, Radius, Diameter).
std::wstring DimensionName() { return UnitSelection_BJHPoreDim()->GetChoiceLabel().ToWide(); }
// P: the pore dimension's symbol in the derivative texts.
std::wstring DimensionUnit() { return UT_BJHPoreDim().GetLabel().ToWide(); }
// S: the length unit of pore widths.
std::wstring LengthUnit() { return UT_SmallLength().GetLabel().ToWide(); }

// The number formats of the tabular columns, unit-free: the values arrive
// already in the display units.
const CFmtNum& BJHFixedFmt(int decimals) {
  static const CFmtNum one(-1e30, 1e30, 0, SNumFormatSpec{0, 1, 0}, SNumFormatSpec{0, 1, 0}, NoUnits());
  static const CFmtNum three(-1e30, 1e30, 0, SNumFormatSpec{0, 3, 0}, SNumFormatSpec{0, 3, 0}, NoUnits());
  static const CFmtNum six(-1e30, 1e30, 0, SNumFormatSpec{0, 6, 0}, SNumFormatSpec{0, 6, 0}, NoUnits());
  static const CFmtNum nine(-1e30, 1e30, 0, SNumFormatSpec{0, 9, 0}, SNumFormatSpec{0, 9, 0}, NoUnits());
  switch (decimals) {
    case 1: return one;
    case 3: return three;
    case 9: return nine;
    default: return six;
  }
}

const CFmtNum& BJHScientificFmt() {
  static const CFmtNum fmt(-1e30, 1e30, 0, SNumFormatSpec{0, 4, 1}, SNumFormatSpec{0, 4, 1}, NoUnits());
  return fmt;
}

const CFmtNum& BJHColumnFmt(int kind) {
  switch (kind) {
    case kBJHColAverageWidth: return BJHFixedFmt(1);
    case kBJHColIncArea:
    case kBJHColCumArea: return BJHFixedFmt(3);
    case kBJHColVolDeriv:
    case kBJHColVolLogDeriv:
    case kBJHColAreaDeriv:
    case kBJHColAreaLogDeriv: return BJHScientificFmt();
    case kBJHColRelPressure: return BJHFixedFmt(9);
    default: return BJHFixedFmt(6);
  }
}

// The totals of the tabular page: a pore volume of 6 decimals, a surface
// area in the user's area unit.
const CFmtNum& BJHPoreVolumeFmt() {
  static const CFmtNum fmt(0, 99.999999, 1.0, SNumFormatSpec{0, 6, 0}, SNumFormatSpec{9, 6, 0}, NoUnits());
  return fmt;
}

const CFmtNum& BJHAreaFmt() {
  static const CFmtNum fmt(0, 1e9, 0, SNumFormatSpec{0, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_SurfaceArea());
  return fmt;
}

// The plot of a quantity (BJHPlotDataEnum 2..7; others draw as 2).
int PlotOfQuantity(int quantity) {
  return quantity >= CBJHPlotData::CumulativeVolume && quantity <= CBJHPlotData::AreaLogDerivative ? quantity - CBJHPlotData::CumulativeVolume : 0;
}

}  // namespace

// ---- names and headings ----------------------------------------------------

CStr CBJHBaseReportType::GetOverlayName(int value) {
  if (value < CBJHPlotData::None || value > CBJHPlotData::ImportedReference) return CStr(u"INTERNAL: Error in GetOverlayName()");
  const CStr pattern(static_cast<unsigned>(5320 + value));
  switch (value) {
    case CBJHPlotData::VolumeDerivative:
    case CBJHPlotData::VolumeLogDerivative:
    case CBJHPlotData::AreaDerivative:
    case CBJHPlotData::AreaLogDerivative: return FormatTextWith(pattern, DimensionUnit());
    default: return pattern;
  }
}

CStr CBJHBaseReportType::GetColumnHeading(int column) const {
  const bool b = DerivativeAtBoundaries != 0;
  auto with = [](unsigned id, const auto&... args) { return FormatTextWith(CStr(id), args...); };
  const std::wstring dv = UT_DifferentialVolume().GetLabel().ToWide();
  const std::wstring da = UT_DifferentialArea().GetLabel().ToWide();
  switch (column) {
    case kBJHColAverageWidth: return with(IDS_COL_AVERAGE_WIDTH, DimensionName(), LengthUnit());
    case kBJHColIncVolume: return with(IDS_COL_INC_VOLUME, Wide(IDS_VOLUME_UNIT));
    case kBJHColCumVolume: return with(IDS_COL_CUM_VOLUME, Wide(IDS_VOLUME_UNIT));
    case kBJHColVolDeriv: return with(b ? IDS_COL_VOL_DERIV_B : IDS_COL_VOL_DERIV, DimensionUnit(), dv);
    case kBJHColVolLogDeriv:
      return with(b ? IDS_COL_VOL_LOG_DERIV_B : IDS_COL_VOL_LOG_DERIV, DimensionUnit(), Wide(IDS_VOLUME_UNIT));
    case kBJHColIncArea: return with(IDS_COL_INC_AREA, Wide(IDS_AREA_UNIT));
    case kBJHColCumArea: return with(IDS_COL_CUM_AREA, Wide(IDS_AREA_UNIT));
    case kBJHColAreaDeriv: return with(b ? IDS_COL_AREA_DERIV_B : IDS_COL_AREA_DERIV, DimensionUnit(), da);
    case kBJHColAreaLogDeriv:
      return with(b ? IDS_COL_AREA_LOG_DERIV_B : IDS_COL_AREA_LOG_DERIV, DimensionUnit(), Wide(IDS_AREA_UNIT));
    case kBJHColRelPressure: return with(IDS_COL_REL_PRESSURE, UT_RelativePressure().GetLabel().ToWide());
    case kBJHColWidthRange: return with(IDS_COL_WIDTH_RANGE, DimensionName(), LengthUnit());
    default: return CStr();
  }
}

CStr CBJHBaseReportType::PlotLabel(int q) {
  if (q >= CBJHPlotData::CumulativeVolume && q <= CBJHPlotData::AreaLogDerivative) return GetAxisTitle(q - CBJHPlotData::CumulativeVolume);
  return GetOverlayName(q);
}

CStr CBJHBaseReportType::GetAxisTitle(int plot) {
  switch (plot) {
    case 0: return FormatTextWith(CStr(static_cast<unsigned>(IDS_AXIS_CUM_VOLUME)), Wide(IDS_VOLUME_UNIT));
    case 1:
      return FormatTextWith(CStr(static_cast<unsigned>(IDS_COL_VOL_DERIV)), DimensionUnit(),
                            UT_DifferentialVolume().GetLabel().ToWide());
    case 2: return FormatTextWith(CStr(static_cast<unsigned>(IDS_COL_VOL_LOG_DERIV)), DimensionUnit(), Wide(IDS_VOLUME_UNIT));
    case 3: return FormatTextWith(CStr(static_cast<unsigned>(IDS_AXIS_CUM_AREA)), Wide(IDS_AREA_UNIT));
    case 4:
      return FormatTextWith(CStr(static_cast<unsigned>(IDS_COL_AREA_DERIV)), DimensionUnit(),
                            UT_DifferentialArea().GetLabel().ToWide());
    case 5: return FormatTextWith(CStr(static_cast<unsigned>(IDS_COL_AREA_LOG_DERIV)), DimensionUnit(), Wide(IDS_AREA_UNIT));
    default: return CStr();
  }
}

const CUnits& CBJHBaseReportType::GetYAxisUnits(const CBJHPlotData& plot) {
  static CUnits units = UT_InvalidUnits();
  switch (plot.yData) {
    case CBJHPlotData::VolumeDerivative: units = UT_DifferentialVolume(); break;
    case CBJHPlotData::CumulativeArea:
    case CBJHPlotData::AreaLogDerivative: units = UT_SurfaceArea(); break;
    case CBJHPlotData::AreaDerivative: units = UT_DifferentialArea(); break;
    case CBJHPlotData::CumulativeVolume:
    case CBJHPlotData::VolumeLogDerivative: units = UT_Volume(); break;
    default: break;
  }
  return units;
}

void CBJHBaseReportType::SetAxisTitles(CReportGraphAxis* xAxis, CReportGraphAxis* yAxis, int plot) {
  if (!xAxis || !yAxis) return;
  xAxis->SetTitle(
      CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_AXIS_PORE)), DimensionName(), LengthUnit())));
  yAxis->SetTitle(CFormattedText(GetAxisTitle(plot)));
}

void CBJHBaseReportType::SetAxisTitles(CReportGraphAxis* xAxis, CReportGraphAxis* yAxis, CReportGraphAxis* y2Axis,
                                       int plot, int secondPlot) {
  SetAxisTitles(xAxis, yAxis, plot);
  if (xAxis && yAxis && y2Axis) y2Axis->SetTitle(CFormattedText(GetAxisTitle(secondPlot)));
}

CStr CBJHBaseReportType::GetCorrectionText() const {
  if (!IsBJH()) return CStr();
  const int c = correction >= 0 && correction <= 2 ? correction : 0;
  return CStr(static_cast<unsigned>(IDS_CORRECTION_FIRST + c));
}

CStr CBJHBaseReportType::GetThicknessText() const {
  static const unsigned ids[] = {5041, 5040, 5047, 5048, 5049, 5050};
  return ThicknessType < 6 ? CStr(ids[ThicknessType]) : CStr();
}

CStr CBJHBaseReportType::GetSubtitle() const {
  if (!IsBJH()) return GetThicknessText();
  return FormatTextWith(CStr(u"%s : %s"), GetThicknessText().ToWide(), GetCorrectionText().ToWide());
}

// ---- page bookkeeping ------------------------------------------------------

uint16_t CBJHBaseReportType::GetSelectedOutputCount() {
  uint16_t n = 0;
  for (int i = kBJHTabular; i <= kBJHAreaLogDeriv; ++i) n += reportFlags[static_cast<size_t>(i)] ? 1 : 0;
  return static_cast<uint16_t>(n + (AnyFailed ? 1 : 0));
}

int CBJHBaseReportType::GetReportIndexForPage(uint16_t page) const {
  if (AnyFailed && page == 0) return kBJHSummary;
  int q = AnyFailed ? page - 1 : page;
  for (int i = kBJHTabular; i <= kBJHAreaLogDeriv; ++i) {
    if (!reportFlags[static_cast<size_t>(i)]) continue;
    if (q-- == 0) return i;
  }
  return kBJHSummary;
}

int CBJHBaseReportType::PageKindOfQuantity(int quantity) {
  return quantity >= CBJHPlotData::VolumeDerivative && quantity <= CBJHPlotData::AreaLogDerivative ? quantity - 1 : 1;
}

int CBJHBaseReportType::GetPageKind(int index) const {
  if (index == kBJHTabular) return 0;
  if (index >= kBJHCumVolume && index <= kBJHAreaLogDeriv)
    return PageKindOfQuantity(Plots[static_cast<size_t>(index - 1)].yData);
  return 7;
}

int CBJHBaseReportType::PageKindToPlot(int kind) { return kind >= 2 && kind <= 6 ? kind - 1 : 0; }

CStr CBJHBaseReportType::GetPageTitleText(int kind) const {
  const std::wstring m = GetMethodName().ToWide(), l = CStr(GetLongNameId()).ToWide();
  const std::wstring order = Wide(CumulativeOrder == 1 ? IDS_CUM_LAST : IDS_CUM_FIRST);
  auto with = [](unsigned id, const auto&... args) { return FormatTextWith(CStr(id), args...); };
  switch (kind) {
    case 0: return with(IDS_TITLE_TABULAR, m, l);
    case 1: return with(IDS_TITLE_CUM_VOLUME, m, l, order);
    case 2: return with(IDS_TITLE_VOL_DERIV, m, l, DimensionUnit());
    case 3: return with(IDS_TITLE_VOL_LOG_DERIV, m, l, DimensionUnit());
    case 4: return with(IDS_TITLE_CUM_AREA, m, l, order);
    case 5: return with(IDS_TITLE_AREA_DERIV, m, l, DimensionUnit());
    case 6: return with(IDS_TITLE_AREA_LOG_DERIV, m, l, DimensionUnit());
    case 7: return FormatTextWith(CStr(u"%s %s Error Report"), m, l);
    default: return CStr();
  }
}

CStr CBJHBaseReportType::GetPageTitle(uint16_t page) {
  const int kind = GetPageKind(GetReportIndexForPage(page));
  CStr title = GetPageTitleText(kind);
  // A kind shown on more than one page is numbered from its second page on.
  unsigned earlier = 0;
  for (uint16_t p = 0; p < page; ++p)
    if (GetPageKind(GetReportIndexForPage(p)) == kind) ++earlier;
  if (earlier > 0) title = FormatTextWith(CStr(u"%s %u"), title.ToWide(), earlier + 1);
  return title;
}

bool CBJHBaseReportType::HasOutputSelected() const {
  for (int i = 0; i < kPlotCount; ++i)
    if (reportFlags[static_cast<size_t>(i + 1)] && Plots[static_cast<size_t>(i)].OverlayData == CBJHPlotData::AllDataSets)
      return true;
  return false;
}

// ---- pages -----------------------------------------------------------------

CReportDataItemBase* CBJHBaseReportType::BuildPage(uint16_t p, CReportPageData& page, const GADList& data,
                                                   CReportDataItemBase* last) {
  CReportDataItemBase* after = AddValidationWarning(data, page, last);
  const int index = GetReportIndexForPage(p);
  if (index == kBJHSummary) return p == 0 ? AddMessagesTable(page, after) : after;
  if (data.empty()) {
    AddNoDataError();
    return after;
  }
  if (index == kBJHTabular) return BuildTabularPage(page, after);
  return BuildPlotPage(index - 1, page, data, after);
}

CReportDataItemBase* CBJHBaseReportType::BuildTabularPage(CReportPageData& page, CReportDataItemBase* last) {
  // The calculation's settings: correction, thickness curve and its formula.
  const CStr heading = GetPageTitleText(0);
  CReportOptionsTable settings(&page, CFormattedText(heading), 75, 775);
  settings.SetCompactLabels(true);
  settings.SetCentredValues(true);
  if (IsBJH()) settings.AddTextRow(CStr(), GetCorrectionText());
  settings.AddTextRow(CStr(), GetThicknessText());
  const Equation* curve = GetCurrentThicknessCurve();
  settings.AddTextRow(CStr(), curve ? curve->GetFormulaText() : CStr());
  CReportDataItemBase* item = settings.GetItem(last);
  if (GetResult(0).GetReportedGroupCount() < 2 || !MakeTabularColumns()) return item;

  // The width range, the Kelvin factor, the density conversion and (BJH)
  // the fraction of the Kelvin radius.
  CReportOptionsTable values(&page, CFormattedText(CStr()), 75, 775);
  {
    CFormattedText range(CStr(u"{%0-v%} to {%1-v%} {%0-u%}"));
    range.AddValue(&PoreSizeFmt(), MinPoreWidth);
    range.AddValue(&PoreSizeFmt(), MaxPoreWidth);
    values.AddRow(CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_TAB_RANGE)), DimensionName())), range);
  }
  const GAD* first = firstData_;
  const double kelvin = first ? adsorbateParameters.Find(first->mnemonic.ToUtf8()) : 0;
  const CStr lengthSuffix = UT_SmallLength().GetLabel();
  values.AddNumberRow(IDS_TAB_KELVIN, 5, UT_SmallLength().ToDisplay(kelvin), lengthSuffix.Std().c_str());
  values.AddNumberRow(IDS_TAB_DENSITY, 7, first ? first->densityConversion : 0, nullptr);
  if (IsBJH()) values.AddNumberRow(IDS_TAB_FRACTION, 2, GetKelvinFraction(), nullptr);
  item = values.GetItem(item);

  // The chosen columns, closed up: an empty choice leaves no gap.
  std::vector<int> active;
  for (int i = 0; i < 6; ++i)
    if (columns.GetColumn(i) != kBJHColNone) active.push_back(i);
  size_t rows = 0;
  for (size_t j = 0; j < active.size(); ++j) {
    const std::vector<double>& buffer = columnBuffers_[static_cast<size_t>(active[j])];
    const bool range = columns.GetColumn(active[j]) == kBJHColWidthRange;
    const size_t supplied = range ? (buffer.empty() ? 0 : buffer.size() - 1) : buffer.size();
    rows = j == 0 ? supplied : std::min(rows, supplied);
  }
  CReportStdTable table(&page, CFormattedText(CStr()), static_cast<uint16_t>(active.size()), 75, 775);
  for (size_t j = 0; j < active.size(); ++j) {
    const uint16_t column = static_cast<uint16_t>(j);
    const int kind = columns.GetColumn(active[j]);
    const std::vector<double>& buffer = columnBuffers_[static_cast<size_t>(active[j])];
    table.SetColumnTitle(column, CFormattedText(GetColumnHeading(kind)));
    table.RightAlignColumn(column);
    if (kind == kBJHColWidthRange) {
      // "upper - lower", one decimal each, the second at least four wide,
      // written with the program's decimal sign.
      static const CFmtNum lower(-1e30, 1e30, 0, SNumFormatSpec{4, 1, 0}, SNumFormatSpec{4, 1, 0}, NoUnits());
      for (size_t n = 0; n < rows; ++n)
        table.AddColumnText(column, BJHFixedFmt(1).Format(buffer[n]) + CStr(u" - ") + lower.Format(buffer[n + 1]));
    } else {
      table.SetColumnFormat(column, BJHColumnFmt(kind));
      for (size_t n = 0; n < rows; ++n) table.AddColumnNumber(column, buffer[n]);
    }
  }
  item = table.GetItem(item);

  // The totals of the sample's distribution.
  const CBJHCalc& c = GetResult(0);
  CReportOptionsTable totals(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_TAB_TOTALS))), 75, 775);
  // Pore volumes are in cm³/g liquid whatever the gas-amount unit.
  const CStr volumeSuffix(static_cast<unsigned>(IDS_VOLUME_UNIT));
  AddReportValueRow(totals, CStr(static_cast<unsigned>(IDS_TAB_TOTAL_VOLUME)),
                    TFormattedNumeric<double>(&BJHPoreVolumeFmt(), c.GetTotalVolume()), volumeSuffix.Std().c_str());
  AddReportValueRow(totals, CStr(static_cast<unsigned>(IDS_TAB_TOTAL_AREA)),
                    TFormattedNumeric<double>(&BJHAreaFmt(), c.GetTotalArea()), nullptr);
  return totals.GetItem(item);
}

// The main curve or a further one of a graph: the (x, y) pairs of the
// quantity for one data set in display units, drawn as the plot settings
// say. A data set whose calculation failed, or any while the sample's did,
// gives an empty curve.
void CBJHBaseReportType::AddPlotCurves(CReportGraphData& graph, int quantity, unsigned d, int yAxis,
                                       const CStr& title, const CPlotData& style, uint16_t series) const {
  CReportGraphCurve* curve = AddPlotCurve(graph, style, series, 1, yAxis);
  curve->SetTitle(CFormattedText(title));
  BuildPlotCurveData(*curve, PlotOfQuantity(quantity), d);
}

CReportGraphCurve* CBJHBaseReportType::AddPlotCurve(CReportGraphData& graph, const CPlotData& style, uint16_t series,
                                                    int xAxis, int yAxis) const {
  // The curve's columns are named after the method and the series, so that
  // a graph exported as a table tells its curves apart.
  const CStr name = FormatTextWith(CStr(u"%s Plot %u"), GetMethodName().ToWide(), static_cast<unsigned>(series));
  CReportGraphCurve* curve = graph.AddCurve(name, xAxis, yAxis, 0);
  curve->SetXData(CDataSetColumn::Create(), xAxis);
  curve->SetYData(CDataSetColumn::Create(), yAxis);
  curve->SetSmooth(1);
  const bool line = style.GetFlag(kPlotFirstBranch) != 0, symbols = style.GetFlag(kPlotSecondBranch) != 0;
  curve->SetDrawMode(line && symbols ? 3 : line ? 1 : 2);
  curve->SetLineColor(GetSeriesColor(series));
  curve->SetPenStyle(0);
  curve->SetSymbol(GetSeriesSymbol(series), false);
  curve->SetVisible(line || symbols);
  return curve;
}

void CBJHBaseReportType::BuildPlotCurveData(CReportGraphCurve& curve, int plot, unsigned d) const {
  if (IsDataSetFailed(0) || IsDataSetFailed(d) || plot < 0 || plot >= kPlotCount) return;
  static const int kinds[] = {kBJHColCumVolume, kBJHColVolDeriv, kBJHColVolLogDeriv,
                              kBJHColCumArea,   kBJHColAreaDeriv, kBJHColAreaLogDeriv};
  // Cumulative curves pair each value with the boundary that ends its
  // interval; the others are drawn at the average widths.
  const bool cumulative = plot == kPlotCumulativeVolume || plot == kPlotCumulativeArea;
  std::vector<double> x, y;
  if (!GetDisplayColumnData(cumulative ? kBJHColWidthRange : kBJHColAverageWidth, d, x) ||
      !GetDisplayColumnData(kinds[plot], d, y))
    return;
  if (cumulative && !x.empty()) x.erase(x.begin());
  CNumVector<double> vx, vy;
  for (size_t k = 0; k < std::min(x.size(), y.size()); ++k) {
    vx.Append(x[k]);
    vy.Append(y[k]);
  }
  curve.SetPoints(vx, vy);
}

CReportDataItemBase* CBJHBaseReportType::BuildPlotPage(int plot, CReportPageData& page, const GADList& data,
                                                       CReportDataItemBase* last) {
  const CBJHPlotData& pd = Plots[static_cast<size_t>(plot)];
  const int kind = PageKindOfQuantity(pd.yData);
  const int c = PageKindToPlot(kind);
  const CStr title = GetPageTitleText(kind);
  CReportGraphData* graph = page.AddGraph(last, 75, 775);
  graph->SetRect(CRect4{75, 0, 775, last ? 630 : 650}, true);
  if (last) graph->PlaceAfter(last, 6);
  graph->SetTitle(CFormattedText(title));
  graph->SetSubtitle(CFormattedText(GetSubtitle()));
  CReportGraphAxis* x = graph->AddAxis(0, 1, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph->AddAxis(2, 2, CStr(u"Y-Axis"));
  const uint16_t overlay = pd.OverlayData;
  const bool second = overlay != CBJHPlotData::None && overlay != CBJHPlotData::AllDataSets && overlay != CBJHPlotData::ImportedReference;
  // A second quantity (or a stored value beyond the list, drawn as the
  // cumulative volume) goes on a y axis of its own on the right.
  const int secondQuantity = overlay >= CBJHPlotData::CumulativeVolume && overlay <= CBJHPlotData::AreaLogDerivative ? overlay : static_cast<int>(CBJHPlotData::CumulativeVolume);
  CReportGraphAxis* y2 = second ? graph->AddAxis(3, 3, CStr(u"Y-Axis 2")) : nullptr;
  if (second) SetAxisTitles(x, y, y2, c, PlotOfQuantity(secondQuantity));
  else SetAxisTitles(x, y, c);

  // The stored ranges: x in Å, shown in the display pore size; a maximum
  // below the minimum draws the axis reversed.
  const CUnits& widthUnits = PoreSizeFmt().units;
  const CQdPoint& lo = pd.GetCorner(kPlotMinCorner);
  const CQdPoint& hi = pd.GetCorner(kPlotMaxCorner);
  if (x) {
    if (pd.GetFlag(kPlotAutoX)) {
      if (pd.xAxis != 0) x->SetScale(true, false, true, 0, 0);
      else x->SetScale(true, true, true, 0, 0);
      x->reversed = false;
    } else {
      const double a = widthUnits.ToDisplay(lo.x), b = widthUnits.ToDisplay(hi.x);
      x->SetScale(true, false, false, std::min(a, b), std::max(a, b));
      x->reversed = !(b > a);
    }
    if (pd.xAxis == 0) x->SetLinear(false);
  }
  if (y) {
    if (pd.GetFlag(kPlotAutoY)) {
      y->SetScale(true, false, true, 0, 0);
    } else {
      double a = lo.y, b = hi.y;
      if (c == 1 || c == 4) {
        const CUnits perDimension = UT_SmallLength_Inv().Combine(UT_BJHPoreDim_Inv());
        a = perDimension.ToDisplay(a);
        b = perDimension.ToDisplay(b);
      }
      y->SetScale(true, false, false, a, b);
    }
    y->reversed = false;
  }
  if (y2) {
    y2->SetScale(true, false, true, 0, 0);
    y2->reversed = false;
  }

  // The reported width range as two dashed marks.
  for (double w : {MinPoreWidth, MaxPoreWidth}) {
    CReportGraphLine* mark = graph->AddMarkerLine(widthUnits.ToDisplay(w), 1, 2);
    mark->colour = static_cast<int32_t>(PaleColor(GetSeriesColor(0), 0.5f));
    mark->penStyle = 1;
  }
  graph->SetViewFlag(1);

  const GAD* sample = DataSetAt(data, 0);
  const CStr sampleName = sample ? sample->GetDescription() : CStr();
  switch (overlay) {
    case CBJHPlotData::None: AddPlotCurves(*graph, pd.yData, 0, 2, sampleName, pd, 0); break;
    case CBJHPlotData::AllDataSets: {
      AddPlotCurves(*graph, pd.yData, 0, 2, sampleName, pd, 0);
      const size_t n = std::min<size_t>({data.size(), Results.size(), kMaxDataSets});
      for (size_t d = 1; d < n; ++d) {
        const GAD* gad = DataSetAt(data, d);
        AddPlotCurves(*graph, pd.yData, static_cast<unsigned>(d), 2, gad ? gad->GetDescription() : CStr(), pd,
                      static_cast<uint16_t>(d));
      }
      break;
    }
    case CBJHPlotData::ImportedReference: AddPlotCurves(*graph, pd.yData, 0, 2, title, pd, 0); break;
    default: {
      AddPlotCurves(*graph, pd.yData, 0, 2, title, pd, 0);
      CBJHPlotData style;
      style.xAxis = pd.xAxis;
      style.yData = static_cast<uint16_t>(secondQuantity);
      AddPlotCurves(*graph, secondQuantity, 0, 3, GetPageTitleText(PageKindOfQuantity(secondQuantity)), style, 1);
      break;
    }
  }
  // Distributions imported from other instruments, over the volume plots.
  if (overlay == CBJHPlotData::ImportedReference) {
    const int importedKind = c == 0   ? SImportedPlotOptions::kCumulative
                             : c == 1 ? SImportedPlotOptions::kPerWidth
                             : c == 2 ? SImportedPlotOptions::kPerDecade
                                      : SImportedPlotOptions::kNone;
    AddImportedPoreCurves(*graph, data, importedKind, &widthUnits, CumulativeOrder == 0, DerivativeAtBoundaries != 0);
  }
  return graph;
}

// ---- interactive graphs ------------------------------------------------------

namespace {
constexpr int kIXAxis = 1, kIYAxis = 2, kIY2Axis = 3;
}  // namespace

void CBJHBaseReportType::BuildInteractiveGraph(bool volume, CReportGraphData& graph, const GADList& data) {
  const int cumulative = volume ? 0 : 3, derivative = volume ? 2 : 5;
  graph.SetRect(CRect4{75, 0, 775, 650}, true);
  graph.SetTitle(CFormattedText(CStr(static_cast<unsigned>(volume ? IDS_IGRAPH_VOLUME : IDS_IGRAPH_AREA))));
  CReportGraphAxis* x = graph.AddAxis(0, kIXAxis, CStr(u"X-Axis"));
  CReportGraphAxis* y = graph.AddAxis(2, kIYAxis, CStr(u"Y-Axis"));
  CReportGraphAxis* y2 = graph.AddAxis(3, kIY2Axis, CStr(u"Y-Axis 2"));
  SetAxisTitles(x, y, y2, cumulative, derivative);
  if (x) {
    x->SetScale(false, true, true, 0, 0);  // logarithmic, automatic at both ends
    x->reversed = false;
  }
  // Each y axis in the colour of its curves' first series, so the reader
  // tells the cumulative from the derivative scale.
  const uint32_t colours[] = {static_cast<uint32_t>(GetSeriesColor(0)), static_cast<uint32_t>(GetSeriesColor(1))};
  CReportGraphAxis* ys[] = {y, y2};
  for (int k = 0; k < 2; ++k) {
    if (!ys[k]) continue;
    ys[k]->SetScale(true, false, true, 0, 0);
    ys[k]->reversed = false;
    ys[k]->titleColour = ys[k]->labelColour = colours[k];
  }
  const CStr cumulativeSuffix(static_cast<unsigned>(volume ? IDS_LEGEND_CUM_VOLUME : IDS_LEGEND_CUM_AREA));
  const CStr derivativeSuffix = FormatTextWith(
      CStr(static_cast<unsigned>(volume ? IDS_LEGEND_VOL_LOG_DERIV : IDS_LEGEND_AREA_LOG_DERIV)), DimensionUnit());
  const CStr separator(u" : ");
  const uint16_t n = GetDataSetCount(data);
  for (uint16_t i = 0; i < n; ++i) {
    const GAD* gad = DataSetAt(data, i);
    const CStr legend = gad ? gad->GetDescription() : CStr();
    AddSampleCurve(graph, legend + separator + cumulativeSuffix, kIXAxis, kIYAxis, i, 0, false, 0);
    AddSampleCurve(graph, legend + separator + derivativeSuffix, kIXAxis, kIY2Axis, i, 0, false, 1);
  }
  FillInteractiveGraphs(volume, graph, data);
}

void CBJHBaseReportType::FillInteractiveGraphs(bool volume, CReportGraphData& graph, const GADList& data) {
  const int cumulative = volume ? 0 : 3, derivative = volume ? 2 : 5;
  SetAxisTitles(graph.GetAxis(kIXAxis), graph.GetAxis(kIYAxis), graph.GetAxis(kIY2Axis), cumulative, derivative);
  const uint16_t quantities[] = {static_cast<uint16_t>(volume ? CBJHPlotData::CumulativeVolume : CBJHPlotData::CumulativeArea),
                                 static_cast<uint16_t>(volume ? CBJHPlotData::VolumeLogDerivative : CBJHPlotData::AreaLogDerivative)};
  const size_t n = std::min<size_t>(GetDataSetCount(data), graph.GetCurves().size() / 2);
  for (size_t i = 0; i < n; ++i) {
    for (int k = 0; k < 2; ++k) {
      std::vector<double> xs, ys;
      CNumVector<double> vx, vy;
      if (GetPlotCurve(quantities[k], static_cast<unsigned>(i), xs, ys)) {
        for (size_t j = 0; j < xs.size() && j < ys.size(); ++j) {
          vx.Append(xs[j]);
          vy.Append(ys[j]);
        }
      }
      graph.GetCurve(2 * i + static_cast<size_t>(k))->SetPoints(vx, vy);
    }
  }
  // The imported distributions follow the data sets' curves, on the volume
  // graph only and only while the editor is asked to show them.
  graph.RemoveCurvesFrom(2 * n);
  if (!volume || !IsBeingEdited() || !GetShowImportedData()) return;
  const bool forward = CumulativeOrder == 0, boundaries = DerivativeAtBoundaries != 0;
  AddImportedPoreCurves(graph, data, SImportedPlotOptions::kCumulative, nullptr, forward, boundaries, kIXAxis,
                        kIYAxis, static_cast<int>(n));
  AddImportedPoreCurves(graph, data, SImportedPlotOptions::kPerDecade, nullptr, forward, boundaries, kIXAxis,
                        kIY2Axis, static_cast<int>(n));
}

CReportDataItemBase* CBJHBaseReportType::AddValidationDetails(CReportPageData& page, const GADList& data,
                                                              CReportDataItemBase* last) {
  CReportDataItemBase* notGenerated = RunPlotReport(data, page, last);
  if (notGenerated != last) return notGenerated;
  CReportOptionsTable table(&page, CFormattedText(GetDisplayName()), 75, 775);
  AddValidationSection(table);
  return table.GetItem(last);
}

void CBJHBaseReportType::AddValidationSection(CReportOptionsTable& table) const {
  for (const SCheck& c : EvaluateChecks()) table.AddTwoLineRow(c.Label(), c.status, c.remark);
  table.AddBlankRow();
}

// ---- the options table -----------------------------------------------------

CReportDataItemBase* CBJHBaseReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                        CReportDataItemBase* anchor) {
  const std::wstring dimension = DimensionName(), dimensionUnit = DimensionUnit(), length = LengthUnit();
  auto yesNo = [](bool on) { return CStr(static_cast<unsigned>(on ? 10348 : 10349)); };
  auto settings = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(GetDisplayName()), 75, 775);
  if (const Equation* curve = GetCurrentThicknessCurve()) curve->AddOptionRows(*settings);
  AddReportValueRow(*settings, FormatTextWith(CStr(static_cast<unsigned>(IDS_OPT_MIN)), dimension),
                    TFormattedNumeric<double>(&PoreSizeFmt(), MinPoreWidth), nullptr);
  AddReportValueRow(*settings, FormatTextWith(CStr(static_cast<unsigned>(IDS_OPT_MAX)), dimension),
                    TFormattedNumeric<double>(&PoreSizeFmt(), MaxPoreWidth), nullptr);
  if (IsBJH()) settings->AddNumberRow(IDS_OPT_FRACTION, 2, GetKelvinFraction(), nullptr);
  settings->AddIdRow(IDS_OPT_BOUNDARIES, yesNo(DerivativeAtBoundaries != 0));
  settings->AddIdRow(IDS_OPT_CUM_ORDER, CStr(static_cast<unsigned>(CumulativeOrder == 0 ? IDS_CUM_FIRST : IDS_CUM_LAST)));
  settings->AddBlankRow();
  settings->AddTextRow(CStr(u" "), CStr(static_cast<unsigned>(IDS_OPT_ADSORBATES)));
  settings->AddIdRow(IDS_OPT_ADSORPTIVE, FormatTextWith(CStr(static_cast<unsigned>(IDS_OPT_KELVIN_FACTOR)), length));
  for (const AdsData& e : adsorbateParameters.entries) {
    if (e.IsFree()) continue;
    settings->AddNumberTextRow(e.name, 5, UT_SmallLength().ToDisplay(e.values[0]), nullptr);
  }
  settings->AddBlankRow();
  const unsigned tabularName = IsBJH() ? IDS_BJH_TABULAR : IDS_DH_TABULAR;
  for (int i = kBJHTabular; i <= kBJHAreaLogDeriv; ++i) {
    const CStr label = i == kBJHTabular ? CStr(tabularName) : GetOverlayName(Plots[static_cast<size_t>(i - 1)].yData);
    settings->AddTextRow(label, yesNo(reportFlags[static_cast<size_t>(i)] != 0));
  }
  settings->AddBlankRow();
  CReportDataItemBase* item = settings->GetItem(anchor);

  if (reportFlags[kBJHTabular]) {
    auto tabular = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr(tabularName)), 75, 775);
    tabular->AddIdRow(IDS_OPT_INTERVALS, TabularMode != 0 ? CStr(static_cast<unsigned>(IDS_OPT_DATA_INTERVALS))
                                                          : FormatTextWith(CStr(static_cast<unsigned>(IDS_OPT_FIXED)), dimension));
    // The six columns by position; a kind beyond the list leaves its row out.
    tabular->AddTextRow(CStr(static_cast<unsigned>(IDS_OPT_COLUMNS)), CStr());
    for (int i = 0; i < 6; ++i) {
      const int kind = columns.GetColumn(i);
      if (kind > kBJHColWidthRange) continue;
      const CStr pattern(static_cast<unsigned>(IDS_OPT_COLUMN_KIND_FIRST + kind));
      CStr value = pattern;
      if (kind == kBJHColAverageWidth || kind == kBJHColWidthRange) value = FormatTextWith(pattern, dimension);
      else if (kind == kBJHColVolDeriv || kind == kBJHColVolLogDeriv || kind == kBJHColAreaDeriv ||
               kind == kBJHColAreaLogDeriv)
        value = FormatTextWith(pattern, dimensionUnit);
      tabular->AddTextRow(CStr(static_cast<unsigned>(IDS_OPT_COLUMN_FIRST + i)), value);
    }
    if (TabularMode == CBJHBaseReportType::FixedPoreWidths) FixedPores.AddOptionsRows(*tabular);
    item = tabular->GetItem(item);
  }

  for (int i = kBJHCumVolume; i <= kBJHAreaLogDeriv; ++i) {
    if (!reportFlags[static_cast<size_t>(i)]) continue;
    const CBJHPlotData& p = Plots[static_cast<size_t>(i - 1)];
    const CStr name = GetOverlayName(p.yData);
    const CUnits yUnits = GetYAxisUnits(p);
    item = p.BuildAxisData(page, item, PoreSizeFmt().units, yUnits, name, false, true, true);
    auto overlay = CReportOptionsTable::CreateWithLabels(
        true, &page, CFormattedText(name + CStr(u" ") + CStr(static_cast<unsigned>(IDS_OPT_OVERLAY_TITLE))), 75, 775);
    overlay->AddIdRow(IDS_OPT_OVERLAY, GetOverlayName(p.OverlayData));
    item = overlay->GetItem(item);
  }
  return item;
}
