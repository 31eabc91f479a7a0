#include "chemi/dynamic/reports/FlowChemSPCRecords.h"

#include <algorithm>
#include <cmath>

#include "chemi/dynamic/reports/ActiveSurfacePeakCalc.h"
#include "chemi/dynamic/reports/BETRpt.h"
#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/ExperimentPeakValues.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "core/FormatText.h"
#include "chemi/dynamic/reports/HeatRpt.h"
#include "chemi/dynamic/reports/LoopCalRpt.h"
#include "chemi/dynamic/reports/PulseChemi.h"
#include "models/ActiveSurfaceCalc.h"
#include "models/GasLaw.h"
#include "documents/SampleBase.h"
#include "documents/SampleInformation.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportOptionsBase.h"

namespace NFlowChemSPC {

namespace {

constexpr double kAvogadro = 6.02214129e23;
using NGasLaw::kT0;
constexpr double kMolarVolumeNm = 2.2414e22;
// Experiment types whose peaks have no meaningful detector maximum.
constexpr uint16_t kNoSignalTypes[] = {6, 11};

std::set<int>& SourcesRun() {
  static std::set<int> run;
  return run;
}

// The chosen variables by id (the first of each id; a list holds each id once).
struct SChosen {
  std::vector<std::shared_ptr<CBaseSPCVariable>> vars;
  const CBaseSPCVariable* Find(uint16_t id) const {
    for (const auto& v : vars)
      if (v && v->GetId() == id) return v.get();
    return nullptr;
  }
  void Set(CSPCData& record, uint16_t id, double value) const {
    // Every variable of that id, so a repeated id cannot miss its value.
    for (const auto& v : vars)
      if (v && v->GetId() == id) record.SetVariableValue(*v, value);
  }
  void Set(CSPCData& record, const std::map<uint16_t, double>& values) const {
    for (const auto& [id, value] : values) Set(record, id, value);
  }
};

template <typename T>
T* FindSource(CReportListBase* list, uint16_t listId) {
  CReportTypeBase* type = list ? list->FindById(listId) : nullptr;
  return dynamic_cast<T*>(type);
}

void FillPeak(const SChosen& chosen, CSPCData& record, const CExperiment& x, size_t k, double mass) {
  chosen.Set(record, 111, static_cast<double>(k + 1));
  chosen.Set(record, 112, x.GetPeakMaxTemperature(k).GetValue());
  chosen.Set(record, 113, x.GetPeakAreaValue(k).GetValue());
  const uint16_t type = x.GetExperimentType();
  if (std::find(std::begin(kNoSignalTypes), std::end(kNoSignalTypes), type) == std::end(kNoSignalTypes))
    chosen.Set(record, 114, std::fabs(x.GetPeakHeightAboveBaseline(k).GetValue()));
  if (NExperimentPeaks::UsesCalibration(x) && mass > 0) chosen.Set(record, 115, x.GetPeakVolume(k).GetValue() / mass);
  chosen.Set(record, 118, std::fabs(x.GetPeakFlowQuantity(k).GetValue()));
  chosen.Set(record, 119, x.GetPeakStartTemperature(k).GetValue());
  chosen.Set(record, 120, x.GetPeakEndTemperature(k).GetValue());
  chosen.Set(record, 121, x.GetPeakRampRate(k).GetValue());
  chosen.Set(record, 122, x.GetPeakStartTime(k).GetValue());
  chosen.Set(record, 123, x.GetPeakEndTime(k).GetValue());
}

// The BET values of one experiment's single-point result (ids 144-152);
// nothing without points.
void FillExperimentBET(const SChosen& chosen, CSPCData& record, const CSingleExpBETCalc& calc) {
  if (calc.points.empty()) return;
  const SBETPoint& last = calc.points.back();
  chosen.Set(record, 144, last.concentration);
  chosen.Set(record, 145, last.relativePressure);
  chosen.Set(record, 146, last.quantity);
  chosen.Set(record, 147, last.transform);
  chosen.Set(record, 148, calc.ambientPressure);
  chosen.Set(record, 149, calc.saturationPressure);
  chosen.Set(record, 150, calc.crossSection);
  const double monolayer = (1 - last.relativePressure) * last.quantity;
  chosen.Set(record, 151, monolayer);
  chosen.Set(record, 152, monolayer * calc.crossSection * kAvogadro / kMolarVolumeNm);
}

}  // namespace

std::map<uint16_t, double> SampleBETValues(const CMultiExpBETCalc& calc) {
  if (calc.points.empty()) return {};
  // The fit record is the regression, or the shared default calculation
  // (all results 0) when there is none; its 7th value is the surface area,
  // its 14th the monolayer volume, whatever the regression's status.
  const CNumBETCalculation& fit = calc.GetCalculation();
  return {{148, calc.ambientPressure},
          {149, calc.saturationPressure},
          {150, calc.crossSection},
          {151, fit.GetVm()},
          {152, fit.GetSurfaceArea()}};
}

std::map<uint16_t, double> LoopExperimentValues(const CLoopCalCalc& calc) {
  std::map<uint16_t, double> v;
  v[103] = calc.GetLoopTemperature();
  // An ambient temperature of 0 K stands for none: the value shown is 273.15.
  v[104] = calc.HasAmbientTemperature() ? calc.GetAmbientTemperature() : kT0;
  v[105] = calc.GetAmbientPressure();
  v[106] = calc.GetCalAreaMean();
  v[107] = calc.GetLoopAreaMean();
  if (calc.IsPeakAnalysisMode()) {
    // The loop volume divides by the calibration area, the ambient
    // temperature and the loop pressure, at standard conditions also by the
    // loop temperature: with any of them 0 there is no volume to follow.
    if (calc.HasVolumes()) {
      v[109] = calc.GetLoopVolume();
      if (std::fabs(calc.GetLoopTemperature() + kT0) > CLoopCalCalc::kZeroKelvin) v[108] = calc.GetLoopVolumeStp();
    }
  } else {
    v[108] = calc.GetMeanLoopVolumeStp();
    v[109] = calc.GetMatchedLoopVolume();
  }
  return v;
}

std::map<uint16_t, double> LoopPeakValues(const CLoopCalCalc& calc, size_t k) {
  std::map<uint16_t, double> v;
  if (calc.IsPeakAnalysisMode() && k < calc.GetCalRows().size() + calc.GetLoopRows().size()) {
    v[124] = calc.GetInjectionVolume();
    if (calc.HasAmbientTemperature()) v[125] = calc.GetCalInjectionVolumeStp();
    return v;
  }
  // A peak beyond the pulses the result evaluated takes the per-peak lists'
  // entries where they have one.
  if (k < calc.GetCalInjectionVolumes().size()) v[124] = calc.GetCalInjectionVolumes()[k];
  if (k < calc.GetCalInjectionVolumesStp().size()) v[125] = calc.GetCalInjectionVolumesStp()[k];
  return v;
}

std::map<uint16_t, double> HeatValues(const CDynamicHeatCalc& calc) {
  // With fewer than two usable points the fit holds zeros, which is what
  // the family has always reported for them.
  return {{153, calc.GetHeat()},      {154, calc.GetHeatError()},      {155, calc.GetSlope()},
          {156, calc.GetSlopeError()}, {157, calc.GetIntercept()},      {158, calc.GetInterceptError()},
          {159, calc.GetCorrelationCoefficient()}};
}

std::map<uint16_t, double> PulseExperimentValues(const CActiveSurfacePeakCalc& calc, uint16_t peaks) {
  std::map<uint16_t, double> v;
  v[126] = static_cast<double>(std::min<size_t>(calc.GetPeakPoints().size(), peaks));
  const std::shared_ptr<CActiveSurfaceCalc> metal = calc.GetActiveSurfaceCalc();
  if (metal) {
    if (metal->MetalNames().size() == 1) {
      const MetalTable& table = calc.GetMetalTable();
      const uint16_t i = table.FindMetal(metal->MetalNames().front());
      if (i != MetalTable::kNotFound && i < table.GetCount()) {
        const Metal& row = table.GetAt(i);
        v[127] = row.percentOfSample.GetValue();
        v[128] = row.percentReduced.GetValue();
        v[129] = static_cast<double>(row.metalAtoms.GetValue());
        v[130] = static_cast<double>(row.oxygenAtoms.GetValue());
        v[131] = row.atomicWeight.GetValue();
      }
    }
    v[132] = metal->GetStoichiometry();
    v[133] = metal->GetCrossSection();
    v[134] = metal->GetDensity();
  }
  v[135] = calc.GetLoopTemperature();
  v[136] = calc.GetPressure();
  v[137] = calc.GetInjectionVolumeStp();
  v[138] = calc.GetTotalUptake();
  // Without a metal record (no metal of the sample has a loading) the
  // dispersion, metal areas and crystallite sizes are 0, as the calculation
  // itself answers them.
  v[139] = calc.GetDispersion();
  v[140] = calc.GetMetalAreaPerSample();
  v[141] = calc.GetMetalAreaPerMetal();
  v[142] = calc.GetCrystalliteSizeFactor6();
  v[143] = calc.GetCrystalliteSizeFactor5();
  v[160] = v[139] / 100;
  return v;
}

std::map<uint16_t, double> PulsePeakValues(const CActiveSurfacePeakCalc& calc, size_t k, uint16_t peaks) {
  std::map<uint16_t, double> v;
  // A peak's values: the rows of injections without a peak are no peak's.
  const std::vector<SUptakePoint> points = calc.GetPeakPoints();
  if (points.size() != peaks || k >= points.size()) return v;
  v[116] = points[k].uptake;
  v[117] = points[k].cumulative;
  // The loop volume the peak's injection dosed from.
  v[124] = points[k].injectionVolume;
  return v;
}

std::set<int> GroupsOf(uint16_t id) {
  if (id == 100) return {kGroupSample};
  if (id == 101 || id == 102) return {kGroupExperiment};
  if (id >= 103 && id <= 109) return {kGroupLoop};
  if (id == 116 || id == 117) return {kGroupPulse, kGroupPeak};
  // A pulse experiment's peaks read their injection volume from the pulse report.
  if (id == 124) return {kGroupLoop, kGroupPulse, kGroupPeak};
  if (id == 125) return {kGroupLoop, kGroupPeak};
  if (id >= 110 && id <= 123) return {kGroupPeak};
  if ((id >= 126 && id <= 143) || id == 160) return {kGroupPulse};
  if (id >= 144 && id <= 152) return {kGroupBET};
  if (id >= 153 && id <= 159) return {kGroupHeat};
  return {};
}

const std::set<int>& LastSourcesRun() { return SourcesRun(); }

std::vector<std::shared_ptr<CSPCData>> MakeSampleRecords(const CFileSpec& file,
                                                         const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) {
  SourcesRun().clear();
  auto sampleRecord = std::make_shared<CSPCData>(file);
  const CFileSpec spec = sampleRecord->GetFileSpec();
  if (!spec.FolderExists() || !spec.FileExists()) return {};

  std::unique_ptr<CFlowChemSample> sample(CreateFlowChemSample(spec, HRX_READER, true));
  if (!sample || !sample->IsValid() || sample->GetStatus() == SAMPLE_STATUS_NEW) return {};
  CSampleInformationBase* info = sample->GetSampleInfo();
  CChemLibCollectedData* data = sample->GetChemCollectedData();
  if (!info || !data) return {};

  const SChosen chosen{vars};
  sampleRecord->AssignText(info->GetDescription());
  // A sample without an end time stays undated rather than dated 1970.
  const int64_t end = data->GetEndTime().ToTime();
  if (end > 0) sampleRecord->ResetWithTime(end);
  const std::shared_ptr<CExperimentList> experiments = data->BuildExperimentGroups();

  const double mass = info->GetSampleMass().GetValue();
  chosen.Set(*sampleRecord, 100, mass);

  std::set<int> groups;
  for (const auto& v : vars)
    if (v) for (int g : GroupsOf(v->GetId())) groups.insert(g);

  auto* options = dynamic_cast<CReportOptionsBase*>(sample->GetReportOptions());
  CReportListBase* list = options ? options->GetReportList() : nullptr;
  CBETRpt* bet = nullptr;
  if (groups.count(kGroupBET))
    if (auto* type = FindSource<CBETRpt>(list, kBETListId); type && type->PrepareCalcs(*sample)) {
      bet = type;
      SourcesRun().insert(kGroupBET);
    }
  CLoopCalRpt* loop = nullptr;
  if (groups.count(kGroupLoop))
    if (auto* type = FindSource<CLoopCalRpt>(list, kLoopListId); type && type->PrepareCalcs(*sample)) {
      loop = type;
      SourcesRun().insert(kGroupLoop);
    }
  if (groups.count(kGroupHeat))
    if (auto* type = FindSource<CHeatRpt>(list, kHeatListId); type && type->PrepareCalcs(*sample)) {
      SourcesRun().insert(kGroupHeat);
      if (const auto calc = type->GetHeatCalc()) chosen.Set(*sampleRecord, HeatValues(*calc));
    }
  CPulseChemi* pulse = nullptr;
  if (groups.count(kGroupPulse))
    if (auto* type = FindSource<CPulseChemi>(list, kPulseListId); type && type->PrepareCalcs(*sample)) {
      pulse = type;
      SourcesRun().insert(kGroupPulse);
    }
  // The pulse result of experiment m.
  auto pulseOf = [&pulse](size_t m) -> const CActiveSurfacePeakCalc* {
    if (!pulse) return nullptr;
    for (const auto& calc : pulse->GetCalcs())
      if (calc && calc->GetHeading().index >= 0 && static_cast<size_t>(calc->GetHeading().index) == m)
        return calc.get();
    return nullptr;
  };
  // The loop result of experiment m (each result names its experiment).
  auto loopOf = [&loop](size_t m) -> const CLoopCalCalc* {
    if (!loop) return nullptr;
    for (const auto& calc : loop->GetCalcs())
      if (calc && calc->GetHeading().index >= 0 && static_cast<size_t>(calc->GetHeading().index) == m)
        return calc.get();
    return nullptr;
  };

  std::vector<std::shared_ptr<CSPCData>> experimentRecords, peakRecords;
  const size_t count = experiments ? std::min<size_t>(experiments->GetCount(), 0xFFFF) : 0;
  for (size_t m = 0; m < count; ++m) {
    auto record = std::make_shared<CSPCData>(sampleRecord);
    experimentRecords.push_back(record);
    CExperiment* x = experiments->GetAt(m);
    if (!x) continue;
    const CStr name = FormatTextWith(CStr(u"%u: %s"), static_cast<unsigned>(x->GetNumber()) + 1u,
                                     x->GetDescription().ToWide());
    record->AssignText(name);
    if (end > 0) record->ResetWithTime(end);
    if (groups.count(kGroupExperiment)) {
      chosen.Set(*record, 101, x->InterpolateChannelAtTime(x->GetStartMinutes()));
      chosen.Set(*record, 102, x->GetInitialValue());
    }
    const uint16_t peaks = x->GetPeakCount();
    if (!groups.count(kGroupPeak) || peaks == 0) continue;
    uint16_t n = peaks;
    for (const auto& v : vars)
      if (v && v->GetId() == kPeakLimitId) {
        const double p = v->GetParameter();
        // The parameter as an unsigned 16-bit count; one that stands for no
        // count (negative, not a number) limits nothing.
        const uint16_t limit =
            std::isfinite(p) && p >= 0 ? static_cast<uint16_t>(std::min(std::trunc(p), 65535.0)) : uint16_t{0xFFFF};
        n = std::min(n, limit);
      }
    for (uint16_t k = 0; k < n; ++k) {
      auto peak = std::make_shared<CSPCData>(record);
      peakRecords.push_back(peak);
      peak->AssignText(name);
      if (end > 0) peak->ResetWithTime(end);
      FillPeak(chosen, *peak, *x, k, mass);
      if (x->GetExperimentType() == CLoopCalRpt::kExperimentType)
        if (const CLoopCalCalc* calc = loopOf(m)) chosen.Set(*peak, LoopPeakValues(*calc, k));
      if (x->GetExperimentType() == CPulseChemi::kExperimentType)
        if (const CActiveSurfacePeakCalc* calc = pulseOf(m)) chosen.Set(*peak, PulsePeakValues(*calc, k, peaks));
    }
  }

  if (bet) {
    if (const auto multi = bet->GetMultiExpCalc()) chosen.Set(*sampleRecord, SampleBETValues(*multi));
    for (const auto& single : bet->GetSingleExpCalcs())
      if (single && single->GetIndex() >= 0 && static_cast<size_t>(single->GetIndex()) < experimentRecords.size())
        FillExperimentBET(chosen, *experimentRecords[static_cast<size_t>(single->GetIndex())], *single);
  }

  if (loop)
    for (size_t m = 0; m < experimentRecords.size(); ++m)
      if (const CLoopCalCalc* calc = loopOf(m)) chosen.Set(*experimentRecords[m], LoopExperimentValues(*calc));

  if (pulse)
    for (size_t m = 0; m < experimentRecords.size(); ++m)
      if (const CActiveSurfacePeakCalc* calc = pulseOf(m)) {
        CExperiment* x = experiments->GetAt(m);
        chosen.Set(*experimentRecords[m], PulseExperimentValues(*calc, x ? x->GetPeakCount() : uint16_t{0}));
      }

  std::vector<std::shared_ptr<CSPCData>> out;
  if (!sampleRecord->IsEmpty()) out.push_back(sampleRecord);
  for (auto& r : experimentRecords)
    if (!r->IsEmpty()) out.push_back(r);
  for (auto& r : peakRecords)
    if (!r->IsEmpty()) out.push_back(r);
  return out;
}

}  // namespace NFlowChemSPC
