#include "porosimetry/reports/PoreStructureReport.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "models/NumInterpTable.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/reports/HgReportCopy.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

constexpr double kKatzThompson = 0.011235955056179775;  // 1/89

CStr PsText(unsigned id) { return CStr(id); }

// A value row "{value} (entered)" or "(computed)".
CFormattedText EnteredValueText(const TFormattedNumeric<double>& value, bool entered) {
  CFormattedText t(FormatText(CStr(u"{%%0%%} (%s)"), {PsText(entered ? CPoreStructureReport::IDS_ENTERED
                                                                       : CPoreStructureReport::IDS_COMPUTED)}));
  t.AddValue(value);
  return t;
}

}  // namespace

void SPermeabilityResult::Compute(const SPermeabilityInput& in) {
  const std::vector<double>& V = *in.V;
  const std::vector<double>& D = *in.D;
  const size_t n = std::min(V.size(), D.size());
  const double Lc = in.criticalSize;
  if (Lc <= 0 || n == 0) {
    status = kInvalidInput;
    return;
  }
  CNumInterpTable t1(CNumInterpTable::kAkima);
  t1.SetPointsReversed(static_cast<uint32_t>(n), D.data(), V.data());
  const double Vc = t1.Evaluate(Lc);
  size_t i = 0;
  while (i < n && !(V[i] <= Vc)) ++i;
  if (i == n) {
    status = kNoResult;
    return;
  }
  std::vector<double> W(n - i);
  for (size_t j = 0; j < n - i; ++j) W[j] = (V[i + j] - Vc) * D[i + j] * D[i + j] * D[i + j];
  CNumInterpTable t2(CNumInterpTable::kAkima);
  t2.SetPointsReversed(static_cast<uint32_t>(n - i), D.data() + i, W.data());
  if (t2.GetCount() == 0) {
    status = kNoResult;
    return;
  }
  const double firstX = t2.GetX()[0];
  const double lastX = t2.GetX()[t2.GetCount() - 1];
  bool kept = false;
  double best = 0, Lmax = 0;
  double x = t2.FindTurningPoint(firstX);
  // Each turning point lies beyond the one before, so the walk ends.
  while (x < lastX) {
    const double w = t2.Evaluate(x);
    if (!kept || w > best) {
      best = w;
      Lmax = x;
      kept = true;
    }
    const double next = t2.FindTurningPoint(x);
    if (!(next > x)) break;
    x = next;
  }
  if (!kept) {
    status = kNoResult;
    return;
  }
  lmax = Lmax;
  const double S = in.totalIntrusion != 0 ? t1.Evaluate(Lmax) / in.totalIntrusion : 0.0;
  formationFactor = Lmax * Lmax * kKatzThompson * (Lmax / Lc) * (in.totalIntrusion * in.bulkDensity) * S /
                    (Lc * Lc * in.permConstant);
  const double F = in.useEnteredFactor ? in.enteredFactor : formationFactor;
  permeability = Lc * in.permConstant * Lc * F * 1e-5;
  status = kComputed;
}

void STortuosityResult::Compute(const STortuosityInput& in) {
  const std::vector<double>& V = *in.V;
  const std::vector<double>& D = *in.D;
  const size_t n = std::min(V.size(), D.size());
  tortuosityFactor = 0;
  const double p = in.totalIntrusion * in.bulkDensity;
  if (p >= 0.05 && p <= 0.95) {
    tortuosityFactor = 2.23 - 1.13 * p;
  } else if (in.poreArea > 0) {
    double sum = 0;
    for (size_t i = 1; i < n; ++i) {
      const double m = (D[i] + D[i - 1]) / 2;
      const double dv = V[i] - V[i - 1];
      if (m > 0 && dv > 0) sum += dv / m;
    }
    tortuosityFactor = std::pow(4 / in.poreArea * sum * 10000, in.shapeExponent + 1) * 0.92 * (2.23 - 1.13 * p);
  }
  tortuosity = 0;
  const double k = in.permeability;
  if (n < 2 || k <= 0) return;
  double Q = 0.5 * D[0] * D[0] * V[0] + 0.5 * D[n - 1] * D[n - 1] * V[n - 1];
  for (size_t i = 1; i + 1 < n; ++i) Q += D[i] * D[i] * V[i];
  const double rho = in.skeletalDensity;
  double t = rho / (24 * k * (1 + rho * in.totalIntrusion)) * Q * 0.25 * 1e-5;
  if (t < 0 || !std::isfinite(t)) t = 0;
  tortuosity = std::sqrt(t);
}

