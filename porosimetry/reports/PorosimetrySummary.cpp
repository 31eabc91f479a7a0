#include "porosimetry/reports/PorosimetrySummary.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "models/DistributionPeaks.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/MercuryProperties.h"
#include "porosimetry/reports/CurveFits.h"
#include "porosimetry/reports/FractalDimension.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/MayerStoweReport.h"
#include "porosimetry/reports/PoreStructureReport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace {

CStr SmText(unsigned id) { return CStr(id); }

bool ReadSmBool(std::istream& is, bool& b) {
  uint16_t w = 0;
  if (!zad::ReadLE(is, w)) return false;
  b = w != 0;
  return true;
}

bool SkipBytes(std::istream& is, size_t n) {
  std::string skipped;
  return zad::ReadBytesBounded(is, n, skipped);
}

void WriteSmBool(std::ostream& os, bool b) { zad::WriteLE<uint16_t>(os, b ? 1 : 0); }

// The value row "{%0%}" of a quantity.
CFormattedText ValueText(const TFormattedNumeric<double>& q) { return CFormattedText::FromNumber(q); }

bool ShowsLikeZero(const TFormattedNumeric<double>& q) { return q.GetFmt().Format(0.0) == q.Format(); }

// A label with its placeholders filled from values.
CFormattedText LabelWith(unsigned id, std::initializer_list<TFormattedNumeric<double>> values) {
  CFormattedText t(SmText(id));
  for (const auto& v : values) t.AddValue(&v.GetFmt(), v.GetValue());
  return t;
}

// A limit or tested value in a variable's format, clamped into the format's
// range when it lies inside it at display precision.
double ClampShown(const CFmtNum& f, double v) {
  if (!f.IsInRange(v)) return v;
  return std::min(std::max(v, f.minimum), f.maximum);
}

// An old report-table option of the summary, read and dropped.
class COldTableSumOpts : public CDataContainer {
 public:
  bool Read(std::istream& is) override {
    // The table inside is a nested record of its own.
    uint8_t v = 0;
    uint16_t n = 0;
    double d = 0;
    if (!zad::ReadLE(is, v) || v == 0 || !zad::ReadLE(is, n) || !zad::ReadLE(is, d)) return false;
    return SkipBytes(is, static_cast<size_t>(n) * 8);
  }
  bool Write(std::ostream&) override { return false; }
};

CPorosimetrySummary::OptionsEditorOpener& SummaryEditorOpener() {
  static CPorosimetrySummary::OptionsEditorOpener opener;
  return opener;
}

}  // namespace

void CPorosimetrySummary::SetOptionsEditorOpener(OptionsEditorOpener opener) {
  SummaryEditorOpener() = std::move(opener);
}

bool CPorosimetrySummary::EditOptions(CQdEditor* editor) {
  return editor && SummaryEditorOpener() && SummaryEditorOpener()(*this, *editor);
}

CPorosimetrySummary::CPorosimetrySummary()
    : m_Graph(0, 0, 0, 10, nullptr, false),
      m_Tables{CHGSummaryPorosimetryTable(CTabularDataSet::kPressures),
               CHGSummaryPorosimetryTable(CTabularDataSet::kPoreSizes),
               CHGSummaryPorosimetryTable(CTabularDataSet::kPercents)} {
  SetName(SmText(IDS_NAME));
  CPorosimetrySummary::Reset();
}

void CPorosimetrySummary::Reset() {
  CJaxtilReport::Reset();
  m_ShowTotalIntrusion = m_ShowTotalPoreArea = m_ShowMedianDiameters = m_ShowAverageDiameter = true;
  m_ShowBulkDensity = m_ShowApparentDensity = m_ShowPorosity = true;
  m_BulkDensityPressure = DJaxtilPressure(NHgPoro::JaxtilPressureFmt().defaultValue);
  m_ApparentDensityPressure = DJaxtilPressure(NHgPoro::JaxtilPressureFmt().maximum);
  m_PoreShapeExp = DPoreShapeExp(NHgPoro::PoreShapeExpFmt().defaultValue);
  m_PermConstant = DPermConstant(NHgPoro::PermConstantFmt().defaultValue);
  m_Reserved1 = m_Reserved2 = false;
  m_ShowGraph = m_ShowTable1 = m_ShowTable2 = m_ShowTable3 = m_ShowPeakTable = false;
  m_Percentiles.Reset();
  m_PoreStructRows.Reset();
  m_PhyPropRows.Reset();
  m_PeakTable.Reset();
  m_Graph.Reset();
  for (auto& t : m_Tables) t.Reset();
  ResetResults();
}

void CPorosimetrySummary::ResetResults() {
  const CFmtNum& p = NHgPoro::JaxtilPressureFmt();
  const CFmtNum& d = NHgPoro::HGPoreSizeFmt();
  m_TotalIntrusion = DIntrusionVol(0.0);
  m_TotalPoreArea = DJaxtilPoreArea(0.0);
  m_BulkDensity = m_ApparentDensity = DJaxtilDensity(0.0);
  m_BulkDensityPressureUsed = m_ApparentDensityPressureUsed = DJaxtilPressure(0.0);
  m_MedianDiameterByVolume = m_MedianDiameterByArea = m_AverageDiameter = DHGPoreSize(0.0);
  m_Porosity = DJaxtilPorosity(0.0);
  m_PressureRangeLow = DJaxtilPressure(p.minimum);
  m_PressureRangeHigh = DJaxtilPressure(p.maximum);
  m_PoreRangeLow = DHGPoreSize(d.minimum);
  m_PoreRangeHigh = DHGPoreSize(d.maximum);
  m_FractalDimension1 = m_FractalDimension2 = 0;
  m_MayerStowePorosity = DJaxtilPorosity(0.0);
  m_BreakthroughRatio = DBreakthroughPressRatio(0.0);
  m_LinearCompressibility = DLinearCompressibility(0.0);
  m_QuadraticCompressibility = DQuadraticCompressibility(0.0);
  m_PoreStructPressureLow = m_PoreStructPressureHigh = m_ThresholdPressure = DJaxtilPressure(0.0);
  m_ThresholdPoreSize = DHGPoreSize(0.0);
  m_Permeability = DPermeability(0.0);
  m_PermConstantUsed = DPermConstant(0.0);
  m_FormationFactor = DCondFormationFact(0.0);
  m_TortuosityFactor = DTortFactor(0.0);
  m_Tortuosity = DTortuosity(0.0);
  m_ThresholdEntered = m_FormationFactorEntered = false;
  m_SecondaryComputed = false;
}

