#include "chemi/static/reports/ChemiTemkinReport.h"

#include <istream>
#include <ostream>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemiFreundlichReport.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "chemi/dynamic/NexilReportQuantities.h"
#include "core/UnitTypes.h"
#include "gasads/reports/TemkinReportType.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

// The chemisorption heat: kJ/mol, 0.001 to 1000 (the physisorption report's
// format has no unit and another range).
DChemiHeatOfAdsorption::DChemiHeatOfAdsorption() : TFormattedNumeric<double>(&ChemiHeatOfAdsorptionFmt(), 1.0) {}
DChemiHeatOfAdsorption::DChemiHeatOfAdsorption(double v) : TFormattedNumeric<double>(&ChemiHeatOfAdsorptionFmt(), v) {}

CChemiTemkinReportType::CChemiTemkinReportType(const CFileSpec& file, EHrxState state)
    : TChemiModelReport(file, state) {
  CChemiTemkinReportType::Reset();
  Register();
}

CChemiTemkinReportType::CChemiTemkinReportType(CCoordSubset* owner) : TChemiModelReport(owner) {
  CChemiTemkinReportType::Reset();
  SetValid(true);
}

CChemiTemkinReportType::~CChemiTemkinReportType() = default;

void CChemiTemkinReportType::Reset() {
  useUptake = useHeat = 0;
  uptake.SetValue(1.0);
  heat.SetValue(1.0);
  showTabular = showModelPlot = 1;
  showIsothermPlot = 0;
  useFirst = 1;
  useRepeat = useDifference = 0;
  temkinOptions.Reset();
  isothermOptions.Reset();
  firstRange.Reset();
  secondRange.Reset();
}

bool CChemiTemkinReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  Reset();
  if (v < 7 && !ReadLegacyReportTitles(is)) return false;
  // Bodies before version 4 say their layout in a byte of their own, which
  // decides everything after it.
  uint8_t w = v;
  if (v < 4 && !zad::ReadLE(is, w)) return false;
  double stored = 0;
  if (!zad::ReadLE(is, useUptake) || !zad::ReadLE(is, stored)) return false;
  uptake.SetValue(stored);
  if (!zad::ReadLE(is, useHeat) || !zad::ReadLE(is, stored)) return false;
  heat.SetValue(stored < heat.GetFmt().minimum ? heat.GetFmt().minimum : stored);
  if (!zad::ReadLE(is, showTabular) || !zad::ReadLE(is, showModelPlot)) return false;
  if (w < 4) {
    CPlotData old;
    if (!ReadNestedRecord(is, old)) return false;
    temkinOptions.FromPlotData(old);
  } else if (!ReadNestedRecord(is, temkinOptions)) {
    return false;
  }
  showIsothermPlot = 0;
  if (w > 1 && !zad::ReadLE(is, showIsothermPlot)) return false;
  if (w < 4) {
    if (w > 1) {
      CPlotData old;
      if (!ReadNestedRecord(is, old)) return false;
      isothermOptions.FromPlotData(old);
    }
  } else if (!ReadNestedRecord(is, isothermOptions)) {
    return false;
  }
  if (w >= 3)
    for (uint16_t* f : {&useFirst, &useRepeat, &useDifference})
      if (!zad::ReadLE(is, *f)) return false;
  if (w >= 5 && !ReadRange(is, firstRange)) return false;
  if (w >= 6 && !ReadRange(is, secondRange)) return false;
  firstRange.SetRelative(0);
  secondRange.SetRelative(0);
  return is.good() || is.eof();
}

bool CChemiTemkinReportType::Write(std::ostream& os) {
  zad::WriteLE(os, useUptake);
  zad::WriteLE(os, uptake.GetValue());
  zad::WriteLE(os, useHeat);
  if (os.good()) zad::WriteLE(os, heat.GetValue());
  zad::WriteLE(os, showTabular);
  zad::WriteLE(os, showModelPlot);
  bool ok = os.good() && WriteNestedRecord(os, temkinOptions);
  zad::WriteLE(os, showIsothermPlot);
  ok = ok && WriteNestedRecord(os, isothermOptions);
  for (uint16_t f : {useFirst, useRepeat, useDifference}) zad::WriteLE(os, f);
  return ok && WriteNestedRecord(os, firstRange) && WriteNestedRecord(os, secondRange) && os.good();
}

std::unique_ptr<CChemiModelCalc> CChemiTemkinReportType::MakeCalc(const CChemStatDataSet& set, int kind) const {
  // A value not given is 0, below the formats' minimum: not snapped to it.
  const DMonolayerCapacity q(useUptake ? uptake.GetValue() : 0.0);
  const DChemiHeatOfAdsorption e(useHeat ? heat.GetValue() : 0.0);
  return std::make_unique<CChemiTemkinCalc>(set, kind, q, e, firstRange, secondRange);
}

