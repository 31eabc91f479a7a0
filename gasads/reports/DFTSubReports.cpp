#include "gasads/reports/DFTSubReports.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/PressureQuantities.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "forms/QdEditor.h"
#include "platform/ui/Application.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

enum : unsigned {
  IDS_FIT_LOG = 7396, IDS_FIT_LINEAR = 7397, IDS_ISOTHERM_TABLE = 7400, IDS_ENERGY_TABLE = 7430,
  IDS_PORE_TABLE = 7431, IDS_FITTED = 7407, IDS_ISO_TITLE = 7420, IDS_ISO_P = 7421, IDS_ISO_MEASURED = 7422,
  IDS_ISO_FITTED = 7423, IDS_ISO_DIFF = 7424, IDS_ISO_REL = 7425, IDS_ENERGY_COL = 7432, IDS_ENERGY_CUM = 7434,
  IDS_ENERGY_INC = 7435, IDS_WIDTH_COL = 7433, IDS_WIDTH_WORD = 10107, IDS_PER_WORD = 10106, IDS_FIT_TITLE = 7460, IDS_FIT_X = 7461, IDS_FIT_Y = 7463, IDS_RMS = 7464,
  IDS_ADSORPTION = 5506, IDS_DESORPTION = 5507,
};

constexpr COLORREF_t kRed = 0x0000FF, kGreen = 0x00DC00, kBlack = 0;

CStr Id(unsigned id) { return CStr(id); }

}  // namespace

void CDFTSubReport::RegisterMeta() {
  NMeta::Register<CDFTSubReport>({NMeta::GetMetaDataFuncsContainerBase<CDFTSubReport, CBaseReport>()});
  NMeta::Register<CDFTIsothermTable>({NMeta::GetMetaDataFuncsContainerBase<CDFTIsothermTable, CDFTSubReport>()});
  NMeta::Register<CDFTSurfaceEnergyResultTable>(
      {NMeta::GetMetaDataFuncsContainerBase<CDFTSurfaceEnergyResultTable, CDFTSubReport>()});
  NMeta::Register<CDFTGoodnessOfFitGraph>({NMeta::GetMetaDataFuncsContainerBase<CDFTGoodnessOfFitGraph, CDFTSubReport>()});
  using C = CDFTPoreResultTable;
  NMeta::Register<C>({
      NMeta::GetMetaDataFuncsContainerBase<C, CDFTSubReport>(),
      NMeta::MakeMemberMeta<C, std::unique_ptr<CPoreColumns>>(NMeta::SMemberLabel(static_cast<unsigned short>(3589)),
                                                               &C::columns_),
  });
}

namespace {

[[maybe_unused]] const bool g_dftSubReportsMeta = (CDFTSubReport::RegisterMeta(), true);

// The untitled table of the model and fit rows every table output starts with.
CReportDataItemBase* AddOptionsRows(CDFTReportType& report, const CDFTCalc& calc, CReportPageData& page,
                                    CReportDataItemBase* previous) {
  CReportOptionsTable options(&page, CFormattedText(CStr()), 75, 775);
  CReportTableData* item = options.GetItem(previous);
  report.AddModelRows(options, calc);
  return item;
}

void NumericColumn(CReportStdTable& table, uint16_t i, const CFmtNum& fmt, const std::vector<double>& v) {
  table.SetColumnFormat(i, fmt);
  table.RightAlignColumn(i);
  table.AddColumnNumbers(i, v);
}

std::vector<double> Values(const CNumVector<double>& v) { return std::vector<double>(v.begin(), v.end()); }

CReportGraphCurve* AddMeasuredCurve(CReportGraphData& graph, const CStr& name, const std::vector<double>& x,
                                    const std::vector<double>& y, COLORREF_t color, int symbol) {
  CReportGraphCurve* c = graph.AddCurve(name, 1, 2, 0);
  c->ApplySeriesStyle(2, 0, 0);
  c->SetLineColor(color);
  c->SetFillColor(color);
  c->SetSymbol(symbol, false);
  for (size_t i = 0; i < x.size() && i < y.size(); ++i) c->AddPoint(x[i], y[i]);
  return c;
}

}  // namespace