bool CPorosimetrySummary::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!CBaseReport::Read(is)) return false;
  if (v == 1) {
    for (auto& t : m_PassFail) t.Reset();
    return true;
  }
  uint16_t skip = 0;
  if (v <= 5)
    for (int i = 0; i < 4; ++i)
      if (!zad::ReadLE(is, skip)) return false;
  for (bool* b : {&m_ShowTotalIntrusion, &m_ShowTotalPoreArea, &m_ShowMedianDiameters, &m_ShowAverageDiameter,
                  &m_ShowBulkDensity, &m_ShowApparentDensity, &m_ShowPorosity})
    if (!ReadSmBool(is, *b)) return false;
  if (v <= 5 && !zad::ReadLE(is, skip)) return false;
  double x = 0;
  if (!zad::ReadLE(is, x)) return false;
  m_BulkDensityPressure = DJaxtilPressure(x);
  if (v >= 7) {
    if (!zad::ReadLE(is, x)) return false;
    m_ApparentDensityPressure = DJaxtilPressure(x);
  } else {
    m_ApparentDensityPressure = DJaxtilPressure(NHgPoro::JaxtilPressureFmt().maximum);
  }
  if (v <= 5) {
    uint16_t w[11] = {};
    size_t k = 0;
    if (v == 4 && !zad::ReadLE(is, w[k])) return false;
    const uint16_t threshold = v == 4 ? w[k] : 0;
    if (v == 4) ++k;
    // permeability, formation factor, threshold size, tortuosity factor,
    // tortuosity, window-1 fractal, window-2 fractal, compressibility,
    // Mayer-Stowe porosity, break-through ratio
    uint16_t perm = 0, formation = 0, size = 0, tortF = 0, tort = 0, f1 = 0, f2 = 0, comp = 0, ms = 0, ratio = 0;
    for (uint16_t* p : {&perm, &formation, &size, &tortF, &tort, &f1})
      if (!zad::ReadLE(is, *p)) return false;
    if (v >= 3) {
      if (!zad::ReadLE(is, f2)) return false;
    } else {
      f2 = f1;
    }
    for (uint16_t* p : {&comp, &ms, &ratio})
      if (!zad::ReadLE(is, *p)) return false;
    m_PoreStructRows.switches = {perm, threshold, size, formation, tortF, tort, f1, f2};
    m_PhyPropRows.switches[CPhyPropSummary::kMayerStowePorosity] = ms;
    m_PhyPropRows.switches[CPhyPropSummary::kBreakthroughRatio] = ratio;
    m_PhyPropRows.switches[CPhyPropSummary::kCompressibility] = comp;
  }
  if (v != 10) {
    double shape = 0, perm = 0;
    if (!zad::ReadLE(is, shape) || !zad::ReadLE(is, perm)) return false;
    m_PoreShapeExp = DPoreShapeExp(shape);
    m_PermConstant = DPermConstant(perm);
  }
  if (!ReadSmBool(is, m_Reserved1) || !ReadSmBool(is, m_Reserved2)) return false;
  if (v <= 5 && !SkipBytes(is, 89)) return false;
  if (!m_Percentiles.Load(is)) return false;
  if (v >= 5) {
    for (auto& t : m_PassFail)
      if (!t.Read(is)) return false;
  } else {
    for (auto& t : m_PassFail) t.Reset();
  }
  if (v >= 6) {
    for (bool* b : {&m_ShowGraph, &m_ShowTable1, &m_ShowTable2, &m_ShowTable3, &m_ShowPeakTable})
      if (!ReadSmBool(is, *b)) return false;
    if (v <= 7) {
      COldTableSumOpts a, b;
      if (!a.Load(is) || !b.Load(is)) return false;
    }
    if (!m_PoreStructRows.Load(is) || !m_PhyPropRows.Load(is) || !m_PeakTable.Load(is) || !m_Graph.Load(is))
      return false;
  }
  if (v >= 8 && (!m_Tables[0].Load(is) || !m_Tables[1].Load(is))) return false;
  if (v >= 9 && !m_Tables[2].Load(is)) return false;
  return is.good();
}

bool CPorosimetrySummary::Write(std::ostream& os) {
  if (!CBaseReport::Write(os)) return false;
  for (bool b : {m_ShowTotalIntrusion, m_ShowTotalPoreArea, m_ShowMedianDiameters, m_ShowAverageDiameter,
                 m_ShowBulkDensity, m_ShowApparentDensity, m_ShowPorosity})
    WriteSmBool(os, b);
  zad::WriteLE(os, m_BulkDensityPressure.GetValue());
  zad::WriteLE(os, m_ApparentDensityPressure.GetValue());
  zad::WriteLE(os, m_PoreShapeExp.GetValue());
  zad::WriteLE(os, m_PermConstant.GetValue());
  WriteSmBool(os, m_Reserved1);
  WriteSmBool(os, m_Reserved2);
  if (!m_Percentiles.Save(os)) return false;
  for (auto& t : m_PassFail)
    if (!t.Write(os)) return false;
  for (bool b : {m_ShowGraph, m_ShowTable1, m_ShowTable2, m_ShowTable3, m_ShowPeakTable}) WriteSmBool(os, b);
  if (!m_PoreStructRows.Save(os) || !m_PhyPropRows.Save(os) || !m_PeakTable.Save(os) || !m_Graph.Save(os))
    return false;
  for (auto& t : m_Tables)
    if (!t.Save(os)) return false;
  return os.good();
}

