#include "gasads/ui/IASTCompositionReport.h"

#include <algorithm>

#include "core/FormatText.h"
#include "core/AdsorptionQuantities.h"
#include "gasads/GAD.h"
#include "models/IsothermModel.h"
#include "reports/crosssample/Notebook.h"
#include "reports/framework/ReportGraphAxis.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

using NGasNotebook::CIso;
using NGasNotebook::CIsothermSet;
using namespace NIsothermModel;

namespace {

// The default of the total-pressure format, in mmHg; also the highest
// starting pressure of the calculation.
constexpr double kDefaultTotalPressure = 760.0;
constexpr double kDefaultTemperature = 77.3;

struct SOutput {
  unsigned name;
};
constexpr SOutput kOutputs[CIASTCompositionReport::kOutputCount] = {
    {CIASTCompositionReport::IDS_OUTPUT_TABLES},      {CIASTCompositionReport::IDS_OUTPUT_ISOTHERMS},
    {CIASTCompositionReport::IDS_OUTPUT_AMOUNTS},     {CIASTCompositionReport::IDS_OUTPUT_COMPOSITION},
    {CIASTCompositionReport::IDS_OUTPUT_SELECTIVITY}, {CIASTCompositionReport::IDS_OUTPUT_SPREADING},
};

CStr Join(unsigned a, unsigned b) { return FormatTextWith(CStr(u"%s %s"), CStr(a).ToWide(), CStr(b).ToWide()); }
CStr Join(const CStr& a, unsigned b) { return FormatTextWith(CStr(u"%s %s"), a.ToWide(), CStr(b).ToWide()); }

bool IsVirial(const CModel* m) { return dynamic_cast<const CVirialExpansion*>(m) != nullptr; }

std::shared_ptr<CModel> MakeLoadingModel(uint16_t model, const PointList& points) {
  switch (model) {
    case CIASTCompositionReport::kSips: return std::make_shared<CSips>(points);
    case CIASTCompositionReport::kLangmuir: return std::make_shared<CLangmuir>(points);
    case CIASTCompositionReport::kDualSiteLangmuir: return std::make_shared<CDualSiteLangmuir>(points);
    case CIASTCompositionReport::kToth: return std::make_shared<CToth>(points);
    case CIASTCompositionReport::kRedlichPeterson: return std::make_shared<CRedlichPeterson>(points);
    default: return nullptr;
  }
}

void SetUpAxes(CReportGraphData& graph, unsigned title, const CStr& xTitle, const CStr& yTitle, bool units,
               const CUnits* xUnits, const CUnits* yUnits) {
  graph.SetTitle(CFormattedText(CStr(title)));
  if (units) graph.SetUnitsContext(GetGasLibUnitsContext());
  CReportGraphAxis* x = graph.AddAxis(0, 1, xTitle);
  CReportGraphAxis* y = graph.AddAxis(2, 2, yTitle);
  if (xUnits) x->SetUnits(*xUnits);
  if (yUnits) y->SetUnits(*yUnits);
}

}  // namespace

CIASTCompositionReport::CIASTCompositionReport(CCoordSubset* owner) : CNotebookReport(owner) {
  SetDefaults();
  Register();
}

CIASTCompositionReport::CIASTCompositionReport(const CFileSpec& path, EHrxState mode) : CNotebookReport(path, mode) {
  SetDefaults();
  Register();
}

CIASTCompositionReport::~CIASTCompositionReport() = default;

void CIASTCompositionReport::SetDefaults() {
  calculation_ = std::make_shared<CIASTCalculation>();
  totalPressure_.SetValue(kDefaultTotalPressure);
  temperature_.SetValue(kDefaultTemperature);
  for (auto& s : sets_) s = std::make_unique<CIsothermSet>();
  orders_ = {{{1, 0}, {1, 0}}};
  outputs_.fill(1);
}

void CIASTCompositionReport::Reset() {
  outputs_.fill(1);
  models_ = {kLangmuir, kLangmuir};
  orders_ = {{{1, 0}, {1, 0}}};
  for (auto& s : sets_)
    if (s) s->Reset();
  totalPressure_.SetValue(kDefaultTotalPressure);
  temperature_.SetValue(kDefaultTemperature);
}