void CChemiTemkinReportType::AddResultRows(CReportOptionsTable& table, int kind) const {
  AddEditedCaption(table, kind);
  const CChemiTemkinCalc* c = GetTemkinCalc(kind, 0);
  if (!IsCalcUsable(c)) {
    AddUnusableRow(table);
    return;
  }
  const double h = c->GetHeatTerm(), dh = c->GetHeatTermError();
  if (useUptake) AddReportValueRowById(table, IDS_CAPACITY, uptake, nullptr);
  if (useHeat) AddReportValueRowById(table, IDS_HEAT, heat, nullptr);
  if (useUptake && useHeat) {
    table.AddNumberWithErrorRow(IDS_E_BOTH, 4, h, dh, u"");
  } else if (useUptake) {
    DMolarEnergy e, de;
    e.SetFromDisplayValue(h);
    de.SetFromDisplayValue(dh);
    table.AddValueWithErrorRowById(IDS_E_CAPACITY, e, de, nullptr);
  } else if (useHeat) {
    DInverseVolume e, de;
    e.SetFromDisplayValue(h);
    de.SetFromDisplayValue(dh);
    table.AddValueWithErrorRowById(IDS_E_HEAT, e, de, nullptr);
  } else {
    const CStr unit = FormatTextWith(CStr(static_cast<unsigned>(IDS_E_UNIT)), DVolumeAds().GetUnits().GetLabel().ToWide());
    table.AddNumberWithErrorRow(IDS_E, 6, h, dh, unit.Std().c_str());
  }
  const CStr perPressure = DInversePressure().GetUnits().GetLabel();
  table.AddNumberWithErrorRow(IDS_K, 4, c->GetConstant(), c->GetConstantError(), perPressure.Std().c_str());
  table.AddNumberRow(IDS_CORRELATION, 6, c->GetFit().GetCorrelation(), nullptr);
  AddChemStatLineCheckRow(table, c->GetFit().GetCorrelation());
}

CReportDataItemBase* CChemiTemkinReportType::BuildResultsTable(int kind, CReportPageData& page,
                                                               CReportDataItemBase* after) const {
  return BuildKindResultsTable(IDS_RESULTS, kind, page, after);
}

CReportDataItemBase* CChemiTemkinReportType::BuildPointTable(int kind, CReportPageData& page,
                                                             CReportDataItemBase* after) const {
  const CChemiTemkinCalc* c = GetTemkinCalc(kind, 0);
  if (!c) return after;
  CReportStdTable table(&page, CFormattedText(CStr()), 3, 75, 775);
  table.SetColumnTitle(0, CFormattedText(UnitColumnTitle(CStr(static_cast<unsigned>(IDS_COL_PRESSURE)))));
  table.SetColumnTitle(1, CFormattedText(UnitColumnTitle(CStr(static_cast<unsigned>(IDS_COL_UPTAKE)))));
  table.SetColumnTitle(2, CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_COL_LN_PRESSURE)),
                                                        UT_GasPressureSym().GetLabel().ToWide())));
  table.SetColumnFormat(0, DPressureAbs().GetFmt());
  table.SetColumnFormat(1, DVolumeAds().GetFmt());
  // ln p shifts with the pressure unit by ln of the factor: its own format.
  table.SetColumnFormat(2, DLnPressureAbs().GetFmt());
  table.SetColumnWidth(0, 100);
  table.SetColumnWidth(1, 80);
  table.SetColumnWidth(2, 100);
  const auto& lns = c->GetTransformedFit();
  size_t m = 0;
  for (const CQdPoint& p : c->GetFitPoints()) {
    if (!(p.x > 0 && p.y > 0) || m >= lns.size()) continue;
    table.AddColumnNumber(0, p.x);
    table.AddColumnNumber(1, p.y);
    table.AddColumnNumber(2, lns[m].x);
    ++m;
  }
  return table.GetItem(after);
}

void CChemiTemkinReportType::SetupGraph(CReportGraphData& graph, int plot) const {
  auto [x, y] = TitledAxes(graph, plot == 1 ? IDS_ISOTHERM_TITLE : IDS_PLOT_TITLE);
  const CPlotOptionsBase& o = plot == 1 ? static_cast<const CPlotOptionsBase&>(isothermOptions) : temkinOptions;
  if (plot == 1) {
    x->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_PRESSURE))));
    x->SetUnits(DPressureAbs().GetUnits());
  } else {
    // ln has no unit of its own: the title names its argument's.
    x->SetTitle(CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_AXIS_LN_PRESSURE)),
                                              UT_GasPressureSym().GetLabel().ToWide())));
    x->SetUnits(DLnPressureAbs().GetUnits());
  }
  y->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_QUANTITY))));
  y->SetUnits(DVolumeAds().GetUnits());
  ScaleAxes(*x, *y, o);
}

// Stored ln p and uptake like the points; the axes convert both.
void CChemiTemkinReportType::AddModelPlotLine(const CChemiModelCalc& calc, CReportGraphCurve& curve,
                                              uint32_t colour) const {
  if (CReportGraphLine* line = curve.SetFitLine(calc.GetFit().GetSlope(), calc.GetFit().GetIntercept()))
    line->colour = static_cast<int32_t>(colour);
}

CReportDataItemBase* CChemiTemkinReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                           CReportDataItemBase* anchor) {
  CReportOptionsTable::Ptr table = StartOptionsTable(page, showLabels);
  table->AddBoolRow(IDS_OPT_USE_UPTAKE, useUptake != 0);
  if (useUptake) AddReportValueRowById(*table, IDS_OPT_UPTAKE, uptake, nullptr);
  table->AddBoolRow(IDS_OPT_USE_HEAT, useHeat != 0);
  if (useHeat) AddReportValueRowById(*table, IDS_OPT_HEAT, heat, nullptr);
  table->AddBoolRow(IDS_OPT_TABULAR, showTabular != 0);
  table->AddBoolRow(IDS_OPT_PLOT, showModelPlot != 0);
  CReportDataItemBase* last = table->GetItem(anchor);
  if (showModelPlot)
    last = AddModelPlotOptionRows(temkinOptions, page, last, IDS_OPT_TEMKIN_AXES, showLabels,
                                FormatTextWith(CStr(static_cast<unsigned>(IDS_COL_LN_PRESSURE)),
                                               UT_GasPressureSym().GetLabel().ToWide()),
                                DVolumeAds().GetUnits().GetLabel());
  return AddIsothermPlotRows(page, showLabels, last, isothermOptions, IDS_OPT_ISOTHERM_AXES);
}