bool CPorosimetrySummary::TestUses(uint32_t low, uint32_t high) const {
  for (const auto& t : m_PassFail)
    if (t.enabled && t.variable >= low && t.variable <= high) return true;
  return false;
}

bool CPorosimetrySummary::NeedsFractalDimension() const {
  return m_PoreStructRows.IsOn(CPoreStructSummary::kFractal1) || m_PoreStructRows.IsOn(CPoreStructSummary::kFractal2) ||
         TestUses(14, 15);
}

bool CPorosimetrySummary::NeedsMayerStowe() const {
  return m_PhyPropRows.IsOn(CPhyPropSummary::kMayerStowePorosity) ||
         m_PhyPropRows.IsOn(CPhyPropSummary::kBreakthroughRatio) || TestUses(16, 17);
}

bool CPorosimetrySummary::NeedsPoreStructure() const {
  for (unsigned i = 0; i <= CPoreStructSummary::kTortuosity; ++i)
    if (m_PoreStructRows.IsOn(i)) return true;
  return TestUses(9, 13);
}

bool CPorosimetrySummary::NeedsSecondPhysicalTable() const {
  for (unsigned i = 0; i < CPhyPropSummary::kCount; ++i)
    if (m_PhyPropRows.IsOn(i)) return true;
  return TestUses(16, 17);
}

bool CPorosimetrySummary::AnyPhysicalRow() const {
  return m_ShowTotalIntrusion || m_ShowTotalPoreArea || m_ShowMedianDiameters || m_ShowAverageDiameter ||
         m_ShowBulkDensity || m_ShowApparentDensity || m_ShowPorosity;
}

bool CPorosimetrySummary::ComputeResults(CJaxtilPreparedData& prepared, bool all) {
  // A run that stops part way must not show the values of the run before;
  // while an interactive editor shows the summary only the values below
  // are worked out again, and the others keep what the last full run gave.
  if (!IsBeingEdited()) ResetResults();
  m_TotalIntrusion = DIntrusionVol(prepared.m_totalIntrusion);
  m_TotalPoreArea = DJaxtilPoreArea(prepared.m_totalPoreArea);
  m_MedianDiameterByVolume = DHGPoreSize(prepared.m_medianVolumeDiameter);
  m_MedianDiameterByArea = DHGPoreSize(prepared.m_medianAreaDiameter);
  m_AverageDiameter = DHGPoreSize(prepared.m_averageDiameter);
  const auto pr = prepared.GetPressureRange();
  m_PressureRangeLow = pr.first;
  m_PressureRangeHigh = pr.second;
  const auto dr = prepared.GetPoreSizeRange();
  m_PoreRangeLow = dr.first;
  m_PoreRangeHigh = dr.second;
  CJaxtilSample* sample = prepared.GetSample();
  auto* compressibilityReport = lookup_ ? dynamic_cast<CMaterialCompressibility*>(lookup_(14)) : nullptr;
  {
    CJaxtilPreparedData full(sample, nullptr);
    full.SetCompressibilityReport(compressibilityReport);
    full.Compute(false);
    const double p0 = full.GetSegmentCount() > 0 && full.GetPointCount(0) > 0
                          ? full.GetPoint(0, 0).At(CPorosityInfo::pressure)
                          : 0.0;
    const double pF = full.m_finalPressure;
    m_BulkDensityPressureUsed =
        DJaxtilPressure(p0 > m_BulkDensityPressure.GetValue() ? p0 : m_BulkDensityPressure.GetValue());
    m_ApparentDensityPressureUsed = DJaxtilPressure(
        m_ApparentDensityPressure.GetValue() <= pF ? m_ApparentDensityPressure.GetValue() : pF);
    m_BulkDensity = full.GetApparentDensityAt(m_BulkDensityPressureUsed.GetValue());
    m_ApparentDensity = full.GetApparentDensityAt(m_ApparentDensityPressureUsed.GetValue());
    m_Porosity = DJaxtilPorosity(m_ApparentDensity.GetValue() != 0
                                     ? (1 - m_BulkDensity.GetValue() / m_ApparentDensity.GetValue()) * 100
                                     : 0.0);
  }
  if (IsBeingEdited()) return true;
  CJaxtilReport* at18 = lookup_ ? lookup_(18) : nullptr;
  auto* r16 = lookup_ ? dynamic_cast<CFractalDimension*>(lookup_(16)) : nullptr;
  const bool force = all || (at18 && at18->IsSelected());
  if (!compressibilityReport || !r16) {
    if (!HasMessages()) AddMessageId(IDS_MISSING_REPORTS);
    return false;
  }
  if (force || NeedsFractalDimension()) {
    CFractalDimension copy(*r16);
    CJaxtilPreparedData data(sample, &copy);
    data.SetCompressibilityReport(compressibilityReport);
    data.Compute(false);
    CPowerLawFit fit1;
    if (copy.FitRange(CFractalDimension::kWindow1, data, fit1)) m_FractalDimension1 = 3 - fit1.GetRegression().Slope();
    CPowerLawFit fit2;
    if (copy.FitRange(CFractalDimension::kWindow2, data, fit2)) m_FractalDimension2 = 3 - fit2.GetRegression().Slope();
  }
  if (force || NeedsMayerStowe()) {
    double porosity = prepared.m_msPorosity, factor = prepared.m_msFactorIntrusion;
    if (auto* r12 = lookup_ ? dynamic_cast<CMayerStoweReport*>(lookup_(12)) : nullptr) {
      CJaxtilPreparedData data(sample, r12);
      data.SetCompressibilityReport(compressibilityReport);
      data.Compute(false);
      porosity = data.m_msPorosity;
      factor = data.m_msFactorIntrusion;
    }
    m_MayerStowePorosity = DJaxtilPorosity(porosity * 100);
    m_BreakthroughRatio = DBreakthroughPressRatio(factor);
  }
  if (force || m_PhyPropRows.IsOn(CPhyPropSummary::kCompressibility)) {
    CMaterialCompressibility copy;
    std::stringstream ss;
    compressibilityReport->Save(ss);
    copy.Load(ss);
    const auto range = compressibilityReport->GetPressureRange();
    copy.SetPressureRange(range.first, range.second);
    CJaxtilPreparedData data(sample, &copy);
    data.SetCompressibilityReport(compressibilityReport);
    data.Compute(false);
    CQuadraticFit fit;
    fit.status = CQuadraticFit::kNotComputed;
    if (copy.FitCompressibility(data, fit)) {
      m_LinearCompressibility = DLinearCompressibility(copy.m_linearCoefficient);
      m_QuadraticCompressibility = DQuadraticCompressibility(copy.m_quadraticCoefficient);
    }
  }
  if (force || NeedsPoreStructure()) {
    CPoreStructureReport P;
    if (auto* r13 = lookup_ ? dynamic_cast<CPoreStructureReport*>(lookup_(13)) : nullptr) {
      P = *r13;
    } else {
      P.m_PoreShapeExp = m_PoreShapeExp;
      P.m_PermConstant = m_PermConstant;
      P.m_Area = CPoreStructureReport::kBetArea;
    }
    P.SetPrimaryGraph(lookup_ ? lookup_(2) : nullptr);
    CJaxtilPreparedData data(sample, &P);
    data.SetCompressibilityReport(compressibilityReport);
    data.Compute(false);
    P.Calculate(data);
    m_Permeability = P.GetPermeability();
    m_PermConstantUsed = DPermConstant(P.m_PermConstant.GetValue());
    m_ThresholdPressure = DJaxtilPressure(P.m_ThresholdPressure);
    m_ThresholdPoreSize = DHGPoreSize(P.m_ThresholdPoreSize.GetValue());
    m_FormationFactor = P.GetFormationFactor();
    m_TortuosityFactor = P.GetTortuosityFactor();
    m_Tortuosity = P.GetTortuosity();
    m_ThresholdEntered = P.m_ThresholdEntered;
    m_FormationFactorEntered = P.m_FormationFactorEntered;
    const auto range = data.GetPressureRange();
    m_PoreStructPressureLow = range.first;
    m_PoreStructPressureHigh = range.second;
  }
  m_SecondaryComputed = true;
  return true;
}

