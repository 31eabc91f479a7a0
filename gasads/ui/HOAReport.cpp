#include "gasads/ui/HOAReport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "core/AdsorptionQuantities.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/reports/HOAFile.h"
#include "gasads/ui/HOAVTTEReport.h"
#include "reports/crosssample/Notebook.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

using NGasNotebook::CIsothermSet;
using NGasNotebook::Guid;
using zad::ReadLE;
using zad::WriteLE;

namespace NHOA {

bool CIsostereConfig::Read(std::istream& is) {
  excluded_.clear();
  uint16_t n = 0;
  if (!ReadLE(is, loading_) || !ReadLE(is, n)) return false;
  for (uint16_t i = 0; i < n; ++i) {
    Guid g{};
    if (!is.read(reinterpret_cast<char*>(g.data()), 16)) return false;
    excluded_.push_back(g);
  }
  return true;
}

bool CIsostereConfig::Write(std::ostream& os) {
  WriteLE(os, loading_);
  WriteLE(os, static_cast<uint16_t>(std::min<size_t>(excluded_.size(), 0xFFFF)));
  for (size_t i = 0; i < excluded_.size() && i < 0xFFFF; ++i)
    os.write(reinterpret_cast<const char*>(excluded_[i].data()), 16);
  return os.good();
}

bool CIsostereConfig::IsExcluded(const Guid& g) const {
  return std::find(excluded_.begin(), excluded_.end(), g) != excluded_.end();
}

void CIsostereConfig::Exclude(const Guid& g) {
  if (!IsExcluded(g)) excluded_.push_back(g);
}

std::shared_ptr<CIsostereCalc> CIsostereConfig::CreateIsostere(const CIsothermSet::Isotherms& isotherms) const {
  CIsostere isostere(loading_);
  for (const auto& iso : isotherms) {
    if (!iso || IsExcluded(iso->GetGuid())) continue;
    isostere.AddIsotherm(iso->GetPressures(), iso->GetQuantities(), iso->GetBathTemp().GetValue());
  }
  return std::make_shared<CIsostereCalc>(isostere);
}

}  // namespace NHOA

CHOAReport::CHOAReport(CCoordSubset* owner) : CNotebookReport(owner), set_(std::make_unique<CIsothermSet>()) {
  Reset();
  Register();
}

CHOAReport::CHOAReport(const CFileSpec& path, EHrxState mode)
    : CNotebookReport(path, mode), set_(std::make_unique<CIsothermSet>()) {
  Reset();
  Register();
}

CHOAReport::CHOAReport(CCoordSubset* owner, std::unique_ptr<CIsothermSet> set)
    : CNotebookReport(owner), set_(std::move(set)) {
  Reset();
  Register();
}

CHOAReport::CHOAReport(const CFileSpec& path, EHrxState mode, std::unique_ptr<CIsothermSet> set)
    : CNotebookReport(path, mode), set_(std::move(set)) {
  Reset();
  Register();
}

CHOAReport::~CHOAReport() = default;

void CHOAReport::Reset() {
  show_ = {1, 1, 1};
  set_->Reset();
  SpaceIsostereLoadings(kDefaultLoading, 10 * kDefaultLoading, 10);
  isosteres_.clear();
}

void CHOAReport::Serialize(SStreamRef& ref, uint8_t) {
  for (uint16_t& s : show_) ref.Value(s);
  if (!ref.IsGood()) return;
  ::Serialize(ref, static_cast<CDataContainer&>(*set_));
  uint16_t count = static_cast<uint16_t>(std::min<size_t>(configs_.size(), kMaxLoadings));
  ref.Value(count);
  if (!ref.IsGood()) return;
  if (ref.IsReading()) {
    configs_.clear();
    if (count > kMaxLoadings) {
      ref.SetFail();
      return;
    }
    configs_.resize(count);
  }
  for (uint16_t i = 0; i < count && ref.IsGood(); ++i) ::Serialize(ref, static_cast<CDataContainer&>(configs_[i]));
}