std::shared_ptr<CDFTCalc> EmptyDFTCalc() {
  static const std::shared_ptr<CDFTCalc> empty = std::make_shared<CDFTCalc>(SDFTCalcInput());
  return empty;
}

const CDFTCalc& FirstCalc(const DFTCalcList& calcs) {
  return !calcs.empty() && calcs[0] ? *calcs[0] : *EmptyDFTCalc();
}

namespace {

SDFTSubReportEditors& Editors() {
  static SDFTSubReportEditors editors;
  return editors;
}

}  // namespace

void CDFTSubReport::SetEditors(SDFTSubReportEditors editors) { Editors() = std::move(editors); }

const SDFTSubReportEditors& CDFTSubReport::GetEditors() { return Editors(); }

// ---- pore result table ---------------------------------------------------------

CDFTPoreResultTable::CDFTPoreResultTable() : columns_(std::make_unique<CPoreColumns>()) {
  SetName(Id(IDS_PORE_TABLE));
}

void CDFTPoreResultTable::Reset() {
  CDFTSubReport::Reset();
  columns_->Reset();
}

void CDFTPoreResultTable::Edit(CQdEditor* host) {
  const SDFTSubReportEditors& e = GetEditors();
  if (!e.editColumns || !e.editColumns(*columns_, plat::GetMainWindow(), GetName())) return;
  if (host) host->SetModified(true);
}

bool CDFTPoreResultTable::EditOptionsModal(CQdEditorBase* /*owner*/, CQdEditorBase* callingWindow) {
  const SDFTSubReportEditors& e = GetEditors();
  plat::Window* parent = callingWindow ? callingWindow->GetWnd() : plat::GetMainWindow();
  if (!e.editColumns || !e.editColumns(*columns_, parent, GetName())) return false;
  if (callingWindow) callingWindow->SetModified(true);
  return true;
}

bool CDFTPoreResultTable::Read(std::istream& is) {
  if (!CDFTSubReport::Read(is)) return false;
  if (GetStoredVersion() < 2) {
    columns_->Reset();
    return true;
  }
  SStreamRef ref(&is);
  ::Serialize(ref, *columns_);
  return ref.IsGood();
}

bool CDFTPoreResultTable::Write(std::ostream& os) {
  if (!CDFTSubReport::Write(os)) return false;
  SStreamRef ref(&os);
  ::Serialize(ref, *columns_);
  return ref.IsGood();
}

