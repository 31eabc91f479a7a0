// A synthetic porosimetry sample written by the family's own classes:
// cylindrical pores log-normal in diameter (median D0, log spread sigma,
// total specific volume Vt) intruded on the pressure table of a new
// sample, then extruded down its falling rows keeping a share of the
// mercury. The masses give a bulk volume of 1 mL.
#pragma once
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "documents/SampleMass.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"

namespace zadtest {

struct SHgPoroSynthetic {
  double d0 = 1000;       // angstrom
  double sigma = 0.8;     // of ln D
  double vt = 0.8;        // mL/g
  double retained = 0.35; // share of the intruded volume left after extrusion
  double mass = 0.5;      // g
  double penMass = 60, penVolume = 6;
  double stemVolume = 0;  // mL; 0 keeps the penetrometer's default
  uint16_t status = SAMPLE_STATUS_UNFINISHED;
  double hgDensity = 13.5335;
  CStr description = CStr(u"Synthetic alumina");
  // When set, the specific intruded volume at a pressure (psia) in place of
  // the log-normal pores.
  std::function<double(double)> volumeAt;
  // Filled by the writer: the raw points as stored (psia, mL absolute).
  std::vector<double> pressures, volumes;
  std::vector<int> runs;
  double washburn = 0;
};

inline double HgPoroNormalCdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// The specific volume intruded at p: every pore wider than K / p.
inline double HgPoroSyntheticVolume(const SHgPoroSynthetic& s, double k, double p) {
  return s.vt * (1.0 - HgPoroNormalCdf((std::log(k / p) - std::log(s.d0)) / s.sigma));
}

// Writes the sample to path; false when the program's own writer refuses.
inline bool WriteHgPoroSyntheticSample(const CFileSpec& path, SHgPoroSynthetic& s) {
  std::unique_ptr<CJaxtilSample> sample(CJaxtilSample::CreateAndLoad(path, HRX_EDIT));
  if (!sample || !sample->IsValid()) return false;
  CJaxtilSampleInfo& info = *sample->GetJaxtilSampleInfo();
  info.SetDescription(s.description);
  info.GetMass().SetSampleMass(s.mass);
  CJaxtilPenetrometerProp& pen = *sample->GetPenetrometerProp();
  pen.AssemblyMass.SetValue(s.penMass);
  pen.PenVolume.SetValue(s.penVolume);
  if (s.stemVolume > 0) pen.StemVolume.SetValue(s.stemVolume);
  CJaxtilAnalysisCond& cond = *sample->GetAnalysisCond();
  cond.MercuryProperties->DensityType = CMercuryProperties::kFixedDensity;
  cond.MercuryProperties->Density.SetValue(s.hgDensity);
  // Bulk volume 1 mL: the mercury fills the rest of the penetrometer.
  info.AssemblyMass.SetValue(s.penMass + s.mass + (s.penVolume - 1.0) * s.hgDensity);
  s.washburn = cond.GetWashburnFactor(true);
  const double k = s.washburn;
  const double constant = pen.PenConstant.GetValue();
  CIntrusionData& data = sample->GetJaxtilCollectedData()->IntrusionData;
  data.Clear();
  s.pressures.clear();
  s.volumes.clear();
  s.runs.clear();
  const CJaxtilPressureTable& table = cond.PressureTable;
  double top = 0, vTop = 0;
  bool falling = false;
  for (size_t i = 0; i < table.GetCount(); ++i) {
    const double p = table.GetAt(i).Pressure.GetValue();
    if (i > 0 && p < table.GetAt(i - 1).Pressure.GetValue()) falling = true;
    double v;
    if (!falling) {
      v = s.volumeAt ? s.volumeAt(p) : HgPoroSyntheticVolume(s, k, p);
      top = p;
      vTop = v;
    } else {
      // Extrusion leaves a share behind; the curve joins the intrusion's top.
      const double share = HgPoroSyntheticVolume(s, k, p) / HgPoroSyntheticVolume(s, k, top);
      v = vTop * (s.retained + (1.0 - s.retained) * share);
    }
    const double absolute = v * s.mass;
    const uint16_t n = data.GetPointCount();
    data.AddPoint(n, p, absolute / (-0.001 * constant), 60000u * n, false);
    s.pressures.push_back(p);
    s.volumes.push_back(absolute);
    s.runs.push_back(falling ? 1 : 0);
  }
  data.FindSegments(pen.GetConstants());
  sample->SetStatus(s.status);
  return sample->SaveAs(CFileSpec()) != 0;
}

}  // namespace zadtest