void CHOAReport::SetIsostereLoadings(const std::vector<double>& loadings) {
  configs_.clear();
  for (size_t i = 0; i < loadings.size() && i < kMaxLoadings; ++i) configs_.emplace_back(loadings[i]);
}

void CHOAReport::SpaceIsostereLoadings(double start, double end, uint16_t count) {
  std::vector<double> grid;
  if (count < 2) count = 2;
  const double step = (end - start) / (count - 1);
  for (uint16_t i = 0; i < count && i < kMaxLoadings; ++i) grid.push_back(start + i * step);
  SetIsostereLoadings(grid);
}

bool CHOAReport::GetSharedLoadingRange(double& low, double& high) const {
  bool any = false;
  for (const auto& iso : set_->GetIsotherms()) {
    if (!iso || iso->GetQuantities().GetCount() < 2) continue;
    const auto& q = iso->GetQuantities();
    double lo = q[0], hi = q[0];
    for (uint32_t i = 1; i < q.GetCount(); ++i) {
      lo = std::min(lo, q[i]);
      hi = std::max(hi, q[i]);
    }
    low = any ? std::max(low, lo) : lo;
    high = any ? std::min(high, hi) : hi;
    any = true;
  }
  return any && high > low;
}

bool CHOAReport::SpaceLoadingsOverSharedRange(uint16_t count) {
  double low = 0, high = 0;
  if (!GetSharedLoadingRange(low, high)) return false;
  for (const NHOA::CIsostereConfig& c : configs_)
    if (c.GetLoading() >= low && c.GetLoading() <= high) return false;
  const double inset = 0.1 * (high - low);
  SpaceIsostereLoadings(low + inset, high - inset, count);
  return true;
}

void CHOAReport::ResetResults() { set_->ClearModels(); }

void CHOAReport::ComputeIsosteres(std::vector<std::shared_ptr<CIsostereCalc>>& out,
                                  const CIsothermSet::Isotherms& isotherms) const {
  out.clear();
  for (const NHOA::CIsostereConfig& c : configs_) out.push_back(c.CreateIsostere(isotherms));
}

bool CHOAReport::Calculate() {
  ResetResults();
  ClearMessages();
  isosteres_.clear();
  if (set_->GetCount() < 2) {
    AddMessageId(IDS_TOO_FEW_ISOTHERMS);
    return false;
  }
  // An isostere is a line over 1/T: isotherms at one temperature give none,
  // whatever the loadings.
  std::vector<double> temperatures;
  for (const auto& iso : set_->GetIsotherms()) {
    if (!iso || iso->GetBathTemp().GetValue() <= 0) continue;
    const double t = iso->GetBathTemp().GetValue();
    if (std::none_of(temperatures.begin(), temperatures.end(), [t](double u) { return std::fabs(u - t) < 1e-6; }))
      temperatures.push_back(t);
  }
  if (temperatures.size() < 2) {
    AddMessage(FormatTextWith(CStr(static_cast<unsigned>(IDS_ONE_TEMPERATURE)),
                              temperatures.empty() ? std::wstring()
                                                   : DBathTemp(temperatures[0]).FormatWithUnit().ToWide()));
    return false;
  }
  ComputeIsosteres(isosteres_, set_->GetIsotherms());
  for (const auto& i : isosteres_)
    if (i && i->HasPoints()) return true;
  AddMessageId(IDS_NO_ISOSTERE);
  return false;
}

CStr CHOAReport::GetOutputName(int kind) const {
  switch (kind) {
    case 0: return CStr(static_cast<unsigned>(IDS_TABLE));
    case 1: return CStr(static_cast<unsigned>(IDS_ISOSTERES));
    case 2: return CStr(static_cast<unsigned>(IDS_HEAT_CURVE));
    default: return GetDisplayName();
  }
}