void CIASTCompositionReport::Serialize(SStreamRef& ref, uint8_t version) {
  const bool hasAllFlags = !ref.IsReading() || version >= 2;
  ref.Value(outputs_[0]);
  if (hasAllFlags) ref.Value(outputs_[1]);
  else outputs_[1] = 0;
  ref.Value(outputs_[2]);
  ref.Value(outputs_[3]);
  if (hasAllFlags) ref.Value(outputs_[4]);
  else outputs_[4] = 0;
  ref.Value(outputs_[5]);
  ref.Value(models_[0]);
  ref.Value(models_[1]);
  for (auto& s : sets_) {
    if (!s) s = std::make_unique<CIsothermSet>();
    if (!ref.IsGood()) return;
    ::Serialize(ref, static_cast<CDataContainer&>(*s));
  }
  for (auto& o : orders_) {
    ref.Value(o[0]);
    ref.Value(o[1]);
  }
}

CStr CIASTCompositionReport::GetModelName(uint16_t model) {
  static constexpr unsigned ids[] = {NGasNotebook::IDS_MODEL_VIRIAL, NGasNotebook::IDS_MODEL_SIPS,
                                     NGasNotebook::IDS_MODEL_LANGMUIR, NGasNotebook::IDS_MODEL_DUAL_SITE,
                                     NGasNotebook::IDS_MODEL_TOTH, NGasNotebook::IDS_MODEL_REDLICH_PETERSON};
  return model < 6 ? CStr(ids[model]) : CStr();
}

CStr CIASTCompositionReport::GetOutputName(int index) const {
  if (index < 0 || index >= static_cast<int>(kOutputCount)) return GetDisplayName();
  return CStr(kOutputs[index].name);
}

bool CIASTCompositionReport::IsOutputSelected(int index) const {
  return index >= 0 && index < static_cast<int>(kOutputCount) && outputs_[index] != 0;
}

void CIASTCompositionReport::SelectOutput(int index, bool on) {
  if (index >= 0 && index < static_cast<int>(kOutputCount)) outputs_[index] = on ? 1 : 0;
}

void CIASTCompositionReport::AddComponentMessage(unsigned id, int c) {
  AddMessage(FormatTextWith(CStr(id), c));
}

void CIASTCompositionReport::FitComponent(int c) {
  CIsothermSet& set = *sets_[c];
  const int number = c + 1;
  if (set.GetCount() == 0) {
    AddComponentMessage(IDS_EMPTY_SET, number);
    return;
  }
  const auto& first = set.GetIsotherms().front();
  if (!first) return;
  if (first->GetPoints().size() < 2) AddComponentMessage(IDS_FEW_POINTS, number);
  const auto inRange = first->GetPointsInRange();
  if (inRange.size() < 2) AddComponentMessage(IDS_FEW_POINTS_IN_RANGE, number);
  const uint16_t model = models_[c];
  if (model >= kSips && model <= kRedlichPeterson) {
    PointList points;
    for (const auto& [p, n] : inRange) points.push_back({p, n});
    auto fitted = MakeLoadingModel(model, points);
    const auto* loading = dynamic_cast<const CLoadingModel*>(fitted.get());
    if (loading && loading->FitDidNotConverge()) AddComponentMessage(IDS_FIT_NOT_CONVERGED, number);
    first->SetData(std::move(fitted));
    return;
  }
  if (model != kVirial) return;
  std::vector<CVirialExpansion::SIsotherm> input;
  for (const auto& iso : set.GetIsotherms()) {
    if (!iso) continue;
    const auto pts = iso->GetPointsInRange();
    if (pts.size() < 2) continue;
    CVirialExpansion::SIsotherm one;
    for (const auto& [p, n] : pts) {
      one.pressures.push_back(p);
      one.loadings.push_back(n);
    }
    one.temperature = iso->GetBathTemp().GetValue();
    input.push_back(std::move(one));
  }
  CVirialExpansion fit(input, static_cast<int16_t>(orders_[c][0]), static_cast<int16_t>(orders_[c][1]));
  if (!fit.IsValid()) {
    if (fit.GetState() == 2) AddComponentMessage(IDS_VIRIAL_FEW_ISOTHERMS, number);
    else if (fit.GetState() == 4) AddComponentMessage(IDS_VIRIAL_FEW_POINTS, number);
  }
  // One fit over all temperatures; each isotherm gets it at its own.
  for (const auto& iso : set.GetIsotherms()) {
    if (!iso) continue;
    auto coefficients = fit.GetCoefficients();
    coefficients.temperature = iso->GetBathTemp().GetValue();
    iso->SetData(std::make_shared<CVirialExpansion>(coefficients));
  }
}