CPoreStructureReport::CPoreStructureReport() {
  SetName(PsText(IDS_NAME));
  CPoreStructureReport::Reset();
}

CPoreStructureReport::CPoreStructureReport(const CPoreStructureReport& o) : CPoreStructureReport() { *this = o; }

CPoreStructureReport& CPoreStructureReport::operator=(const CPoreStructureReport& o) {
  if (this == &o) return *this;
  NHgPoro::CopyReportBase(o, *this);
  m_PoreShapeExp = o.m_PoreShapeExp;
  m_PermConstant = o.m_PermConstant;
  m_ShowGraph = o.m_ShowGraph;
  m_ShowTable = o.m_ShowTable;
  m_Area = o.m_Area;
  m_PrimaryPoreArea = o.m_PrimaryPoreArea;
  m_PermResult = o.m_PermResult;
  m_TortResult = o.m_TortResult;
  m_ThresholdPressure = o.m_ThresholdPressure;
  m_ThresholdPoreSize = o.m_ThresholdPoreSize;
  m_ThresholdEntered = o.m_ThresholdEntered;
  m_FormationFactorEntered = o.m_FormationFactorEntered;
  m_EnteredFormationFactor = o.m_EnteredFormationFactor;
  primaryGraph_ = o.primaryGraph_;
  return *this;
}

void CPoreStructureReport::Reset() {
  CJaxtilReport::Reset();
  m_PoreShapeExp.SetValue(m_PoreShapeExp.GetFmt().defaultValue);
  m_PermConstant.SetValue(m_PermConstant.GetFmt().defaultValue);
  m_ShowGraph = true;
  m_ShowTable = false;
  m_Area = kPrimaryGraphArea;
  m_ThresholdPressure = 0;
  m_ThresholdPoreSize = DHGPoreSize(0.0);
  m_ThresholdEntered = m_FormationFactorEntered = false;
  m_EnteredFormationFactor = 0;
}

bool CPoreStructureReport::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!CBaseReport::Read(is)) return false;
  double low = 0, high = 0, perm = 0, shape = 0;
  uint16_t graph = 0, table = 0, area = 0;
  if (!zad::ReadLE(is, low) || !zad::ReadLE(is, high) || !zad::ReadLE(is, graph) || !zad::ReadLE(is, table))
    return false;
  if (v >= 2 && !zad::ReadLE(is, area)) return false;
  if (!zad::ReadLE(is, perm) || !zad::ReadLE(is, shape)) return false;
  SetPressureRange(DJaxtilPressure(low), DJaxtilPressure(high));
  m_ShowGraph = graph != 0;
  m_ShowTable = table != 0;
  m_Area = v >= 2 ? (area > 1 ? uint16_t{kPrimaryGraphArea} : area) : uint16_t{kBetArea};
  m_PermConstant.SetValue(perm);
  m_PoreShapeExp.SetValue(shape);
  return true;
}

bool CPoreStructureReport::Write(std::ostream& os) {
  if (!CBaseReport::Write(os)) return false;
  zad::WriteLE(os, GetPressureRange().first.GetValue());
  zad::WriteLE(os, GetPressureRange().second.GetValue());
  zad::WriteLE<uint16_t>(os, m_ShowGraph ? 1 : 0);
  zad::WriteLE<uint16_t>(os, m_ShowTable ? 1 : 0);
  zad::WriteLE<uint16_t>(os, m_Area);
  zad::WriteLE(os, m_PermConstant.GetValue());
  zad::WriteLE(os, m_PoreShapeExp.GetValue());
  return os.good();
}

DPermeability CPoreStructureReport::GetPermeability() const {
  return DPermeability(m_PermResult.IsValid() ? m_PermResult.permeability : 0.0);
}