void CPorosimetrySummary::FillResultMap(std::map<std::string, double>& map) const {
  map["total intrusion volume"] = m_TotalIntrusion.GetValue();
  map["pore area"] = m_TotalPoreArea.GetValue();
  map["bulk density"] = m_BulkDensity.GetValue();
  map["bulk density pressure"] = m_BulkDensityPressureUsed.GetValue();
  map["apparent density"] = m_ApparentDensity.GetValue();
  map["apparent density pressure"] = m_ApparentDensityPressureUsed.GetValue();
  map["median diameter by volume"] = m_MedianDiameterByVolume.GetValue();
  map["median diameter by area"] = m_MedianDiameterByArea.GetValue();
  map["4 V/A average diameter"] = m_AverageDiameter.GetValue();
  map["porosity"] = m_Porosity.GetValue();
  map["pressure range min"] = m_PressureRangeLow.GetValue();
  map["pressure range max"] = m_PressureRangeHigh.GetValue();
  map["pore range min"] = m_PoreRangeLow.GetValue();
  map["pore range max"] = m_PoreRangeHigh.GetValue();
  map["tortuosity"] = m_Tortuosity.GetValue();
  map["tortuosity factor"] = m_TortuosityFactor.GetValue();
  map["permeability"] = m_Permeability.GetValue();
  map["permeability constant"] = m_PermConstantUsed.GetValue();
  map["break-through pressure ratio"] = m_BreakthroughRatio.GetValue();
  map["linear compressibility coefficient"] = m_LinearCompressibility.GetValue();
  map["quadratic compressibility coefficient"] = m_QuadraticCompressibility.GetValue();
}

double CPorosimetrySummary::GetTestedValue(uint32_t variable, const CJaxtilPreparedData& prepared) const {
  switch (variable) {
    case 0: return m_TotalIntrusion.GetValue();
    case 1: return m_MedianDiameterByVolume.GetValue();
    case 2: return m_ApparentDensity.GetValue();
    case 3: return m_Porosity.GetValue();
    case 4: return m_TotalPoreArea.GetValue();
    case 5: return m_AverageDiameter.GetValue();
    case 6: return m_BulkDensity.GetValue();
    case 7: return prepared.m_percentStemUsed;
    case 8: return m_ThresholdPressure.GetValue();
    case 9: return m_ThresholdPoreSize.GetValue();
    case 10: return m_FormationFactor.GetValue();
    case 11: return m_Permeability.GetValue();
    case 12: return m_TortuosityFactor.GetValue();
    case 13: return m_Tortuosity.GetValue();
    case 14: return m_FractalDimension1;
    case 15: return m_FractalDimension2;
    case 16: return m_MayerStowePorosity.GetValue();
    case 17: return m_BreakthroughRatio.GetValue();
    default: return 0;
  }
}

