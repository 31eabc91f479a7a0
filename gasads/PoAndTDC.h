// PoAndTDC: how the analysis conditions obtain the saturation pressure Po of
// the analysis gas and the bath temperature (the Po and temperature options
// with their entered values), with the saturation-pressure gas and its table.
// Also the two option enumerations every saturation-pressure editor shares,
// and the one index that names a pair of them in a combined radio group.
//
// Body (version 9): u16 Po option, u16 temperature option, f64 interval,
// f64 entered Po, f64 bath temperature, f64 option-4 Po, f64 ambient
// temperature, string formula, string name, the Psat table (version byte and
// body), f64 maximum manifold pressure, f64 Po for the derived temperature.
#pragma once
#include <cstdint>

#include "adsorptive/AdsorptiveQuantities.h"
#include "adsorptive/PsatVsTDC.h"
#include "core/DataContainer.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"
#include "gasads/GasAdsQuantities.h"

class CPsatAdsorptiveData;
class CReportDataItemBase;
class CReportPageData;

// How Po is obtained (0 to 8).
enum PoEnum : uint16_t {
  kPoEntered = 0,
  kPoMeasured = 1,         // measured during the analysis (series 1)
  kPoFromPsatGas = 2,      // from the Psat gas's measured pressure
  kPoMeasuredSeries3 = 3,
  kPoSingleValue = 4,      // one value (the option-4 Po)
  kPoMeasuredSeries5 = 5,
  kPoAdjusted = 6,         // a measured series shifted to a given value
  kPoFromTemperature = 7,  // computed from the bath temperature
  kPoMeasuredSeries8 = 8,
};
// How the bath temperature is obtained.
enum TempEnum : uint16_t { kTempEntered = 0, kTempFromPo = 1 };
// One (temperature option, Po option) pair of a combined radio group, 0..10.
using EPoSel = uint16_t;

CStr PoEnumLabel(uint16_t po);
CStr TempEnumLabel(uint16_t t);
// The report text of a Po option (option 1 with subset option 1032 gives 6334).
unsigned PoOptionReportTextId(uint16_t po, bool option1032);
// The pair of a combined index; false for an index past 10.
bool PoSelToOptions(EPoSel sel, TempEnum& t, PoEnum& po);
// The index of a pair; every pair not in the table gives 5.
EPoSel PoSelFromOptions(TempEnum t, PoEnum po);
// Caption of a combined radio button: string 6253 for index 3 with the
// alternative flag, else 6260 + index, each placeholder given the Po unit.
CStr GetPoSelLabel(EPoSel sel, bool alternative);

class PoAndTDC : public CDataContainer, public CLinkSubsetOptions {
 public:
  static constexpr double kDefaultManifoldPressure = 900.0;
  static constexpr double kFixedAmbient = 298.0;

  PoAndTDC(CCoordSubset* owner = nullptr, CPsatAdsorptiveData* psat = nullptr);
  PoAndTDC(const PoAndTDC& o) = default;
  PoAndTDC& operator=(const PoAndTDC& o);

  void Reset() override;  // the link and the Psat pointer stay
  uint8_t GetVersion() const override { return 9; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool SameValues(const PoAndTDC& o) const;

  DPoPress GetPoPress() const;
  void SetPoPress(double v);
  // Temperature option 1 with Po option 1, 2, 3, 5, 6 or 8.
  bool UsesDerivedTemperaturePo() const;
  // The stored value with subset option 1050, else 298 K.
  double GetAmbientTemperature() const;
  void ClearPoOption(bool clear) {
    if (clear) PoOption = kPoEntered;
  }
  CReportDataItemBase* BuildReportTable(CReportPageData* page, CReportDataItemBase* after, bool showLabels) const;

  CPsatAdsorptiveData* GetPsatAdsorptive() const { return psat_; }
  void SetPsatAdsorptive(CPsatAdsorptiveData* p) { psat_ = p; }
  static void RegisterMeta();

  uint16_t PoOption = kPoEntered;
  uint16_t TempOption = kTempEntered;
  DPoMeasurementInterval PoMeasurementInterval;
  DPoPress EnteredPo;
  DBathTemp BathTemperature;
  DPoPress Option4Po;
  DPoPress DerivedTemperaturePo;
  DAmbientTemperature AmbientTemperature;
  CStr PsatGasFormula{u"N2"};
  CStr PsatGasName{u"Nitrogen"};
  CPsatVsTDC PsatVsT;
  double MaxManifoldPressure = kDefaultManifoldPressure;

 private:
  CPsatAdsorptiveData* psat_ = nullptr;
};
