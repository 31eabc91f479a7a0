#include "chemi/static/reports/ChemiFreundlichReport.h"

#include <istream>
#include <ostream>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/PlotData.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

CChemiFreundlichReportType::CChemiFreundlichReportType(const CFileSpec& file, EHrxState state)
    : TChemiModelReport(file, state) {
  CChemiFreundlichReportType::Reset();
  Register();
}

CChemiFreundlichReportType::CChemiFreundlichReportType(CCoordSubset* owner) : TChemiModelReport(owner) {
  CChemiFreundlichReportType::Reset();
  SetValid(true);
}

CChemiFreundlichReportType::~CChemiFreundlichReportType() = default;

void CChemiFreundlichReportType::Reset() {
  showTabular = showModelPlot = 1;
  showIsothermPlot = 0;
  useFirst = 1;
  useRepeat = useDifference = 0;
  useCapacity = 0;
  capacity.SetValue(capacity.GetFmt().defaultValue);
  logOptions.Reset();
  isothermOptions.Reset();
  logOptions.xMin.SetValue(-5);
  logOptions.xMax.SetValue(3);
  logOptions.yMin.SetValue(-4);
  logOptions.yMax.SetValue(4);
  firstRange.Reset();
  secondRange.Reset();
}

bool CChemiFreundlichReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  Reset();
  if (v < 7 && !ReadLegacyReportTitles(is)) return false;
  // Bodies before version 4 say their layout in a byte of their own.
  uint8_t layout = v;
  if (v < 4 && !zad::ReadLE(is, layout)) return false;
  double stored = 0;
  if (!zad::ReadLE(is, useCapacity) || !zad::ReadLE(is, stored)) return false;
  capacity.SetValue(stored);
  if (!zad::ReadLE(is, showTabular) || !zad::ReadLE(is, showModelPlot)) return false;
  if (layout < 4) {
    CPlotData old;
    if (!ReadNestedRecord(is, old)) return false;
    logOptions.FromPlotData(old);
  } else if (!ReadNestedRecord(is, logOptions)) {
    return false;
  }
  if (!capacity.IsInRange() || logOptions.xMin.GetValue() < -5 || logOptions.xMax.GetValue() > 3 ||
      logOptions.yMin.GetValue() < -4 || logOptions.yMax.GetValue() > 4)
    Reset();
  showIsothermPlot = 0;
  if (layout > 1 && !zad::ReadLE(is, showIsothermPlot)) return false;
  if (layout < 4) {
    if (layout > 1) {
      CPlotData old;
      if (!ReadNestedRecord(is, old)) return false;
      isothermOptions.FromPlotData(old);
    }
  } else if (!ReadNestedRecord(is, isothermOptions)) {
    return false;
  }
  if (layout >= 3)
    for (uint16_t* w : {&useFirst, &useRepeat, &useDifference})
      if (!zad::ReadLE(is, *w)) return false;
  if (v >= 5 && !ReadRange(is, firstRange)) return false;
  if (v >= 6 && !ReadRange(is, secondRange)) return false;
  firstRange.SetRelative(0);
  secondRange.SetRelative(0);
  return is.good() || is.eof();
}

bool CChemiFreundlichReportType::Write(std::ostream& os) {
  zad::WriteLE(os, useCapacity);
  zad::WriteLE(os, capacity.GetValue());
  zad::WriteLE(os, showTabular);
  zad::WriteLE(os, showModelPlot);
  const bool plot = os.good() && WriteNestedRecord(os, logOptions);
  zad::WriteLE(os, showIsothermPlot);
  if (plot && !WriteNestedRecord(os, isothermOptions)) return false;
  for (uint16_t w : {useFirst, useRepeat, useDifference}) zad::WriteLE(os, w);
  return plot && WriteNestedRecord(os, firstRange) && WriteNestedRecord(os, secondRange) && os.good();
}

std::unique_ptr<CChemiModelCalc> CChemiFreundlichReportType::MakeCalc(const CChemStatDataSet& set, int kind) const {
  // No capacity is 0, below the format's minimum: not snapped to it.
  const DMonolayerCapacity c(useCapacity ? capacity.GetValue() : 0.0);
  return std::make_unique<CChemiFreundlichCalc>(set, c, kind, firstRange, secondRange);
}

void CChemiFreundlichReportType::AddResultRows(CReportOptionsTable& table, int kind) const {
  AddEditedCaption(table, kind);
  const CChemiFreundlichCalc* c = GetFreundlichCalc(kind, 0);
  if (!c) return;
  if (!c->IsUsable()) {
    AddUnusableRow(table);
    return;
  }
  if (c->HasKQuantity()) {
    // Quantities: an open page converts K when the units change.
    if (useCapacity) AddReportValueRowById(table, IDS_CAPACITY, capacity, nullptr);
    table.AddValueWithErrorRowById(useCapacity ? IDS_K_RELATIVE : IDS_K, c->GetKQuantity(), c->GetKErrorQuantity(),
                                   useCapacity ? u"" : nullptr);
  } else if (useCapacity) {
    AddReportValueRowById(table, IDS_CAPACITY, capacity, nullptr);
    table.AddNumberWithErrorRow(IDS_K_RELATIVE, 4, c->GetK(), c->GetKError(), u"");
  } else {
    DVolumeAds k, error;
    k.SetFromDisplayValue(c->GetK());
    error.SetFromDisplayValue(c->GetKError());
    table.AddValueWithErrorRowById(IDS_K, k, error, nullptr);
  }
  table.AddNumberWithErrorRow(IDS_N, 4, c->GetN(), c->GetNError(), u"");
  table.AddNumberRow(IDS_CORRELATION, 6, c->GetFit().GetCorrelation(), nullptr);
  AddChemStatLineCheckRow(table, c->GetFit().GetCorrelation());
}