void CPorosimetrySummary::AddPhysicalPropertyRows(CJaxtilPreparedData& prepared, CReportOptionsTable& table,
                                                  bool allRows) const {
  const DJaxtilPressure final(prepared.m_finalPressure);
  const CStr na = SmText(IDS_NOT_AVAILABLE);
  if (m_ShowTotalIntrusion || allRows) table.AddRow(LabelWith(IDS_TOTAL_INTRUSION, {final}), ValueText(m_TotalIntrusion));
  if (m_ShowTotalPoreArea || allRows) table.AddRow(LabelWith(IDS_TOTAL_AREA, {final}), ValueText(m_TotalPoreArea));
  if (m_ShowMedianDiameters || allRows) {
    const auto mv = prepared.GetMedianVolumePoint();
    const auto ma = prepared.GetMedianAreaPoint();
    table.AddRow(LabelWith(IDS_MEDIAN_VOLUME, {DJaxtilPressure(mv.first), DJaxtilPoreVolume(mv.second)}),
                 ValueText(m_MedianDiameterByVolume));
    table.AddRow(LabelWith(IDS_MEDIAN_AREA, {DJaxtilPressure(ma.first), DJaxtilPoreArea(ma.second)}),
                 ValueText(m_MedianDiameterByArea));
  }
  if (m_ShowAverageDiameter || allRows) table.AddRow(CFormattedText(SmText(IDS_AVERAGE)), ValueText(m_AverageDiameter));
  if (m_ShowBulkDensity || allRows)
    table.AddRow(LabelWith(IDS_BULK, {m_BulkDensityPressureUsed}),
                 ShowsLikeZero(m_BulkDensity) ? CFormattedText(na) : ValueText(m_BulkDensity));
  if (m_ShowApparentDensity || allRows)
    table.AddRow(LabelWith(IDS_APPARENT, {m_ApparentDensityPressureUsed}),
                 ShowsLikeZero(m_ApparentDensity) ? CFormattedText(na) : ValueText(m_ApparentDensity));
  if (m_ShowPorosity || allRows)
    table.AddRow(CFormattedText(SmText(IDS_POROSITY)),
                 prepared.IsPorosityOutOfRange() ? CFormattedText(na) : ValueText(m_Porosity));
  const auto range = prepared.GetPressureRange();
  const CFmtNum& pf = NHgPoro::JaxtilPressureFmt();
  if (range.first.GetValue() > pf.minimum || range.second.GetValue() < pf.maximum) {
    table.AddFormattedRangeRow(SmText(IDS_PRESSURE_RANGE), range.first, range.second, nullptr);
    if (prepared.m_rangeKind == 2) {
      CFormattedText t(SmText(IDS_RANGE_PAIR));
      t.AddValue(DJaxtilParticleSize(prepared.m_particleLow));
      t.AddValue(DJaxtilParticleSize(prepared.m_particleHigh));
      table.AddRow(CFormattedText(SmText(IDS_PARTICLE_RANGE)), t);
    } else {
      const auto d = prepared.GetPoreSizeRange();
      CFormattedText t(SmText(IDS_RANGE_PAIR));
      t.AddValue(d.first);
      t.AddValue(d.second);
      table.AddRow(CFormattedText(SmText(IDS_PORE_RANGE)), t);
    }
  }
  const bool a = prepared.IsMercuryMassNegative() || prepared.IsPorosityOutOfRange();
  const bool b = !prepared.IsRangeValid();
  bool c = false;
  if (CJaxtilSample* s = prepared.GetSample()) {
    const CJaxtilAnalysisCond* cond = s->GetAnalysisCond();
    const CJaxtilCollectedData* cd = s->GetJaxtilCollectedData();
    const CJaxtilSampleInfo* info = s->GetJaxtilSampleInfo();
    c = cond && cd && info && cond->MercuryProperties->DensityType == 1 && !cd->HasTemperature() &&
        info->GetDataKind() == 1;
  }
  // Notes on how the numbers were made, under their own label: the word of a
  // failed pass/fail test would read as one.
  if (a || b || c) {
    table.AddBlankRow();
    if (a) table.AddIdRow(IDS_NOTE, SmText(IDS_NOTE_MASS));
    if (b) table.AddIdRow(IDS_NOTE, SmText(IDS_NOTE_RANGE));
    if (c) {
      // A value, so that the note follows a change of the temperature unit.
      CFormattedText note(FormatStringId(IDS_NOTE_TEMPERATURE, {CStr(u"{%0-v%} {%0-u%}")}));
      note.AddValue(DHGTemperature(NHgPoro::HGTemperatureFmt().defaultValue));
      table.AddRow(CFormattedText(SmText(IDS_NOTE)), note);
    }
  }
}

void CPorosimetrySummary::AddPassFailRows(const CJaxtilPreparedData& prepared, CReportOptionsTable& table) const {
  for (const CHGSummaryPassFail& t : m_PassFail) {
    if (!t.enabled) continue;
    const CFmtNum& f = CHGSummaryPassFail::VariableFormat(t.variable);
    const double xRaw = GetTestedValue(t.variable, prepared);
    const double x = ClampShown(f, xRaw);
    const double L = ClampShown(f, t.lower.GetValue());
    const double U = ClampShown(f, t.upper.GetValue());
    const CStr label = t.GetVariableName();
    CFormattedText value;
    CStr note;
    if (!t.lowerOn && !t.upperOn) {
      value = CFormattedText(SmText(IDS_NOT_TESTED));
    } else if (t.lowerOn && L > x) {
      // Only a limit whose switch is on is tested: an upper-only test never
      // fails against the unset lower limit.
      value = CFormattedText(SmText(IDS_LOW));
      value.AddValue(&f, L);
      value.AddValue(&f, ClampShown(f, t.lower.GetValue() - xRaw));
      note = t.textBelow;
    } else if (t.upperOn && x > U) {
      value = CFormattedText(SmText(IDS_HIGH));
      value.AddValue(&f, U);
      value.AddValue(&f, ClampShown(f, xRaw - t.upper.GetValue()));
      note = t.textAbove;
    } else {
      value = CFormattedText(SmText(IDS_PASSED));
    }
    table.AddRow(CFormattedText(label), value);
    if (!note.IsEmpty()) table.AddTextRow(CStr(u" "), note);
  }
}