CReportDataItemBase* CHOAReport::AddIsostereTable(const std::vector<std::shared_ptr<CIsostereCalc>>& isosteres,
                                                 const CStr& title, CReportPageData& page,
                                                 CReportDataItemBase* after) const {
  // A loading no isotherm pair reaches keeps its row, blank, with the
  // reason in a column of its own (shown only when a row needs it).
  const bool anyMissing = std::any_of(isosteres.begin(), isosteres.end(),
                                      [](const auto& i) { return i && !i->HasPoints(); });
  auto table = CReportStdTable::CreateTitled(true, &page, CFormattedText(title), anyMissing ? 6 : 5, 75, 775);
  static constexpr unsigned titles[] = {IDS_COL_LOADING, IDS_COL_SLOPE, IDS_COL_INTERCEPT, IDS_COL_HEAT,
                                        IDS_COL_HEAT_ERROR};
  for (uint16_t c = 0; c < 5; ++c) table->SetColumnTitle(c, CFormattedText(CStr(titles[c])));
  // The intercept is that of ln p in the user's pressure unit: its title
  // names the unit, as the isosteres graph's axis does, since a kPa and an
  // mmHg intercept differ by the log of the factor.
  table->SetColumnTitle(2, CFormattedText(FormatTextWith(CStr(static_cast<unsigned>(IDS_COL_INTERCEPT)),
                                                         UT_GasPressure().GetLabel().ToWide())));
  table->SetUnitsContext(GetGasLibUnitsContext());
  // Loading and heats in the user's units; slope and intercept as plain
  // numbers, the intercept that of ln p in the user's pressure unit.
  auto plain = [](int decimals) {
    SNumFormatSpec spec;
    spec.decimals = decimals;
    return CFmtNum(NoUnits(), spec, spec);
  };
  auto energy = [] {
    SNumFormatSpec spec;
    spec.decimals = 2;
    return CFmtNum(UT_MolarEnergy(), spec, spec);
  };
  table->SetColumnFormat(0, VolumeAdsFmt());
  table->SetColumnFormat(1, plain(1));
  table->SetColumnFormat(2, plain(3));
  table->SetColumnFormat(3, energy());
  table->SetColumnFormat(4, energy());
  for (const auto& i : isosteres) {
    if (!i) continue;
    // Every loading asked for has its row: one no isotherm pair reaches
    // says so, rather than leaving the table a row short.
    table->AddColumnNumber(0, i->GetLoading());
    if (!i->HasPoints()) {
      for (uint16_t c = 1; c < 5; ++c) table->AddColumnNumber(c, std::numeric_limits<double>::quiet_NaN());
      table->AddColumnText(5, CStr(static_cast<unsigned>(IDS_NO_ISOSTERE_AT)));
      continue;
    }
    if (anyMissing) table->AddColumnText(5, CStr(u" "));
    table->AddColumnNumber(1, i->GetSlope());
    table->AddColumnNumber(2, UT_GasLnPressure().ToDisplay(i->GetIntercept()));  // as the graph's line
    table->AddColumnNumber(3, i->IsostericHeat());
    table->AddColumnNumber(4, i->IsostericHeatError());
  }
  return table->GetItem(after);
}

CReportDataItemBase* CHOAReport::AddIsothermTable(CReportPageData& page, CReportDataItemBase* after) const {
  auto table =
      CReportStdTable::CreateTitled(true, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_ISOTHERMS_TABLE))), 2,
                                    75, 775);
  table->SetColumnTitle(0, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_ISOTHERM))));
  // The column's format adds the temperature unit to its title.
  table->SetColumnTitle(1, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_TEMPERATURE))));
  table->SetUnitsContext(GetGasLibUnitsContext());
  table->SetColumnFormat(1, BathTempFmt());
  for (const auto& iso : set_->GetIsotherms()) {
    if (!iso) continue;
    table->AddColumnText(0, iso->GetName().IsEmpty() ? iso->GetFileSpec().GetFileName() : iso->GetName());
    table->AddColumnNumber(1, iso->GetBathTemp().GetValue());
  }
  return table->GetItem(after);
}