bool CIASTCompositionReport::Calculate() {
  calculation_ = std::make_shared<CIASTCalculation>();
  ClearMessages();
  if (!sets_[0] || !sets_[1]) return false;
  for (auto& s : sets_) s->ClearModels();
  for (int c = 0; c < 2; ++c) FitComponent(c);

  for (int c = 0; c < 2; ++c) {
    const CIsothermSet& set = *sets_[c];
    if (set.GetCount() == 0) return sets_[0]->GetCount() != 0 || sets_[1]->GetCount() != 0;
    const auto& first = set.GetIsotherms().front();
    const auto model = first ? first->GetData() : nullptr;
    if (!model || !model->IsValid()) {
      AddComponentMessage(IDS_NO_MODEL, c + 1);
      return true;
    }
  }

  double pStart = kDefaultTotalPressure;
  for (const auto& s : sets_)
    for (const auto& iso : s->GetIsotherms())
      if (iso && iso->GetPressures().size() > 0) pStart = std::min(pStart, iso->GetPressures()[0]);

  std::shared_ptr<CModel> m[2];
  const CIso* firsts[2];
  for (int c = 0; c < 2; ++c) {
    firsts[c] = sets_[c]->GetIsotherms().front().get();
    m[c] = firsts[c]->GetData();
  }
  const bool v1 = IsVirial(m[0].get()), v2 = IsVirial(m[1].get());
  // Only the virial model carries a temperature; a mixture with one virial
  // component is taken at the other component's measured temperature.
  double T = 0.0;
  if (v1 && v2) T = temperature_.GetValue();
  else if (v1) T = firsts[1]->GetBathTemp().GetValue();
  else if (v2) T = firsts[0]->GetBathTemp().GetValue();
  for (auto& model : m) {
    if (const auto* virial = dynamic_cast<const CVirialExpansion*>(model.get())) {
      auto coefficients = virial->GetCoefficients();
      coefficients.temperature = T;
      model = std::make_shared<CVirialExpansion>(coefficients);
    }
  }
  calculation_ = std::make_shared<CIASTCalculation>(m[0], m[1], pStart, totalPressure_.GetValue(),
                                                    static_cast<int>(kPointCount));
  const int state = calculation_->GetState();
  // Coinciding isotherms are the commonest way to get no accepted step; the
  // calculation names that case apart, the user gets the same message.
  if (!calculation_->IsValid() &&
      (state == CIASTCalculation::RangeNotPositive || state == CIASTCalculation::NoStepAccepted ||
       state == CIASTCalculation::EqualPurePressures))
    AddMessage(CStr(IDS_NO_MIXTURE));
  return true;
}

CReportDataItemBase* CIASTCompositionReport::BuildOutput(int index, CReportPageData& page,
                                                         CReportDataItemBase* anchor) {
  if (index == 0) {
    CReportDataItemBase* last = anchor;
    auto place = [&](CReportOptionsTable& t) { last = t.GetItem(last); };
    if (calculation_->IsValid() && !calculation_->psi.empty()) {
      CReportOptionsTable t(&page, CFormattedText(CStr(IDS_SPREADING_RANGE)), 75, 775);
      AddReportValueRowById(t, IDS_FIRST_SPREADING, DVolumeAds(calculation_->psi.front()), nullptr);
      AddReportValueRowById(t, IDS_LAST_SPREADING, DVolumeAds(calculation_->psi.back()), nullptr);
      place(t);
      last = AddMixtureTable(page, last);
    }
    for (int c = 0; c < 2; ++c) {
      if (!sets_[c]) continue;
      for (const auto& iso : sets_[c]->GetIsotherms()) {
        if (!iso) continue;
        CReportOptionsTable t(&page, CFormattedText(CStr(c == 0 ? IDS_COMPONENT_1 : IDS_COMPONENT_2)), 75, 775);
        iso->AddInfoRows(t);
        place(t);
      }
    }
    return last;
  }
  if (index < 1 || index >= static_cast<int>(kOutputCount)) return anchor;
  CReportGraphData* graph = page.AddGraph(anchor, 75, 775);
  if (!graph) return anchor;
  BuildGraph(index, *graph, true);
  graph->SetRect(CRect4{30, 0, 775, 600}, true);
  graph->SetViewFlag(1);
  return graph;
}