void CDFTPoreResultTable::FillResultTable(CReportStdTable& table, const CDFTCalc& calc) {
  auto suffix = [](const CStr& text) { return FormatTextWith(CStr(u" (%s)"), text.ToWide()); };
  // The columns with a quantity's format show its unit under the title; the
  // per-width-step columns have a plain format and name their unit here.
  const CStr dv = suffix(UT_DifferentialVolume().GetLabel()), da = suffix(UT_DifferentialArea().GetLabel());
  const CStr per = Id(IDS_PER_WORD);
  uint16_t column = 0;
  for (size_t p = 0; p < columns_->kinds.size(); ++p) {
    const uint16_t kind = columns_->kinds[p];
    CNumVector<double>& stored = columns_->ColumnData(p);
    stored.Clear();
    if (kind == NPoreCols::kNone) continue;
    if (column >= table.GetColumnCount()) break;
    CNumVector<double> raw;
    CStr title;
    const CFmtNum* fmt = &DFTPoreVolumeFmt();
    bool perLength = false;
    switch (kind) {
      case NPoreCols::kWidth:
        title = FormatTextWith(Id(IDS_WIDTH_COL), Id(IDS_WIDTH_WORD).ToWide());
        calc.GetPoreWidths(raw);
        fmt = &PoreWidthFmt();
        break;
      case NPoreCols::kIncVolume: title = Id(5292); calc.GetIncrementalVolume(raw); break;
      case NPoreCols::kCumVolume: title = Id(5293); calc.GetCumulativeVolume(raw); break;
      case NPoreCols::kVolumeDW:
        title = FormatTextWith(Id(5294), per.ToWide()) + dv;
        calc.GetVolumeDW(raw);
        perLength = true;
        break;
      case NPoreCols::kVolumeDLogW:
        title = FormatTextWith(Id(5295), per.ToWide());
        calc.GetVolumeDLogW(raw);
        break;
      case NPoreCols::kIncArea: title = Id(5296); calc.GetIncrementalArea(raw); fmt = &DFTSurfaceAreaFmt(); break;
      case NPoreCols::kCumArea: title = Id(5297); calc.GetCumulativeArea(raw); fmt = &DFTSurfaceAreaFmt(); break;
      case NPoreCols::kAreaDW:
        title = FormatTextWith(Id(5298), per.ToWide()) + da;
        calc.GetAreaDW(raw);
        perLength = true;
        break;
      case NPoreCols::kAreaDLogW:
        title = FormatTextWith(Id(5299), per.ToWide());
        calc.GetAreaDLogW(raw);
        fmt = &DFTSurfaceAreaFmt();
        break;
      default: break;  // an unknown kind: a column without title or values
    }
    stored = raw;
    const std::vector<double> values = Values(raw);
    table.SetColumnTitle(column, CFormattedText(title));
    table.RightAlignColumn(column);
    if (perLength) {
      // Per width step: the values are shown per unit of the user's length
      // unit, with the number format of the pore volume.
      std::vector<double> shown(values.size());
      for (size_t i = 0; i < values.size(); ++i) shown[i] = UT_SmallLength_Inv().ToDisplay(values[i]);
      table.SetColumnFormat(column, GetPlainNumberFormat(DFTPoreVolumeFmt().displaySpec.decimals));
      table.AddColumnNumbers(column, shown);
    } else if (kind <= NPoreCols::kAreaDLogW) {
      // With no rows too: the format puts the unit under the title.
      NumericColumn(table, column, *fmt, values);
    }
    ++column;
  }
}

CReportDataItemBase* CDFTPoreResultTable::BuildItems(CDFTReportType& report, const GADList&, const DFTCalcList& calcs,
                                                     CReportPageData& page, CReportDataItemBase* previous) {
  const CDFTCalc& calc = FirstCalc(calcs);
  CReportDataItemBase* last = AddOptionsRows(report, calc, page, previous);
  auto totals = CReportStdTable::CreateTitled(false, &page, CFormattedText(CStr(u" ")), 5, 75, 775);
  CReportTableData* totalsItem = totals->GetItem(last);
  report.FillPoreTotalsTable(*totals, calc);
  const uint16_t n = static_cast<uint16_t>(
      std::count_if(columns_->kinds.begin(), columns_->kinds.end(), [](uint16_t k) { return k != 0; }));
  CReportStdTable table(&page, CFormattedText(Id(IDS_PORE_TABLE)), n, 75, 775);
  CReportTableData* item = table.GetItem(totalsItem);
  FillResultTable(table, calc);
  return item;
}

// ---- isotherm table ------------------------------------------------------------

CDFTIsothermTable::CDFTIsothermTable() { SetName(Id(IDS_ISOTHERM_TABLE)); }