CReportDataItemBase* CHOAReport::BuildOutput(int kind, CReportPageData& page, CReportDataItemBase* after) {
  // The first page shown lists the isotherms the heats come from.
  int first = 0;
  while (first < 3 && !IsOutputSelected(first)) ++first;
  if (kind == first && set_->GetCount() > 0) after = AddIsothermTable(page, after);
  if (kind == 0) return AddIsostereTable(isosteres_, CStr(static_cast<unsigned>(IDS_TABLE)), page, after);
  if (kind != 1 && kind != 2) return after;
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  if (!graph) return after;
  if (kind == 1) BuildIsosteresGraph(*graph, true, true);
  else BuildHeatCurveGraph(*graph, true);
  graph->SetRect(CRect4{30, 0, 775, 600}, true);
  graph->SetViewFlag(kind == 2 ? 1 : 0);
  return graph;
}

namespace NHOA {

void SetUpHeatCurveAxes(CReportGraphData& graph) {
  graph.SetUnitsContext(GetGasLibUnitsContext());
  CReportGraphAxis* x = graph.AddAxis(0, 1, CStr(static_cast<unsigned>(CHOAReport::IDS_AXIS_LOADING)));
  CReportGraphAxis* y = graph.AddAxis(2, 2, CStr(static_cast<unsigned>(CHOAReport::IDS_AXIS_HEAT)));
  if (x) {
    x->SetUnits(VolumeAdsFmt().units);
    x->SetScale(true, false, true, 0, 0);
  }
  if (y) y->SetScale(true, false, true, 0, 0);
}

CStr IsostereYTitle() {
  // The points are ln p of the pressure in the user's unit, so the title
  // names that unit: a bare pressure symbol would leave the reader unable
  // to tell which unit the logarithm was taken in.
  return FormatTextWith(CStr(static_cast<unsigned>(CHOAReport::IDS_AXIS_LN_P)), UT_GasPressure().GetLabel().ToWide());
}

void SetUpIsostereAxes(CReportGraphData& graph) {
  CReportGraphAxis* x = graph.AddAxis(0, 1, CStr(static_cast<unsigned>(CHOAReport::IDS_AXIS_INVERSE_T)));
  CReportGraphAxis* y = graph.AddAxis(2, 2, IsostereYTitle());
  if (x) x->SetScale(true, true, true, 0, 0);
  if (y) y->SetScale(true, true, true, 0, 0);
}

void SetUpHenryPlotAxes(CReportGraphData& graph) {
  graph.SetUnitsContext(GetGasLibUnitsContext());
  CReportGraphAxis* x = graph.AddAxis(0, 1, CStr(static_cast<unsigned>(CHOAReport::IDS_AXIS_LOADING)));
  CReportGraphAxis* y = graph.AddAxis(2, 2, CStr(static_cast<unsigned>(CHOAReport::IDS_AXIS_HENRY)));
  if (x) {
    x->SetUnits(VolumeAdsFmt().units);
    x->SetScale(true, false, true, 0, 0);
  }
  if (y) {
    y->SetUnits(VolumeOverPressureFmt().units);
    y->SetScale(false, true, true, 0, 0);
  }
}

}  // namespace NHOA