CReportDataItemBase* CPorosimetrySummary::AddPeakTable(CJaxtilPreparedData& prepared, CReportPageData& page,
                                                       CReportDataItemBase* anchor) const {
  const unsigned n = prepared.GetSegmentCount() > 0 ? prepared.GetPointCount(0) : 0;
  CNumVector<double> V, Lg;
  std::vector<double> D(n), P(n), Vv(n);
  for (unsigned i = 0; i < n; ++i) {
    const CPorosityInfo& r = prepared.GetPoint(0, i);
    Vv[i] = r.At(CPorosityInfo::cumVolume);
    V.Append(Vv[i]);
    D[i] = r.At(CPorosityInfo::poreDiameter);
    P[i] = r.At(CPorosityInfo::particlePercent);
    if (i > 0) Lg.Append(r.At(CPorosityInfo::logDiffVolume));
  }
  const bool poreKind = m_PeakTable.IsPoreSizeKind();
  std::vector<unsigned> peaks, starts, ends;
  std::vector<double> rangeStart, rangeEnd;
  CReportDataItemBase* last = anchor;
  if (m_PeakTable.IsAutomatic()) {
    CReportOptionsTable settings(&page, CFormattedText(SmText(IDS_PEAK_SETTINGS)), 75, 775);
    AddReportValueRowById(settings, IDS_VALLEY, m_PeakTable.valleyPercent, nullptr);
    AddReportValueRowById(settings, IDS_MIN_PEAK, m_PeakTable.minimumPeakPercent, nullptr);
    last = settings.GetItem(anchor);
    if (n >= 2) {
      const SDistributionPeaks runs = FindMonotoneRuns(Lg, V, m_PeakTable.valleyPercent.GetValue() / 100,
                                                       m_PeakTable.minimumPeakPercent.GetValue() / 100);
      for (uint32_t j = 0; j < runs.GetCount(); ++j) {
        peaks.push_back(runs.top[j]);
        starts.push_back(runs.start[j]);
        ends.push_back(runs.end[j]);
      }
    }
  } else {
    m_PeakTable.GetRangeFirstBounds(rangeStart);
    m_PeakTable.GetRangeSecondBounds(rangeEnd);
    const CFmtNum& xf = poreKind ? NHgPoro::HGPoreSizeFmt() : NHgPoro::JaxtilPoreVolumeFmt();
    const std::vector<double>& X = poreKind ? D : P;
    for (size_t k = 0; k < rangeStart.size(); ++k) {
      const double a = rangeStart[k], b = rangeEnd[k];
      std::vector<unsigned> idx;
      for (unsigned i = 0; i < n; ++i) {
        const bool atLeastStart = X[i] >= a || xf.Format(X[i]) == xf.Format(a);
        const bool atMostEnd = b > X[i] || xf.Format(X[i]) == xf.Format(b);
        if (atLeastStart && atMostEnd) idx.push_back(i == 0 ? 0 : i - 1);
      }
      unsigned p = 0, s = 0, e = 0;
      if (!idx.empty() && Lg.GetCount() > 0) {
        s = idx.front();
        e = idx.back() + 1;
        p = s;
        for (unsigned i : idx)
          if (i < Lg.GetCount() && Lg[i] > Lg[p]) p = i;
      }
      peaks.push_back(p);
      starts.push_back(s);
      ends.push_back(e);
    }
  }
  CReportStdTable t(&page, CFormattedText(SmText(IDS_PEAK_TABLE)), 7, 75, 775);
  t.SetUnitsContext(GetHgPoroUnitsContext());
  CReportTableData* item = t.GetItem(last);
  const CFmtNum& xf = poreKind ? NHgPoro::HGPoreSizeFmt() : NHgPoro::JaxtilPoreVolumeFmt();
  const unsigned titles[7] = {IDS_PEAK_NUMBER, IDS_PEAK_END, IDS_PEAK_START, IDS_PEAK_PERCENT,
                              IDS_PEAK_HALF, IDS_PEAK_MAX, IDS_PEAK_VOLUME};
  for (uint16_t c = 0; c < 7; ++c) {
    const bool withUnit = c == 1 || c == 2 || c == 4 || c == 5;
    // The bounds' format adds the unit in force (the pore size's or the
    // volume's), so the title texts lose theirs.
    t.SetColumnTitle(c, CFormattedText(withUnit ? UnitColumnTitle(SmText(titles[c])) : SmText(titles[c])));
    if (withUnit) t.SetColumnFormat(c, xf);
    t.RightAlignColumn(c);
  }
  t.SetColumnFormat(3, NHgPoro::PercentFmt());
  t.SetColumnFormat(6, NHgPoro::JaxtilPoreVolumeFmt());
  t.SetColumnWidth(0, 55);
  const double total = n > 0 ? Vv[n - 1] : 0.0;
  const CStr na = SmText(IDS_NOT_AVAILABLE);
  for (size_t j = 0; j < peaks.size(); ++j) {
    const unsigned p = peaks[j], s = starts[j], e = ends[j];
    const bool rangeMode = !m_PeakTable.IsAutomatic();
    auto at = [&](const std::vector<double>& v, unsigned i) { return i < v.size() ? v[i] : 0.0; };
    t.AddColumnText(0, FormatText(CStr(u"%d"), {static_cast<int64_t>(j + 1)}));
    t.AddColumnNumber(1, rangeMode ? rangeStart[j] : at(D, e));
    t.AddColumnNumber(2, rangeMode ? rangeEnd[j] : at(D, s));
    const double peakVolume = at(Vv, e) - at(Vv, s);
    // A run over data whose total intrusion is zero has no share of it.
    if (total != 0) t.AddColumnNumber(3, peakVolume / total * 100);
    else t.AddColumnText(3, na);
    const bool empty = s == 0 && e == 0 && p == 0;
    if (empty && rangeMode) {
      t.AddColumnNumber(4, (rangeStart[j] + rangeEnd[j]) / 2);
      t.AddColumnNumber(5, rangeStart[j]);
    } else {
      double half = 0;
      prepared.InterpolateColumn(0, CPorosityInfo::cumVolume,
                                 poreKind ? CPorosityInfo::poreDiameter : CPorosityInfo::particlePercent,
                                 (at(Vv, s) + at(Vv, e)) / 2, half);
      t.AddColumnNumber(4, half);
      t.AddColumnNumber(5, poreKind ? at(D, p + 1) : at(P, p + 1));
    }
    t.AddColumnNumber(6, peakVolume);
  }
  return item;
}