CReportDataItemBase* CDFTIsothermTable::BuildItems(CDFTReportType& report, const GADList&, const DFTCalcList& calcs,
                                                   CReportPageData& page, CReportDataItemBase* previous) {
  const CDFTCalc& calc = FirstCalc(calcs);
  CReportDataItemBase* last = AddOptionsRows(report, calc, page, previous);
  CReportStdTable table(&page, CFormattedText(Id(IDS_ISO_TITLE)), 5, 75, 775);
  CReportTableData* item = table.GetItem(last);
  const CFmtNum& p = PressureRelFmt();
  const CFmtNum& q = DVolumeAds().GetFmt();
  table.SetColumnTitle(0, CFormattedText(FormatTextWith(Id(IDS_ISO_P), p.units.GetLabel().ToWide())));
  table.SetColumnTitle(1, CFormattedText(FormatTextWith(Id(IDS_ISO_MEASURED), q.units.GetLabel().ToWide())));
  table.SetColumnTitle(2, CFormattedText(FormatTextWith(Id(IDS_ISO_FITTED), q.units.GetLabel().ToWide())));
  table.SetColumnTitle(3, CFormattedText(FormatTextWith(Id(IDS_ISO_DIFF), q.units.GetLabel().ToWide())));
  table.SetColumnTitle(4, CFormattedText(Id(IDS_ISO_REL)));
  const uint16_t n = static_cast<uint16_t>(std::min(calc.GetFitPointCount(), 0xFFFF));
  std::vector<double> pr, me, fi, di, re;
  for (uint16_t i = 0; i < n; ++i) {
    pr.push_back(calc.GetFitPressures()[i]);
    me.push_back(calc.GetMeasuredAtFitPressures()[i]);
    fi.push_back(calc.GetFittedAmounts()[i]);
    di.push_back(calc.GetResidual(i));
    re.push_back(calc.GetRelativeResidual(i));
  }
  NumericColumn(table, 0, p, pr);
  NumericColumn(table, 1, q, me);
  NumericColumn(table, 2, q, fi);
  NumericColumn(table, 3, q, di);
  NumericColumn(table, 4, DFTVolRelErrorFmt(), re);
  return item;
}

// ---- surface-energy table --------------------------------------------------------

CDFTSurfaceEnergyResultTable::CDFTSurfaceEnergyResultTable() { SetName(Id(IDS_ENERGY_TABLE)); }

CReportDataItemBase* CDFTSurfaceEnergyResultTable::BuildItems(CDFTReportType& report, const GADList&,
                                                              const DFTCalcList& calcs, CReportPageData& page,
                                                              CReportDataItemBase* previous) {
  const CDFTCalc& calc = FirstCalc(calcs);
  CReportDataItemBase* last = AddOptionsRows(report, calc, page, previous);
  CReportOptionsTable summary(&page, CFormattedText(CStr()), 75, 775);
  // The total-area row is laid out as on the summary page: the label column
  // narrow, the value centred.
  summary.SetCompactLabels(true);
  summary.SetCentredValues(true);
  last = summary.GetItem(last);
  report.AddTotalAreaRow(summary, calc);
  CReportStdTable table(&page, CFormattedText(Id(IDS_ENERGY_TABLE)), 3, 75, 775);
  CReportTableData* item = table.GetItem(last);
  table.SetColumnTitle(0, CFormattedText(Id(IDS_ENERGY_COL)));
  table.SetColumnTitle(1, CFormattedText(Id(IDS_ENERGY_CUM)));
  table.SetColumnTitle(2, CFormattedText(Id(IDS_ENERGY_INC)));
  CNumVector<double> e, cum, inc;
  calc.GetPoreWidths(e);
  calc.GetCumulativeArea(cum);
  calc.GetIncrementalArea(inc);
  NumericColumn(table, 0, SurfaceEnergyFmt(), Values(e));
  NumericColumn(table, 1, DFTSurfaceAreaFmt(), Values(cum));
  NumericColumn(table, 2, DFTSurfaceAreaFmt(), Values(inc));
  return item;
}

// ---- goodness of fit -------------------------------------------------------------

CDFTGoodnessOfFitGraph::CDFTGoodnessOfFitGraph(bool logarithmic) : logarithmic_(logarithmic) {
  SetName(Id(logarithmic ? IDS_FIT_LOG : IDS_FIT_LINEAR));
}

