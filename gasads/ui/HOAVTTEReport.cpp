#include "gasads/ui/HOAVTTEReport.h"

#include <cmath>
#include <sstream>
#include <string>

#include "core/FmtNum.h"
#include "core/FormatText.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/GAD.h"
#include "gasads/ui/HOAReport.h"
#include "models/IsothermModel.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

using NGasNotebook::CIsothermSet;
using NIsothermModel::CVirialExpansion;

namespace {

bool IsBlank(const CStr& s) {
  for (char16_t c : s.Std())
    if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') return false;
  return true;
}

}  // namespace

CHOAVTTEReport::CHOAVTTEReport(CCoordSubset* owner) : CNotebookReport(owner), set_(std::make_unique<CIsothermSet>()) {
  Reset();
  Register();
}

CHOAVTTEReport::CHOAVTTEReport(const CFileSpec& path, EHrxState mode)
    : CNotebookReport(path, mode), set_(std::make_unique<CIsothermSet>()) {
  Reset();
  Register();
}

CHOAVTTEReport::CHOAVTTEReport(CCoordSubset* owner, std::unique_ptr<CIsothermSet> set)
    : CNotebookReport(owner), set_(std::move(set)) {
  Reset();
  Register();
}

CHOAVTTEReport::CHOAVTTEReport(const CFileSpec& path, EHrxState mode, std::unique_ptr<CIsothermSet> set)
    : CNotebookReport(path, mode), set_(std::move(set)) {
  Reset();
  Register();
}

CHOAVTTEReport::~CHOAVTTEReport() = default;

void CHOAVTTEReport::Reset() {
  show_.fill(1);
  set_->Reset();
  m_ = 1;
  k_ = 0;
  rangeStart_ = rangeEnd_ = 0;
  heat_.clear();
  grid_.clear();
}

void CHOAVTTEReport::Serialize(SStreamRef& ref, uint8_t) {
  ref.Value(show_[0]);
  ref.Value(show_[3]);
  ref.Value(show_[4]);
  ref.Value(rangeStart_);
  ref.Value(rangeEnd_);
  ref.Value(m_);
  ref.Value(k_);
  if (!ref.IsGood()) return;
  ::Serialize(ref, static_cast<CDataContainer&>(*set_));
}

CStr CHOAVTTEReport::GetOutputName(int kind) const {
  static constexpr unsigned ids[] = {IDS_OUT_TABLE, IDS_OUT_LINEAR, IDS_OUT_LOG, IDS_OUT_HEAT, IDS_OUT_HENRY};
  return kind >= 0 && kind < kOutputCount ? CStr(ids[kind]) : GetDisplayName();
}

void CHOAVTTEReport::PrepareLoadingGrid() {
  heat_.clear();
  set_->ClearModels();
  grid_.clear();
  if (std::fabs(rangeEnd_ - rangeStart_) < 1e-10) return;
  for (int i = 0; i <= 100; ++i) grid_.push_back(rangeStart_ + i * (rangeEnd_ - rangeStart_) / 100.0);
}

bool CHOAVTTEReport::FitVirialHeat(const CIsothermSet::Isotherms& isotherms, const std::vector<double>& grid,
                                   uint16_t m, uint16_t k, std::vector<std::pair<double, double>>& heat,
                                   CStr& error) {
  if (grid.size() < 2) {
    error = CStr(static_cast<unsigned>(IDS_EMPTY_RANGE));
    return false;
  }
  const double lo = std::min(grid.front(), grid.back()), hi = std::max(grid.front(), grid.back());
  std::vector<CVirialExpansion::SIsotherm> data;
  for (const auto& iso : isotherms) {
    if (!iso) continue;
    CVirialExpansion::SIsotherm d;
    d.temperature = iso->GetBathTemp().GetValue();
    for (const auto& [p, n] : iso->GetPoints())
      if (n >= lo && n <= hi) {
        d.pressures.push_back(p);
        d.loadings.push_back(n);
      }
    if (d.pressures.size() >= 2) data.push_back(std::move(d));
  }
  auto fit = std::make_shared<CVirialExpansion>(data, static_cast<int16_t>(m), static_cast<int16_t>(k));
  const CVirialExpansion::SCoefficients c = fit->GetCoefficients();
  if (c.a.empty() || c.b.empty() || !fit->IsValid()) {
    switch (fit->GetState()) {
      case 1: error = CStr(static_cast<unsigned>(IDS_FIT_FAILED)); break;
      case 2: error = CStr(static_cast<unsigned>(IDS_TOO_FEW_ISOTHERMS)); break;
      case 4: error = CStr(static_cast<unsigned>(IDS_TOO_FEW_POINTS)); break;
      default: break;
    }
    return false;
  }
  for (const auto& iso : isotherms) {
    if (!iso) continue;
    CVirialExpansion::SCoefficients own = c;
    own.temperature = iso->GetBathTemp().GetValue();
    iso->SetData(std::make_shared<CVirialExpansion>(own));
  }
  heat.clear();
  for (double n : grid) heat.emplace_back(n, fit->IsostericHeat(n));
  return true;
}

bool CHOAVTTEReport::Calculate() {
  PrepareLoadingGrid();
  ClearMessages();
  CStr error;
  const bool ok = FitVirialHeat(set_->GetIsotherms(), grid_, m_, k_, heat_, error);
  if (!IsBlank(error)) AddMessage(error);
  return ok;
}