void CHOAReport::BuildIsosteresGraph(CReportGraphData& graph, bool setUp, bool onlyFitted) {
  if (setUp) {
    graph.SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_ISOSTERES_TITLE))));
    graph.SetViewFlag(0);
    NHOA::SetUpIsostereAxes(graph);
  } else if (CReportGraphAxis* y = graph.GetAxis(2)) {
    // A refresh after a unit change converts the points: the title names
    // the unit they are now in.
    y->SetTitle(CFormattedText(NHOA::IsostereYTitle()));
  }
  graph.ClearCurves();
  for (const auto& i : isosteres_) {
    // The page's graph shows the isosteres that were fitted; the editor's
    // shows them all.
    if (!i || (onlyFitted && !i->HasPoints())) continue;
    CReportGraphCurve* curve = graph.AddCurve(CStr(), 1, 2, 0);
    if (!curve) continue;
    curve->ApplySeriesStyle(2, 0, 0);
    curve->SetSymbol(4, false);
    // Stored pressures are in mmHg; ln p moves by the log of the unit factor
    // and the slope (the heat) stays the same.
    for (const auto& [x, y] : i->GetPoints()) curve->AddPoint(x, UT_GasLnPressure().ToDisplay(y));
    // Each isostere with a fit carries its straight line, ln p = a + b/T.
    if (i->HasPoints() && i->GetSlope() != std::numeric_limits<double>::max())
      curve->SetFitLine(i->GetSlope(), UT_GasLnPressure().ToDisplay(i->GetIntercept()));
  }
}

void CHOAReport::BuildHeatCurveGraph(CReportGraphData& graph, bool setUp) {
  if (setUp) {
    graph.SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_COL_HEAT))));
    NHOA::SetUpHeatCurveAxes(graph);
  }
  graph.ClearCurves();
  CReportGraphCurve* curve =
      graph.AddCurve(FormatTextWith(CStr(static_cast<unsigned>(IDS_HEAT_CURVE_TITLE)), std::wstring()), 1, 2, 0);
  if (!curve) return;
  curve->ApplySeriesStyle(2, 0, 0);
  curve->SetSymbol(4, false);
  for (const auto& i : isosteres_)
    if (i && i->HasPoints()) curve->AddPoint(i->GetLoading(), i->IsostericHeat());
}

void CHOAReport::ImportHOAFile(const SHOAFileData& contents, CStr* errors) {
  SetIsostereLoadings(contents.loadings);
  CStr collected;
  for (const CFileSpec& file : contents.sampleFiles) {
    CStr error;
    set_->AddFile(file, error);
    if (!error.IsEmpty()) collected += error + CStr(u"\n");
  }
  if (!collected.IsEmpty()) {
    if (errors) *errors = collected;
    else LogMessageBox(collected, nullptr, 2);
  }
  show_ = {static_cast<uint16_t>(contents.showTable), static_cast<uint16_t>(contents.showIsosteresGraph),
           static_cast<uint16_t>(contents.showHeatGraph)};
  // The masks follow the isotherms only when there is one per isotherm.
  const auto& isos = set_->GetIsotherms();
  if (contents.inclusionMasks.size() != isos.size()) return;
  for (size_t k = 0; k < isos.size(); ++k) {
    if (!isos[k]) continue;
    const std::u16string& mask = contents.inclusionMasks[k].Std();
    for (size_t j = 0; j < mask.size() && j < configs_.size(); ++j)
      if (mask[j] == u'0') configs_[j].Exclude(isos[k]->GetGuid());
  }
}

bool RegisterHOANotebookKind(const CFileSpec& prototypeFile) {
  // The prototype is made for the program's own notebook file, read only;
  // one that cannot be made there is refused.
  auto prototype = std::make_shared<CHOAReport>(prototypeFile, HRX_READER);
  const bool valid = prototype->IsValid();
  return CNotebookKinds::Get().Register(
      {CHOAReport::kReportListId, CHOAReport::kTypeId, CStr(static_cast<unsigned>(CHOAReport::IDS_NAME)),
       std::move(prototype)},
      valid, prototypeFile);
}

bool RegisterHOAVTTENotebookKind(const CFileSpec& prototypeFile) {
  auto prototype = std::make_shared<CHOAVTTEReport>(prototypeFile, HRX_READER);
  const bool valid = prototype->IsValid();
  return CNotebookKinds::Get().Register(
      {CHOAVTTEReport::kReportListId, CHOAVTTEReport::kTypeId,
       CStr(static_cast<unsigned>(CHOAVTTEReport::IDS_NAME)), std::move(prototype)},
      valid, prototypeFile);
}