DCondFormationFact CPoreStructureReport::GetFormationFactor() const {
  if (m_FormationFactorEntered) return DCondFormationFact(m_EnteredFormationFactor);
  return DCondFormationFact(m_PermResult.IsValid() ? m_PermResult.formationFactor : 0.0);
}

bool CPoreStructureReport::Calculate(CJaxtilPreparedData& data) {
  const CJaxtilMaterialProp* M = data.GetMaterialProp();
  const unsigned n = data.GetSegmentCount() > 0 ? data.GetPointCount(0) : 0;
  std::vector<double> V(n), D(n);
  for (unsigned i = 0; i < n; ++i) {
    V[i] = data.GetPoint(0, i).At(CPorosityInfo::cumVolume);
    D[i] = data.GetPoint(0, i).At(CPorosityInfo::poreDiameter);
  }
  double threshold = 0;
  m_ThresholdEntered = data.GetThresholdPressure(threshold);
  m_ThresholdPressure = threshold;
  m_ThresholdPoreSize = DHGPoreSize(data.PressureToDiameter(true, threshold));
  m_FormationFactorEntered = M && M->HasConductivityFactor;
  m_EnteredFormationFactor = M ? M->ConductivityFactor.GetValue() : 0.0;
  DJaxtilPorosity porosity;
  double bulk = 0, skeletal = 0;
  const bool hasPorosity = data.GetPorosityForGeometry(porosity, bulk, skeletal);
  SPermeabilityInput pin;
  pin.criticalSize = m_ThresholdPoreSize.GetValue();
  pin.useEnteredFactor = m_FormationFactorEntered;
  pin.enteredFactor = m_EnteredFormationFactor;
  pin.permConstant = m_PermConstant.GetValue();
  pin.totalIntrusion = data.m_totalIntrusion;
  pin.bulkDensity = bulk;
  pin.V = &V;
  pin.D = &D;
  m_PermResult = SPermeabilityResult();
  m_PermResult.Compute(pin);
  m_PrimaryPoreArea = 0;
  if (primaryGraph_ && data.GetSample()) {
    CJaxtilPreparedData primary(data.GetSample(), primaryGraph_);
    primary.Compute(false);
    m_PrimaryPoreArea = primary.m_totalPoreArea;
  }
  STortuosityInput tin;
  tin.V = &V;
  tin.D = &D;
  tin.totalIntrusion = data.m_totalIntrusion;
  tin.skeletalDensity = skeletal;
  tin.bulkDensity = bulk;
  tin.permeability = m_PermResult.IsValid() ? m_PermResult.permeability : 0.0;
  tin.poreArea = m_Area == kPrimaryGraphArea ? m_PrimaryPoreArea : (M ? M->BetSurfaceArea.GetValue() : 0.0);
  tin.shapeExponent = m_PoreShapeExp.GetValue();
  m_TortResult.Compute(tin);
  return (m_PermResult.status & 15u) > 2 && hasPorosity;
}

void CPoreStructureReport::AddResultRows(CReportOptionsTable& table) const {
  AddReportValueRowById(table, IDS_PERMEABILITY, GetPermeability(), nullptr);
  table.AddRow(CFormattedText(PsText(IDS_THRESHOLD_PRESSURE)),
               EnteredValueText(DJaxtilPressure(m_ThresholdPressure), m_ThresholdEntered));
  AddReportValueRowById(table, IDS_THRESHOLD_SIZE, m_ThresholdPoreSize, nullptr);
  table.AddIdRow(IDS_FORMATION_FACTOR,
                 FormatText(CStr(u"%s (%s)"), {GetFormationFactor().Format(),
                                               PsText(m_FormationFactorEntered ? IDS_ENTERED : IDS_COMPUTED)}));
  AddReportValueRowById(table, IDS_TORT_FACTOR, GetTortuosityFactor(), nullptr);
  AddReportValueRowById(table, IDS_TORTUOSITY, GetTortuosity(), nullptr);
}

unsigned CPoreStructureReport::KindOf(unsigned index) const {
  unsigned kinds[2] = {0, 0}, k = 0;
  if (m_ShowGraph) kinds[k++] = 1;
  if (m_ShowTable) kinds[k++] = 2;
  return index < k ? kinds[index] : 0;
}

