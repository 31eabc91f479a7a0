// Evacuation settings of the low-pressure port: a sample type that picks one
// of two preset sets or the custom values stored here.
#pragma once
#include <cstdint>
#include <iosfwd>

#include "core/DataContainer.h"
#include "porosimetry/PoroQuantities.h"

class CLPEvacuation : public CDataContainer {
 public:
  enum EEvacSampleType : uint16_t { kPreset0 = 0, kPreset1 = 1, kCustom = 2 };
  enum ECrossoverGauge : uint16_t { kGaugePressure = 0, kGaugeVacuum = 1, kGaugeNone = 2 };

  // The values a preset sample type stands for.
  struct SPreset {
    double evacRate, fastCrossover, evacPressure;
    uint16_t evacTime;
    double mediumCrossoverPressure, mediumCrossoverVacuum;
    uint16_t crossoverGauge;
  };
  static const SPreset& Preset(uint16_t sampleType);

  CLPEvacuation() { Reset(); }
  void Reset() override;
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The effective values: the stored ones for a custom type, else the preset's.
  DHGEvacPressure GetEvacPressure() const;
  UEvacTime GetEvacTime() const;

  uint16_t SampleType = kPreset1;
  DHGEvacRate EvacRate;
  uint16_t CrossoverGauge = kGaugePressure;
  DMediumCrossoverPressure MediumCrossoverPressure;
  DMediumCrossoverVacuum MediumCrossoverVacuum;
  DEvacFastCrossover FastCrossover;
  DHGEvacPressure EvacPressure;
  UEvacTime EvacTime;
};