CReportDataItemBase* CPorosimetrySummary::BuildPage(unsigned, CJaxtilPreparedData& prepared, CReportPageData& page,
                                                    CReportDataItemBase* anchor) {
  CReportTextData* title = page.AddText();
  title->SetStyle(2);
  title->SetText(CFormattedText(SmText(IDS_TITLE)));
  title->Center();
  title->SetHeightForLines(1);
  title->SetRect(CRect4{75, 0, 775, 25}, false);
  if (anchor) title->PlaceAfter(anchor, 6);
  CReportDataItemBase* last = title;
  const CStr na = SmText(IDS_NOT_AVAILABLE);
  if (AnyPhysicalRow()) {
    CReportOptionsTable table(&page, CFormattedText(SmText(IDS_PHYSICAL)), 75, 775);
    table.SetUnitsContext(GetHgPoroUnitsContext());
    AddPhysicalPropertyRows(prepared, table, false);
    last = table.GetItem(last);
  }
  if (m_ShowGraph) {
    m_Graph.Calculate(prepared);
    for (unsigned i = 0; i < m_Graph.GetDataSetCount(); ++i)
      if (CReportDataItemBase* item = m_Graph.BuildPage(i, prepared, page, last)) last = item;
  }
  const bool shows[3] = {m_ShowTable1, m_ShowTable2, m_ShowTable3};
  for (int i = 0; i < 3; ++i)
    if (shows[i])
      if (CReportDataItemBase* item = m_Tables[i].BuildPage(0, prepared, page, last)) last = item;
  // Secondary values of a run that stopped before computing them are not
  // available; they are never the previous run's.
  auto secondary = [&](const CFormattedText& text) { return m_SecondaryComputed ? text : CFormattedText(na); };
  if (NeedsFractalDimension() || NeedsPoreStructure()) {
    CReportOptionsTable table(&page, CFormattedText(SmText(IDS_PORE_STRUCTURE)), 75, 775);
    table.SetUnitsContext(GetHgPoroUnitsContext());
    const auto on = [&](unsigned i) { return m_PoreStructRows.IsOn(i); };
    if (on(CPoreStructSummary::kPermeability))
      table.AddRow(CFormattedText(SmText(IDS_PERMEABILITY)), secondary(ValueText(m_Permeability)));
    if (on(CPoreStructSummary::kThresholdPressure)) {
      CFormattedText t(FormatText(CStr(u"{%%0%%} (%s)"), {SmText(m_ThresholdEntered ? IDS_ENTERED : IDS_COMPUTED)}));
      t.AddValue(m_ThresholdPressure);
      table.AddRow(CFormattedText(SmText(IDS_THRESHOLD_P)), secondary(t));
    }
    if (on(CPoreStructSummary::kThresholdPoreSize))
      table.AddRow(CFormattedText(SmText(IDS_THRESHOLD_D)), secondary(ValueText(m_ThresholdPoreSize)));
    if (on(CPoreStructSummary::kFormationFactor)) {
      CFormattedText t(FormatText(CStr(u"{%%0-v%%} (%s)"),
                                  {SmText(m_FormationFactorEntered ? IDS_ENTERED : IDS_COMPUTED)}));
      t.AddValue(m_FormationFactor);
      table.AddRow(CFormattedText(SmText(IDS_FORMATION)), secondary(t));
    }
    if (on(CPoreStructSummary::kTortuosityFactor))
      table.AddRow(CFormattedText(SmText(IDS_TORT_FACTOR)), secondary(ValueText(m_TortuosityFactor)));
    if (on(CPoreStructSummary::kTortuosity))
      table.AddRow(CFormattedText(SmText(IDS_TORTUOSITY)), secondary(ValueText(m_Tortuosity)));
    const std::pair<unsigned, double> fractal[2] = {{IDS_FRACTAL1, m_FractalDimension1},
                                                     {IDS_FRACTAL2, m_FractalDimension2}};
    for (int k = 0; k < 2; ++k) {
      if (!on(CPoreStructSummary::kFractal1 + k)) continue;
      CFormattedText t(CStr(u"{%0-v%}"));
      t.AddValue(DFractalDim(fractal[k].second));
      table.AddRow(CFormattedText(SmText(fractal[k].first)), fractal[k].second > 0 ? t : CFormattedText(na));
    }
    if (m_SecondaryComputed) {
      const auto range = prepared.GetPressureRange();
      const CFmtNum& f = m_PoreStructPressureLow.GetFmt();
      if (f.Format(range.first.GetValue()) != m_PoreStructPressureLow.Format() ||
          f.Format(range.second.GetValue()) != m_PoreStructPressureHigh.Format()) {
        CFormattedText t(SmText(IDS_RANGE_PAIR));
        t.AddValue(m_PoreStructPressureLow);
        t.AddValue(m_PoreStructPressureHigh);
        table.AddRow(CFormattedText(SmText(IDS_RANGE_ROW)), t);
      }
    }
    last = table.GetItem(last);
  }
  if (NeedsSecondPhysicalTable()) {
    CReportOptionsTable table(&page, CFormattedText(SmText(IDS_PHYSICAL2)), 75, 775);
    table.SetUnitsContext(GetHgPoroUnitsContext());
    if (m_PhyPropRows.IsOn(CPhyPropSummary::kMayerStowePorosity))
      table.AddRow(CFormattedText(SmText(IDS_MS_POROSITY)), secondary(ValueText(m_MayerStowePorosity)));
    if (m_PhyPropRows.IsOn(CPhyPropSummary::kBreakthroughRatio)) {
      CFormattedText t(CStr(u"{%0-v%}"));
      t.AddValue(m_BreakthroughRatio);
      table.AddRow(CFormattedText(SmText(IDS_MS_RATIO)), secondary(t));
    }
    if (m_PhyPropRows.IsOn(CPhyPropSummary::kCompressibility)) {
      if (!m_SecondaryComputed || (ShowsLikeZero(m_LinearCompressibility) && ShowsLikeZero(m_QuadraticCompressibility))) {
        table.AddIdRow(IDS_LINEAR, na);
        table.AddIdRow(IDS_QUADRATIC, na);
      } else {
        table.AddRow(CFormattedText(SmText(IDS_LINEAR)), ValueText(m_LinearCompressibility));
        table.AddRow(CFormattedText(SmText(IDS_QUADRATIC)), ValueText(m_QuadraticCompressibility));
      }
    }
    if (m_PhyPropRows.IsOn(CPhyPropSummary::kStatedPorosity)) {
      DJaxtilPorosity stated(NHgPoro::JaxtilPorosityFmt().defaultValue);
      double bulk = 0, skeletal = 0;
      DJaxtilPorosity p;
      if (prepared.GetPorosityForGeometry(p, bulk, skeletal)) stated = DJaxtilPorosity(p.GetValue());
      table.AddRow(CFormattedText(SmText(IDS_STATED_POROSITY)), ValueText(stated));
    }
    last = table.GetItem(last);
  }
  if (m_ShowPeakTable) last = AddPeakTable(prepared, page, last);
  bool anyTest = false;
  for (const auto& t : m_PassFail) anyTest = anyTest || t.enabled;
  if (anyTest) {
    CReportOptionsTable table(&page, CFormattedText(SmText(IDS_PASS_FAIL)), 75, 775);
    table.SetUnitsContext(GetHgPoroUnitsContext());
    AddPassFailRows(prepared, table);
    last = table.GetItem(last);
  }
  return last;
}

