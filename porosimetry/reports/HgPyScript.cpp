#include "porosimetry/reports/HgPyScript.h"

#include <limits>

#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/MercuryProperties.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/PorosimetrySummary.h"
#include "reports/python/UDRParams.h"

namespace NHgPoro {

namespace {

constexpr double kNotEntered = std::numeric_limits<double>::quiet_NaN();

}  // namespace

CPyScript::SData CPyScript::SData::FromPrepared(const CJaxtilPreparedData& prep) {
  SData d;
  const CJaxtilPenetrometerProp* pen = prep.GetPenetrometerProp();
  d.sampleTexts["sample description"] = prep.GetDescription();
  d.sampleNumbers["sample mass"] = prep.GetSampleMass();
  d.sampleNumbers["assembly mass"] = prep.GetAssemblyMass();
  d.sampleNumbers["penetrometer mass"] = pen ? pen->AssemblyMass.GetValue() : 0.0;
  d.sampleNumbers["penetrometer volume"] = pen ? pen->PenVolume.GetValue() : 0.0;
  d.sampleNumbers["stem volume used"] = prep.m_percentStemUsed;
  const CJaxtilAnalysisCond* cond = prep.GetAnalysisConditions();
  const CMercuryProperties* hg = cond ? cond->MercuryProperties.get() : nullptr;
  d.mercuryNumbers["advancing contact angle"] = hg ? hg->AdvancingContactAngle.GetValue() : 0.0;
  d.mercuryNumbers["receding contact angle"] = hg ? hg->RecedingContactAngle.GetValue() : 0.0;
  d.mercuryNumbers["density"] = prep.GetMercuryDensity();
  d.mercuryNumbers["surface tension"] = hg ? hg->SurfaceTension.GetValue() : 0.0;
  d.mercuryNumbers["linear compressibility coefficient"] = hg ? hg->LinearCompressibility.GetValue() : 0.0;
  d.mercuryNumbers["quadratic compressibility coefficient"] = hg ? hg->QuadraticCompressibility.GetValue() : 0.0;
  const CJaxtilMaterialProp* m = prep.GetMaterialProp();
  d.materialTexts["material name"] = m ? m->Description : CStr();
  d.materialNumbers["bet surface area"] = m ? m->BetSurfaceArea.GetValue() : 0.0;
  const bool densities = m && m->HasDensities;
  d.materialNumbers["bulk density"] = densities ? m->BulkDensity.GetValue() : kNotEntered;
  d.materialNumbers["true density"] = densities ? m->TrueDensity.GetValue() : kNotEntered;
  d.materialNumbers["particle density"] = densities ? m->ParticleDensity.GetValue() : kNotEntered;
  d.materialNumbers["conductivity factor"] =
      m && m->HasConductivityFactor ? m->ConductivityFactor.GetValue() : kNotEntered;
  d.materialNumbers["threshold pressure"] = m && m->HasThresholdPressure ? m->ThresholdPressure.GetValue() : kNotEntered;
  d.materialNumbers["linear compressibility coefficient"] = m ? m->LinearCompressibility.GetValue() : 0.0;
  d.materialNumbers["quadratic compressibility coefficient"] = m ? m->QuadraticCompressibility.GetValue() : 0.0;
  const size_t n = prep.GetTableSize();
  d.pressures.reserve(n);
  d.diameters.reserve(n);
  d.volumes.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const CPorosityInfo& r = prep.GetTableRecord(i);
    d.pressures.push_back(r.At(CPorosityInfo::pressure));
    d.diameters.push_back(r.At(CPorosityInfo::poreDiameter));
    d.volumes.push_back(r.At(CPorosityInfo::cumVolume));
  }
  for (unsigned s = 0; s < prep.GetSegmentCount(); ++s) d.startIndices.push_back(prep.GetSegmentStart(s));
  return d;
}

CPyScript::CPyScript(CUDRSubReport::Ptr outputs, const CStr& title, const CStr& scriptText,
                     const CJaxtilPreparedData& prep, const CPorosimetrySummary* summary)
    : CUDRScriptBase(std::move(outputs), title, scriptText) {
  data_.push_back(std::make_shared<SData>(SData::FromPrepared(prep)));
  auto results = std::make_shared<SReportResults>(CStr(u"hgsum"));
  if (summary) summary->FillResultMap(results->values);
  results_.push_back({results});
}

CPyScript::~CPyScript() = default;

bool CPyScript::FillParams(CPyDict params) {
  CPyDict intrusion = params.AddDict("Intrusion");
  CPyDict info = params.AddDict("SampleInfo");
  CPyDict report = params.AddDict("ReportData");
  CPyDict material = params.AddDict("MaterialProperties");
  CPyDict mercury = params.AddDict("MercuryProperties");
  for (size_t i = 0; i < data_.size(); ++i) {
    const SData& d = *data_[i];
    const auto key = static_cast<int64_t>(i);
    CPyDict si = info.AddDictAt(key);
    for (const auto& [k, v] : d.sampleNumbers) si.SetFloat(k.c_str(), v);
    for (const auto& [k, v] : d.sampleTexts) si.SetText(k.c_str(), v);
    CPyDict mp = material.AddDictAt(key);
    for (const auto& [k, v] : d.materialNumbers) mp.SetFloat(k.c_str(), v);
    for (const auto& [k, v] : d.materialTexts) mp.SetText(k.c_str(), v);
    CPyDict hg = mercury.AddDictAt(key);
    for (const auto& [k, v] : d.mercuryNumbers) hg.SetFloat(k.c_str(), v);
    CPyDict in = intrusion.AddDictAt(key);
    in.SetFloatList("pressure", d.pressures);
    in.SetFloatList("diameter", d.diameters);
    in.SetFloatList("volume", d.volumes);
    CPyList starts = in.AddList("start index");
    for (uint32_t s : d.startIndices) starts.AppendInt(s);
    CPyDict rd = report.AddDictAt(key);
    if (i < results_.size())
      for (const auto& r : results_[i])
        if (r) MakeReportResultDict(rd, r->name, *r);
  }
  return true;
}

}  // namespace NHgPoro