CReportDataItemBase* CDFTGoodnessOfFitGraph::BuildItems(CDFTReportType& report, const GADList& data,
                                                        const DFTCalcList& calcs, CReportPageData& page,
                                                        CReportDataItemBase* previous) {
  const CDFTCalc& calc = FirstCalc(calcs);
  CReportGraphData* graph = page.AddGraph(previous, 75, 775);
  // At the top of a page the graph takes the 20 units no item above needs.
  graph->SetRect(CRect4{75, 0, 775, previous ? 630 : 650}, true);
  if (previous) graph->PlaceAfter(previous, 6);
  graph->SetViewFlag(1);
  graph->SetUnitsContext(GetGasLibUnitsContext());
  graph->SetTitle(CFormattedText(Id(IDS_FIT_TITLE)));
  CFormattedText subtitle(Id(IDS_RMS));
  subtitle.AddValue(DVolumeAdsErr(calc.GetRmsResidual()));
  graph->SetSubtitle(subtitle);
  if (CReportGraphAxis* x = graph->AddAxis(0, 1, Id(IDS_FIT_X))) {
    x->SetUnits(UT_RelativePressure());
    x->SetScale(!logarithmic_, true, true, 0, 0);
  }
  if (CReportGraphAxis* y = graph->AddAxis(2, 2, Id(IDS_FIT_Y))) {
    y->SetUnits(DVolumeAds().GetFmt().units);
    y->SetScale(true, true, true, 0, 0);
  }
  const GAD* gad = DataSetAt(data, 0);
  const CStr legend = gad ? gad->GetDescription() : CStr();
  auto name = [&](unsigned word) { return FormatTextWith(CStr(u"%s: %s"), legend.ToWide(), Id(word).ToWide()); };
  if (gad) {
    const uint16_t id = report.GetReportListId();
    CPressureRange range;
    range.Assign(report.GetPressureRange());
    std::vector<double> x, y;
    if (report.IsAdsorptionBranch() || report.IsDesorptionBranch()) {
      gad->GetPointVectors(x, y, 1, id, range, report.IsAdsorptionBranch() ? GAD::kAdsorption : GAD::kDesorption);
      AddMeasuredCurve(*graph, name(report.IsAdsorptionBranch() ? IDS_ADSORPTION : IDS_DESORPTION), x, y, kRed, 4);
    } else {
      gad->GetPointVectors(x, y, 1, id, range, GAD::kDesorption);
      AddMeasuredCurve(*graph, name(IDS_DESORPTION), x, y, kRed, 4);
      // The adsorption points above the end of the desorption branch are
      // not part of the fit.
      if (!x.empty() && range.GetUpper() > x.back()) range.SetUpper(x.back());
      std::vector<double> ax, ay;
      gad->GetPointVectors(ax, ay, 1, id, range, GAD::kAdsorption);
      AddMeasuredCurve(*graph, name(IDS_ADSORPTION), ax, ay, kGreen, 4);
    }
  }
  CReportGraphCurve* fit = graph->AddCurve(name(IDS_FITTED), 1, 2, 0);
  fit->ApplySeriesStyle(1, 0, 0);
  fit->SetLineColor(kBlack);
  report.AddFittedCurve(*fit, calc);
  if (calc.IsDual()) {
    const CStr title = report.GetSecondSampleDescription();
    CReportGraphCurve* second = graph->AddCurve(
        FormatTextWith(CStr(u"%s : %s"), title.ToWide(), Id(IDS_ADSORPTION).ToWide()), 1, 2, 0);
    second->ApplySeriesStyle(2, 0, 0);
    second->SetLineColor(kGreen);
    second->SetFillColor(kGreen);
    second->SetSymbol(7, false);
    report.AddSecondIsothermCurve(*second);
    CReportGraphCurve* secondFit =
        graph->AddCurve(FormatTextWith(CStr(u"%s %s"), title.ToWide(), Id(IDS_FITTED).ToWide()), 1, 2, 0);
    secondFit->ApplySeriesStyle(1, 0, 0);
    secondFit->SetLineColor(kBlack);
    report.AddSecondFittedCurve(*secondFit, calc);
  }
  return graph;
}