CReportDataItemBase* CIASTCompositionReport::AddMixtureTable(CReportPageData& page, CReportDataItemBase* after) const {
  // The numbers the graphs draw, one row a gas composition, so that a
  // printout or PDF carries them and not only their curves.
  const auto& k = *calculation_;
  const auto selectivity = k.Selectivity();
  const size_t n = std::min({k.y1.size(), k.x1.size(), k.x2.size(), k.total.size(), k.psi.size(), selectivity.size()});
  if (n == 0) return after;
  static constexpr unsigned titles[] = {IDS_COL_GAS_FRACTION, IDS_COL_ADSORBED_FRACTION, IDS_COL_AMOUNT_1,
                                        IDS_COL_AMOUNT_2,     IDS_COL_TOTAL,             IDS_COL_SELECTIVITY,
                                        IDS_COL_SPREADING};
  auto table = CReportStdTable::CreateTitled(true, &page, CFormattedText(CStr(IDS_MIXTURE_TABLE)), 7, 75, 775);
  table->SetUnitsContext(GetGasLibUnitsContext());
  auto plain = [](int decimals) {
    SNumFormatSpec spec;
    spec.decimals = decimals;
    return CFmtNum(NoUnits(), spec, spec);
  };
  for (uint16_t c = 0; c < 7; ++c) {
    table->SetColumnTitle(c, CFormattedText(CStr(titles[c])));
    table->RightAlignColumn(c);
  }
  table->SetColumnFormat(0, plain(4));
  table->SetColumnFormat(1, plain(4));
  for (uint16_t c : {2, 3, 4, 6}) table->SetColumnFormat(c, VolumeAdsFmt());
  table->SetColumnFormat(5, plain(3));
  for (size_t i = 0; i < n; ++i) {
    table->AddColumnNumber(0, k.y1[i]);
    table->AddColumnNumber(1, k.x1[i]);
    table->AddColumnNumber(2, k.x1[i] * k.total[i]);
    table->AddColumnNumber(3, k.x2[i] * k.total[i]);
    table->AddColumnNumber(4, k.total[i]);
    table->AddColumnNumber(5, selectivity[i]);
    table->AddColumnNumber(6, k.psi[i]);
  }
  return table->GetItem(after);
}

void CIASTCompositionReport::BuildGraph(int output, CReportGraphData& graph, bool setUp) {
  switch (output) {
    case 1: BuildIsothermGraph(graph, setUp); break;
    case 2: BuildAmountsGraph(graph, setUp); break;
    case 3: BuildCompositionGraph(graph, setUp); break;
    case 4: BuildSelectivityGraph(graph, setUp); break;
    case 5: BuildSpreadingPressureGraph(graph, setUp); break;
    default: break;
  }
}

void CIASTCompositionReport::BuildIsothermGraph(CReportGraphData& graph, bool setUp) {
  // Component 1's isotherms first, then component 2's; the symbol fill
  // tells the two components apart.
  NGasNotebook::FillIsothermSetGraph(graph, sets_[0] ? sets_[0]->GetIsotherms() : CIsothermSet::Isotherms(), setUp);
  const size_t firstCurves = graph.GetCurves().size();
  int series = 0;
  if (sets_[0])
    for (const auto& iso : sets_[0]->GetIsotherms())
      if (iso) ++series;
  if (sets_[1])
    for (const auto& iso : sets_[1]->GetIsotherms())
      if (iso) NGasNotebook::AddIsothermSetCurves(*iso, graph, series++);
  graph.SetViewFlag(1);
  const auto& curves = graph.GetCurves();
  for (size_t i = 0; i < curves.size(); ++i)
    if (curves[i]) curves[i]->SetFillColor(i < firstCurves ? 0 : 1);
}