CReportDataItemBase* CHOAVTTEReport::BuildOutput(int kind, CReportPageData& page, CReportDataItemBase* after) {
  if (kind == 0) {
    auto table = CReportStdTable::CreateTitled(true, &page, CFormattedText(CStr(static_cast<unsigned>(IDS_OUT_TABLE))),
                                               3, 75, 775);
    table->SetColumnTitle(0, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_NAME))));
    table->SetColumnTitle(1, CFormattedText(CStr(static_cast<unsigned>(IDS_COL_TEMPERATURE))));
    table->SetColumnTitle(2, CFormattedText(CStr(static_cast<unsigned>(IDS_HENRY))));
    table->SetUnitsContext(GetGasLibUnitsContext());
    // Temperature and Henry constant as stored, plain numbers of 1 decimal.
    SNumFormatSpec spec;
    spec.decimals = 1;
    table->SetColumnFormat(1, CFmtNum(NoUnits(), spec, spec));
    table->SetColumnFormat(2, CFmtNum(NoUnits(), spec, spec));
    for (const auto& iso : set_->GetIsotherms()) {
      if (!iso) continue;
      table->AddColumnText(0, iso->GetName());
      const double t = iso->GetBathTemp().GetValue();
      table->AddColumnNumber(1, t);
      auto model = std::dynamic_pointer_cast<CVirialExpansion>(iso->GetData());
      table->AddColumnNumber(2, model && model->IsValid() && t != 0 ? model->HenryConstant(t) : 0.0);
    }
    CReportDataItemBase* last = table->GetItem(after);
    // The fitted coefficients, from the first isotherm's model.
    const auto& isos = set_->GetIsotherms();
    if (!isos.empty() && isos.front() && isos.front()->GetData()) {
      CReportOptionsTable params(&page, CFormattedText(CStr(static_cast<unsigned>(IDS_MODEL_TITLE))), 75, 775);
      NGasNotebook::AddModelRows(params, isos.front()->GetData().get());
      last = params.GetItem(last);
    }
    return last;
  }
  if (kind < 1 || kind >= kOutputCount) return after;
  CReportGraphData* graph = page.AddGraph(after, 75, 775);
  if (!graph) return after;
  if (kind == 3) BuildHeatCurveGraph(*graph, true);
  else if (kind == 4) BuildHenryPlotGraph(*graph, true);
  else {
    NGasNotebook::FillIsothermSetGraph(*graph, set_->GetIsotherms(), true);
    if (kind == 1) NGasNotebook::SetPressureAxisLinear(*graph);
    else NGasNotebook::SetPressureAxisLogarithmic(*graph);
  }
  graph->SetRect(CRect4{30, 0, 775, 600}, true);
  graph->SetViewFlag(1);
  return graph;
}

void CHOAVTTEReport::BuildHeatCurveGraph(CReportGraphData& graph, bool setUp) {
  if (setUp) {
    graph.SetTitle(CFormattedText(CStr(static_cast<unsigned>(CHOAReport::IDS_COL_HEAT))));
    NHOA::SetUpHeatCurveAxes(graph);
  }
  graph.ClearCurves();
  CReportGraphCurve* curve =
      graph.AddCurve(FormatTextWith(CStr(static_cast<unsigned>(CHOAReport::IDS_HEAT_CURVE_TITLE)), std::wstring()), 1, 2, 0);
  if (!curve) return;
  curve->ApplySeriesStyle(1, 0, 0);
  curve->SetSymbol(4, false);
  for (const auto& [n, q] : heat_) curve->AddPoint(n, q);
}

void CHOAVTTEReport::BuildHenryPlotGraph(CReportGraphData& graph, bool setUp) {
  if (setUp) {
    graph.SetTitle(CFormattedText(CStr(static_cast<unsigned>(IDS_HENRY))));
    NHOA::SetUpHenryPlotAxes(graph);
  }
  graph.ClearCurves();
  if (grid_.empty()) return;
  const double lo = grid_.front(), hi = grid_.back();
  uint16_t series = 0;
  for (const auto& iso : set_->GetIsotherms()) {
    if (!iso) continue;
    auto model = std::dynamic_pointer_cast<CVirialExpansion>(iso->GetData());
    // The legend names the isotherm's Henry constant in the unit of the
    // plot's y axis once a model is attached.
    CStr title = iso->GetName();
    if (iso->GetData()) {
      const double t = iso->GetBathTemp().GetValue();
      const double kh = model && model->IsValid() && t != 0 ? model->HenryConstant(t) : 0.0;
      std::ostringstream value;
      value << VolumeOverPressureFmt().units.ToDisplay(kh);
      title = title + CStr(u", ") + CStr(static_cast<unsigned>(IDS_KH)) + CStr(u" = ") + CStr::FromUtf8(value.str());
    }
    CReportGraphCurve* data = graph.AddCurve(title, 1, 2, 0);
    if (!data) continue;
    data->ApplySeriesStyle(2, series, 0);
    double highest = 0;
    for (const auto& [p, n] : iso->GetPoints()) {
      highest = std::max(highest, p);
      if (n > lo && n < hi && p != 0) data->AddPoint(n, n / p);
    }
    if (model && model->IsValid()) {
      CReportGraphCurve* line = graph.AddCurve(CStr(static_cast<unsigned>(IDS_MODEL_TITLE)), 1, 2, 0);
      if (line) {
        line->ApplySeriesStyle(1, series, 0);
        for (double n : grid_) {
          if (!(n > 0)) continue;
          const double p = model->PressureAt(n);
          if (p > 1.3 * highest || !(p > 0)) continue;
          line->AddPoint(n, n / p);
        }
      }
    }
    ++series;
  }
}

CStr CHOAVTTEReport::JoinMessages() const {
  CStr out;
  for (const CStr& m : GetMessages()) {
    if (!out.IsEmpty()) out += CStr(u"\n");
    out += m;
  }
  return out;
}