CReportDataItemBase* CPorosimetrySummary::AddOptionsTable(bool withLabels, CReportPageData& page,
                                                          CReportDataItemBase* anchor) {
  auto t1 = CReportOptionsTable::CreateWithLabels(withLabels, &page, CFormattedText(SmText(IDS_TITLE)), 75, 775);
  if (!t1) return anchor;
  t1->SetUnitsContext(GetHgPoroUnitsContext());
  t1->AddBoolRow(20162, m_ShowTotalIntrusion);
  t1->AddBoolRow(20163, m_ShowTotalPoreArea);
  t1->AddBoolRow(20164, m_ShowMedianDiameters);
  t1->AddBoolRow(20165, m_ShowAverageDiameter);
  t1->AddBoolFormattedRow(LabelWith(20166, {m_BulkDensityPressure}), m_ShowBulkDensity);
  t1->AddBoolFormattedRow(LabelWith(20167, {m_ApparentDensityPressure}), m_ShowApparentDensity);
  t1->AddBoolRow(20168, m_ShowPorosity);
  t1->AddBoolRow(20169, m_ShowGraph);
  t1->AddBoolRow(20170, m_ShowTable1);
  t1->AddBoolRow(20171, m_ShowTable2);
  t1->AddBoolRow(20172, m_ShowTable3);
  t1->AddBoolRow(20173, m_ShowPeakTable);
  CReportDataItemBase* last = t1->GetItem(anchor);
  auto t2 = CReportOptionsTable::CreateWithLabels(withLabels, &page, CFormattedText(SmText(IDS_PASS_FAIL)), 75, 775);
  t2->SetUnitsContext(GetHgPoroUnitsContext());
  for (int i = 0; i < 4; ++i) {
    const CHGSummaryPassFail& t = m_PassFail[i];
    t2->AddTextRow(FormatText(CStr(u"%s %d:"), {SmText(IDS_PASS_FAIL), static_cast<int64_t>(i + 1)}),
                   t.enabled ? t.GetVariableName() : SmText(10349));
    if (!t.enabled) continue;
    const CFmtNum& f = CHGSummaryPassFail::VariableFormat(t.variable);
    if (t.upperOn) {
      AddReportValueRowById(*t2, 19984, TFormattedNumeric<double>(&f, ClampShown(f, t.upper.GetValue())), nullptr);
      t2->AddIdRow(19985, t.textAbove);
    }
    if (t.lowerOn) {
      AddReportValueRowById(*t2, 19986, TFormattedNumeric<double>(&f, ClampShown(f, t.lower.GetValue())), nullptr);
      t2->AddIdRow(19987, t.textBelow);
    }
  }
  last = t2->GetItem(last);
  if (m_ShowGraph) last = m_Graph.AddOptionsTable(withLabels, page, last);
  const bool shows[3] = {m_ShowTable1, m_ShowTable2, m_ShowTable3};
  for (int i = 0; i < 3; ++i)
    if (shows[i]) last = m_Tables[i].AddOptionsTable(withLabels, page, last);
  auto t4 = CReportOptionsTable::CreateWithLabels(withLabels, &page, CFormattedText(SmText(20180)), 75, 775);
  for (unsigned i = 0; i < CPoreStructSummary::kCount; ++i) t4->AddBoolRow(20181 + i, m_PoreStructRows.IsOn(i));
  last = t4->GetItem(last);
  auto t5 = CReportOptionsTable::CreateWithLabels(withLabels, &page, CFormattedText(SmText(20175)), 75, 775);
  for (unsigned i = 0; i < CPhyPropSummary::kCount; ++i) t5->AddBoolRow(20176 + i, m_PhyPropRows.IsOn(i));
  return t5->GetItem(last);
}