void CIASTCompositionReport::BuildAmountsGraph(CReportGraphData& graph, bool setUp) {
  if (setUp) {
    SetUpAxes(graph, IDS_AMOUNTS_TITLE, Join(IDS_AXIS_GAS_FRACTION, IDS_COMPONENT_1),
              CStr(NGasNotebook::IDS_ISO_AXIS_QUANTITY), true, nullptr, &VolumeAdsFmt().units);
    graph.GetAxis(1)->SetScale(true, false, false, 0, 1);
    graph.GetAxis(2)->SetScale(true, false, true, 0, 0);
  }
  graph.ClearCurves();
  const auto& k = *calculation_;
  if (!k.IsValid()) return;
  for (int c = 0; c < 2; ++c) {
    const auto& first = sets_[c]->GetIsotherms();
    CReportGraphCurve* curve = graph.AddCurve(first.empty() ? CStr() : first.front()->GetName(), 1, 2, 0);
    if (!curve) continue;
    curve->ApplySeriesStyle(1, static_cast<uint16_t>(c), 0);
    const auto& x = c == 0 ? k.x1 : k.x2;
    for (size_t i = 0; i < k.y1.size() && i < x.size() && i < k.total.size(); ++i)
      curve->AddPoint(k.y1[i], x[i] * k.total[i]);
  }
}

void CIASTCompositionReport::BuildCompositionGraph(CReportGraphData& graph, bool setUp) {
  if (setUp) {
    SetUpAxes(graph, IDS_COMPOSITION_TITLE, CStr(IDS_AXIS_ADSORBED_FRACTION), CStr(IDS_AXIS_GAS_FRACTION), false,
              nullptr, nullptr);
    graph.GetAxis(1)->SetScale(true, false, false, 0, 1);
    graph.GetAxis(2)->SetScale(true, false, false, 0, 1);
  }
  graph.ClearCurves();
  const auto& k = *calculation_;
  if (!k.IsValid() || sets_[0]->GetCount() == 0 || sets_[1]->GetCount() == 0) return;
  for (int c = 0; c < 2; ++c) {
    CReportGraphCurve* curve = graph.AddCurve(sets_[c]->GetIsotherms().front()->GetName(), 1, 2, 0);
    if (!curve) continue;
    curve->ApplySeriesStyle(1, static_cast<uint16_t>(c), 0);
    const auto& x = c == 0 ? k.x1 : k.x2;
    const auto& y = c == 0 ? k.y1 : k.y2;
    for (size_t i = 0; i < x.size() && i < y.size(); ++i) curve->AddPoint(x[i], y[i]);
  }
}

void CIASTCompositionReport::BuildSelectivityGraph(CReportGraphData& graph, bool setUp) {
  if (setUp) {
    SetUpAxes(graph, IDS_SELECTIVITY_TITLE, Join(IDS_AXIS_GAS_FRACTION, IDS_COMPONENT_1),
              CStr(IDS_AXIS_SELECTIVITY), true, nullptr, nullptr);
    graph.GetAxis(1)->SetScale(true, false, false, 0, 1);
    graph.GetAxis(2)->SetScale(true, false, true, 0, 0);
  }
  graph.ClearCurves();
  const auto& k = *calculation_;
  if (!k.IsValid()) return;
  const auto s = k.Selectivity();
  if (s.size() != k.y1.size()) return;
  const auto& first = sets_[0]->GetIsotherms();
  CReportGraphCurve* curve = graph.AddCurve(first.empty() ? CStr() : first.front()->GetName(), 1, 2, 0);
  if (!curve) return;
  curve->ApplySeriesStyle(1, 0, 0);
  CNumVector<double> xs(k.y1.size()), ys(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    xs[i] = k.y1[i];
    ys[i] = s[i];
  }
  curve->SetPoints(xs, ys);
}

