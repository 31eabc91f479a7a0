#include "porosimetry/LPEvacuation.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace {

template <class Q>
void ResetClamped(Q& q) {
  q = Q();
  q.SetValue(std::clamp(q.GetValue(), static_cast<decltype(q.GetValue())>(q.GetFmt().minimum),
                        static_cast<decltype(q.GetValue())>(q.GetFmt().maximum)));
}

}  // namespace

const CLPEvacuation::SPreset& CLPEvacuation::Preset(uint16_t sampleType) {
  // Filled on first use, after the descriptors whose defaults they copy.
  static const SPreset presets[2] = {
      {3.0, 900, 50, 5, NHgPoro::MediumCrossoverPressureFmt().defaultValue,
       NHgPoro::MediumCrossoverVacuumFmt().defaultValue, kGaugeNone},
      {1.5, 200, 50, 5, NHgPoro::MediumCrossoverPressureFmt().defaultValue,
       NHgPoro::MediumCrossoverVacuumFmt().defaultValue, kGaugeNone}};
  return presets[sampleType == 0 ? 0 : 1];
}

void CLPEvacuation::Reset() {
  SampleType = kPreset1;
  CrossoverGauge = kGaugePressure;
  ResetClamped(EvacRate);
  ResetClamped(MediumCrossoverPressure);
  ResetClamped(MediumCrossoverVacuum);
  ResetClamped(FastCrossover);
  ResetClamped(EvacPressure);
  ResetClamped(EvacTime);
}

bool CLPEvacuation::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  if (v >= 3) {
    ref.Value(SampleType);
    ::Serialize(ref, EvacRate);
    ref.Value(CrossoverGauge);
    ::Serialize(ref, MediumCrossoverPressure);
    ::Serialize(ref, MediumCrossoverVacuum);
    ::Serialize(ref, FastCrossover);
    ::Serialize(ref, EvacTime);
    ::Serialize(ref, EvacPressure);
  } else if (v == 2) {
    SampleType = kCustom;
    ::Serialize(ref, EvacRate);
    CrossoverGauge = kGaugePressure;
    ::Serialize(ref, MediumCrossoverPressure);
    MediumCrossoverVacuum = DMediumCrossoverVacuum();
    ::Serialize(ref, FastCrossover);
    ::Serialize(ref, EvacTime);
    ::Serialize(ref, EvacPressure);
  } else {
    Reset();
    SampleType = kCustom;
    ::Serialize(ref, EvacTime);
    ::Serialize(ref, EvacPressure);
    ::Serialize(ref, MediumCrossoverPressure);
  }
  const CFmtNum& f = MediumCrossoverPressure.GetFmt();
  MediumCrossoverPressure.SetValue(std::clamp(MediumCrossoverPressure.GetValue(), f.minimum, f.maximum));
  return ref.IsGood();
}

bool CLPEvacuation::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ref.Value(SampleType);
  ::Serialize(ref, EvacRate);
  ref.Value(CrossoverGauge);
  ::Serialize(ref, MediumCrossoverPressure);
  ::Serialize(ref, MediumCrossoverVacuum);
  ::Serialize(ref, FastCrossover);
  ::Serialize(ref, EvacTime);
  ::Serialize(ref, EvacPressure);
  return ref.IsGood();
}

DHGEvacPressure CLPEvacuation::GetEvacPressure() const {
  if (SampleType == kCustom) return EvacPressure;
  return DHGEvacPressure(Preset(SampleType).evacPressure);
}

UEvacTime CLPEvacuation::GetEvacTime() const {
  if (SampleType == kCustom) return EvacTime;
  return UEvacTime(Preset(SampleType).evacTime);
}