CReportDataItemBase* CChemiFreundlichReportType::BuildResultsTable(int kind, CReportPageData& page,
                                                                   CReportDataItemBase* after) const {
  return BuildKindResultsTable(IDS_RESULTS, kind, page, after);
}

CReportDataItemBase* CChemiFreundlichReportType::BuildPointTable(int kind, CReportPageData& page,
                                                                 CReportDataItemBase* after) const {
  const CChemiFreundlichCalc* c = GetFreundlichCalc(kind, 0);
  if (!c) return after;
  CReportStdTable table(&page, CFormattedText(CStr()), 4, 75, 775);
  table.SetColumnTitle(0, CFormattedText(UnitColumnTitle(CStr(static_cast<unsigned>(IDS_COL_PRESSURE)))));
  table.SetColumnTitle(1, CFormattedText(UnitColumnTitle(CStr(static_cast<unsigned>(IDS_COL_UPTAKE)))));
  table.SetColumnTitle(2, CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_COL_LOG_PRESSURE)),
                                                        UT_GasPressureSym().GetLabel().ToWide())));
  table.SetColumnTitle(3, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_LOG_UPTAKE))));
  table.SetColumnFormat(0, DPressureAbs().GetFmt());
  table.SetColumnFormat(1, DVolumeAds().GetFmt());
  table.SetColumnFormat(2, DLogPressureAbs().GetFmt());
  table.SetColumnFormat(3, DLogVolumeAds().GetFmt());
  for (uint16_t col : {0, 1, 2, 3}) {
    table.SetColumnWidth(col, col == 0 || col == 2 ? 100 : 80);
    table.RightAlignColumn(col);
  }
  const auto& logs = c->GetTransformedFit();
  size_t m = 0;
  for (const CQdPoint& p : c->GetFitPoints()) {
    if (!(p.x > 0 && p.y > 0) || m >= logs.size()) continue;
    table.AddColumnNumber(0, p.x);
    table.AddColumnNumber(1, p.y);
    table.AddColumnNumber(2, logs[m].x);
    table.AddColumnNumber(3, logs[m].y);
    ++m;
  }
  return table.GetItem(after);
}

void CChemiFreundlichReportType::SetupGraph(CReportGraphData& graph, int plot) const {
  auto [x, y] = TitledAxes(graph, plot == 1 ? IDS_ISOTHERM_TITLE : IDS_PLOT_TITLE);
  // The axes add the user's units to their titles; a logarithm has no unit
  // of its own, so its title names the unit of its argument.
  const CPlotOptionsBase& o = plot == 1 ? static_cast<const CPlotOptionsBase&>(isothermOptions) : logOptions;
  if (plot == 1) {
    x->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_PRESSURE))));
    x->SetUnits(DPressureAbs().GetUnits());
    y->SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_AXIS_QUANTITY))));
    y->SetUnits(DVolumeAds().GetUnits());
  } else {
    x->SetTitle(CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_AXIS_LOG_PRESSURE)),
                                              UT_GasPressureSym().GetLabel().ToWide())));
    x->SetUnits(DLogPressureAbs().GetUnits());
    // The argument's unit named when the axis is drawn, so that it follows
    // a change of units as the logarithms on it do.
    CFormattedText logUptake(FormatTextWith(CStr(static_cast<unsigned>(IDS_AXIS_LOG_UPTAKE)), CStr(u"{%0-u%}").ToWide()));
    logUptake.AddValue(DVolumeAds());
    y->SetTitle(logUptake);
    y->SetUnits(DLogVolumeAds().GetUnits());
  }
  ScaleAxes(*x, *y, o);
}

// The line holds stored logarithms like the points; the axes convert both.
void CChemiFreundlichReportType::AddModelPlotLine(const CChemiModelCalc& calc, CReportGraphCurve& curve,
                                                  uint32_t colour) const {
  if (calc.GetTransformedFit().size() < 2) return;
  if (CReportGraphLine* line = curve.SetFitLine(calc.GetFit().GetSlope(), calc.GetFit().GetIntercept()))
    line->colour = static_cast<int32_t>(PaleColor(colour, 0.5f));
}

CReportDataItemBase* CChemiFreundlichReportType::AddReportTable(CReportPageData& page, bool showLabels,
                                                               CReportDataItemBase* anchor) {
  CReportOptionsTable::Ptr table = StartOptionsTable(page, showLabels);
  table->AddBoolRow(IDS_OPT_USE_CAPACITY, useCapacity != 0);
  if (useCapacity) AddReportValueRowById(*table, IDS_OPT_CAPACITY, capacity, nullptr);
  table->AddBoolRow(IDS_OPT_TABULAR, showTabular != 0);
  table->AddBoolRow(IDS_OPT_PLOT, showModelPlot != 0);
  CReportDataItemBase* last = table->GetItem(anchor);
  if (showModelPlot)
    last = AddModelPlotOptionRows(logOptions, page, last, IDS_OPT_LOG_AXES, showLabels,
                                FormatTextWith(CStr(static_cast<unsigned>(IDS_COL_LOG_PRESSURE)),
                                               UT_GasPressureSym().GetLabel().ToWide()),
                                CStr(static_cast<unsigned>(IDS_COL_LOG_UPTAKE)));
  return AddIsothermPlotRows(page, showLabels, last, isothermOptions, IDS_OPT_ISOTHERM_AXES);
}
