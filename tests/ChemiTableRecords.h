// Stored forms of the chemisorption table records, put together field by
// field from their layouts: the TCD calibration (versions 1 to 8), the
// stoichiometry parameters (1 and 2) and the metal (1 to 5). Gas
// descriptions are given as their stored bytes by the caller. The common
// sample-information body as version 17 stores it (the flow-chemisorption
// information and the older models' record share it).
#pragma once
#include <array>
#include <string>

#include "documents/TimeDate.h"
#include "tests/RecordBytes.h"

namespace zadtest {

struct SCalibrationFields {
  uint16_t peakArea = 1;
  std::u16string name = u"CAL7";
  std::u16string title = u"Argon loop";
  uint16_t degree = 2;
  uint16_t throughOrigin = 1;
  std::array<double, 6> coeff{0.5, 2.0, 0.25, 0, 0, 0};
  double flowRate = 25.0;
  uint16_t calType = 1;
  std::string gas1, gas2, gas3;  // stored gas descriptions
  uint16_t massSpec = 1;
  uint16_t inverted = 1;
  double scale = 0.75;
};

// The calibration record (version byte and body) as version v stores it.
inline std::string CalibrationRecord(uint8_t v, const SCalibrationFields& f) {
  CRecordBytes b;
  b.U8(v);
  if (v >= 2) b.U16(f.peakArea);
  if (v <= 3) {
    std::string n(f.name.begin(), f.name.end()), t(f.title.begin(), f.title.end());
    b.Ansi(n, 9).Ansi(t, 51).U16(f.degree);
    if (v == 3) b.U16(f.throughOrigin);
  } else {
    b.Str(f.name).Str(f.title).U16(f.degree).U16(f.throughOrigin);
  }
  for (double c : f.coeff) b.F64(c);
  if (v >= 5) {
    b.F64(f.flowRate).U16(f.calType).Raw(f.gas1).Raw(f.gas2);
    if (v >= 8) b.Raw(f.gas3);
  }
  if (v >= 6) b.U16(f.massSpec);
  if (v >= 7) b.U16(f.inverted).F64(f.scale);
  return b.Get();
}

// Stoichiometry parameters: version byte, then 8 (v1) or 12 (v2) slots of
// a stored gas and a factor; slots past those given hold `filler`.
inline std::string StoParametersRecord(uint8_t v, const std::string& filler,
                                       std::initializer_list<std::pair<std::string, double>> slots) {
  CRecordBytes b;
  b.U8(v);
  const size_t n = v == 1 ? 8 : 12;
  size_t i = 0;
  for (const auto& s : slots) {
    if (i++ == n) break;
    b.Raw(s.first).F64(s.second);
  }
  for (; i < n; ++i) b.Raw(filler).F64(1.0);
  return b.Get();
}

struct SMetalFields {
  std::u16string name = u"Iron";
  double atomicWeight = 55.847, crossSectArea = 0.0614, percentOfSample = 2.5, percentReduced = 80;
  int16_t metalAtoms = 2, oxygenAtoms = 3;
  double density = 7.874;
  std::string sto;  // the stoichiometry record
  double defaultFactor = 1.5;
};

// The metal record (version byte and body) as version v stores it.
inline std::string MetalRecord(uint8_t v, const SMetalFields& f) {
  CRecordBytes b;
  b.U8(v);
  if (v <= 2) b.Ansi(std::string(f.name.begin(), f.name.end()), 16);
  else b.Str(f.name);
  b.F64(f.atomicWeight).F64(f.crossSectArea).F64(f.percentOfSample);
  if (v >= 4) b.F64(f.percentReduced).U16(static_cast<uint16_t>(f.metalAtoms)).U16(static_cast<uint16_t>(f.oxygenAtoms));
  if (v >= 2) b.F64(f.density);
  b.Raw(f.sto);
  if (v >= 5) b.F64(f.defaultFactor);
  return b.Get();
}

// User text 1 "Catalyst A", text 2 "Lot 7", mass 0.25 g, the comment
// "reduced at 400 C" and the method "Method 3"; without the version byte.
inline std::string SampleInfoCommonBodyV17() {
  CRecordBytes b;
  b.F64(0.25).U16(0);
  b.Str(u"Catalyst A").Str(u"Lot 7").Str(u"").Str(u"");
  b.U16(0).U16(0).U16(1);
  b.Str(u"Sample").Str(u"Operator").Str(u"Submitter").Str(u"Bank");
  b.Str(u"reduced at 400 C");
  b.F64(1.0).U16(0);
  for (int i = 0; i < 680; ++i) b.Str(u"");
  b.Raw(std::string(CTimeDate::kStoredSize, '\0'));
  b.Str(u"").Str(u"Method 3");
  return b.Get();
}

}  // namespace zadtest