void CIASTCompositionReport::BuildSpreadingPressureGraph(CReportGraphData& graph, bool setUp) {
  if (setUp) {
    SetUpAxes(graph, IDS_SPREADING_TITLE, CStr(NGasNotebook::IDS_ISO_AXIS_PRESSURE), CStr(IDS_AXIS_SPREADING), true,
              &PressureAbsFullFmt().units, &VolumeAdsFmt().units);
    graph.GetAxis(1)->SetScale(true, false, true, 0, 0);
    graph.GetAxis(2)->SetScale(true, true, true, 0, 0);
  }
  graph.ClearCurves();
  const auto& k = *calculation_;
  int counter = 0;
  for (int c = 0; c < 2; ++c) {
    if (!sets_[c]) continue;
    CReportGraphCurve* remembered = nullptr;
    for (const auto& iso : sets_[c]->GetIsotherms()) {
      if (!iso) continue;
      NIsothermModel::PointList pts;
      for (const auto& [p, n] : iso->GetPoints()) pts.push_back({p, n});
      CReportGraphCurve* curve = graph.AddCurve(iso->GetName(), 1, 2, 0);
      if (!curve) continue;
      curve->ApplySeriesStyle(2, static_cast<uint16_t>(c), 0);
      curve->SetSymbol(GetSeriesSymbol(static_cast<uint16_t>(counter++)), false);
      for (const auto& [p, psi] : CIASTCalculation::ExperimentalSpreadingPressure(pts)) curve->AddPoint(p, psi);
      const auto model = iso->GetData();
      if (!model) continue;
      CReportGraphCurve* fit = graph.AddCurve(Join(NGasNotebook::GetIsothermModelName(model.get()), NGasNotebook::IDS_ISO_MODEL_ROW), 1, 2, 0);
      if (!fit) continue;
      fit->ApplySeriesStyle(1, static_cast<uint16_t>(c), 0);
      const auto& P = iso->GetPressures();
      const auto& N = iso->GetQuantities();
      if (P.size() > 0 && N.size() > 0) {
        for (int i = 0; i < 100; ++i) {
          if (IsVirial(model.get())) {
            const double v = N[0] + i * (N[N.size() - 1] - N[0]) / 100;
            fit->AddPoint(model->PressureAt(v), v);
          } else {
            const double x = P[0] + i * (P[P.size() - 1] - P[0]) / 100;
            fit->AddPoint(x, model->ReducedSpreadingPressure(x));
          }
        }
      }
      if (k.IsValid() && models_[c] != kVirial && !remembered) remembered = fit;
    }
    if (!k.IsValid()) continue;
    if (!remembered && sets_[c]->GetCount() > 0 && sets_[c]->GetIsotherms().front()->GetData()) {
      const auto model = sets_[c]->GetIsotherms().front()->GetData();
      remembered = graph.AddCurve(Join(NGasNotebook::GetIsothermModelName(model.get()), NGasNotebook::IDS_ISO_MODEL_ROW), 1, 2, 0);
      if (remembered) remembered->ApplySeriesStyle(1, static_cast<uint16_t>(c), 0);
    }
    if (!remembered) continue;
    // The part of the component's curve that the mixture calculation used.
    const auto& p = c == 0 ? k.p1 : k.p2;
    const size_t n = std::min(p.size(), k.psi.size());
    CNumVector<double> xs(n), ys(n);
    for (size_t i = 0; i < n; ++i) {
      xs[i] = p[i];
      ys[i] = k.psi[i];
    }
    remembered->SetPoints(xs, ys);
  }
}

bool RegisterIASTNotebookKind(const CFileSpec& prototypeFile) {
  // The prototype is made for the program's own notebook file, read only;
  // one that cannot be made there is refused.
  auto prototype = std::make_shared<CIASTCompositionReport>(prototypeFile, HRX_READER);
  const bool valid = prototype->IsValid();
  return CNotebookKinds::Get().Register({CIASTCompositionReport::kReportListId, CIASTCompositionReport::kTypeId,
                                         CStr(CIASTCompositionReport::IDS_NAME), std::move(prototype)},
                                        valid, prototypeFile);
}