CStr CPoreStructureReport::GetPageTitle(unsigned index) const {
  const unsigned kind = KindOf(index);
  if (kind == 1) return FormatText(CStr(u"%s %s"), {GetName(), PsText(IDS_GRAPH_SUFFIX)});
  if (kind == 2) return FormatText(CStr(u"%s %s"), {GetName(), PsText(IDS_TABLE_SUFFIX)});
  return GetName();
}

CReportDataItemBase* CPoreStructureReport::BuildPage(unsigned index, CJaxtilPreparedData& data,
                                                     CReportPageData& page, CReportDataItemBase* anchor) {
  const CStr status = data.GetStatusText();
  if (!status.IsEmpty()) {
    AddMessage(status);
    return AddMessagesTable(page, anchor);
  }
  const unsigned kind = KindOf(index);
  CReportOptionsTable results(&page, CFormattedText(PsText(IDS_RESULTS)), 75, 775);
  results.SetUnitsContext(GetHgPoroUnitsContext());
  AddResultRows(results);
  CReportDataItemBase* table = results.GetItem(anchor);
  std::vector<double> x, y;
  data.GetCurve(x, CPorosityInfo::pressure, y, CPorosityInfo::cumVolumePercent, 0);
  if (kind == 1) {
    CReportGraphData* graph = page.AddGraph(table, 75, 775);
    if (!graph) return table;
    graph->SetViewFlag(1);
    graph->SetUnitsContext(GetHgPoroUnitsContext());
    graph->SetTitle(CFormattedText(FormatText(CStr(u"%s %s"), {PsText(IDS_GRAPH_TITLE), PsText(20021)})));
    // Pressures span decades: a logarithmic axis, as in the interactive editor.
    if (CReportGraphAxis* ax = graph->AddAxis(0, 1, PsText(19295))) {
      ax->SetScale(false, true, true, 0, 0);
      ax->SetUnits(NHgPoro::JaxtilPressureFmt().units);
    }
    if (CReportGraphAxis* ay = graph->AddAxis(2, 2, CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::cumVolumePercent, true))) {
      ay->SetScale(true, true, true, 0, 0);
      ay->SetUnits(CPorosityInfo::ColumnFormat(CPorosityInfo::cumVolumePercent).units);
    }
    const CStr title = CJaxtilPreparedData::GetColumnTitle(CPorosityInfo::cumVolumePercent, true) +
                       FormatText(CStr(u" %s %d"), {PsText(IDS_RUN), int64_t{1}});
    if (CReportGraphCurve* c = graph->AddCurve(title, 1, 2, 0)) {
      c->ApplySeriesStyle(3, 0, 0);
      c->SetXYValues(x.data(), y.data(), std::min(x.size(), y.size()));
    }
    if (CReportGraphCurve* c = graph->AddCurve(PsText(IDS_THRESHOLD_PRESSURE), 1, 2, 0)) {
      c->SetDrawMode(2);
      c->SetSymbol(2, false);
      c->SetLineColor(0x00E10000);
      const double tx = m_ThresholdPressure, ty = 0;
      c->SetXYValues(&tx, &ty, 1);
    }
    return graph;
  }
  if (x.size() != y.size()) return nullptr;
  CReportStdTable t(&page, CFormattedText(GetPageTitle(index)), 2, 75, 775);
  CReportTableData* item = t.GetItem(table);
  t.SetColumnTitle(0, CFormattedText(PsText(19454)));
  t.SetColumnTitle(1, CFormattedText(PsText(19465)));
  t.SetColumnFormat(0, NHgPoro::JaxtilPressureFmt());
  t.SetColumnFormat(1, NHgPoro::PercentFmt());
  t.LeftAlignColumn(0);
  t.LeftAlignColumn(1);
  t.AddColumnNumbers(0, x);
  t.AddColumnNumbers(1, y);
  return item;
}

bool CPoreStructureReport::EditOptions(CQdEditor* editor) { return NHgPoro::OpenReportEditor(*this, editor); }
