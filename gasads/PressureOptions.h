// CGasAdsPressureOpt: how the analyzer approaches the target pressures — an
// optional low-pressure dose, an optional maximum volume increment, the
// target tolerances, an optional low-pressure dosing range with its bounds
// and maximum number of decants, and the high-pressure equilibration delay.
//
// Body (version 5, 78 bytes): u16 range switch, f64 range dose, f64 lower
// bound, f64 upper bound (v1: 26 bytes); u16 dose switch, f64 dose (v2: 36);
// u16 volume switch, f64 volume increment, f64 absolute tolerance, f64
// relative tolerance (v3: 62); f64 delay (v4: 70); version 5 stores the
// decants (f64) before the delay.
#pragma once
#include <cstdint>

#include "core/DataContainer.h"
#include "documents/CoordSubset.h"
#include "gasads/GasAdsQuantities.h"

class CReportDataItemBase;
class CReportPageData;

const CFmtNum& MaxVolumeIncFmt();
class DMaxVolumeInc : public TFormattedNumeric<double> {
 public:
  DMaxVolumeInc() : TFormattedNumeric<double>(&MaxVolumeIncFmt()) {}
  explicit DMaxVolumeInc(double v) : TFormattedNumeric<double>(&MaxVolumeIncFmt(), v) {}
};
const CFmtNum& AbsPressToleranceFmt();
class DAbsPressTolerance : public TFormattedNumeric<double> {
 public:
  DAbsPressTolerance() : TFormattedNumeric<double>(&AbsPressToleranceFmt()) {}
  explicit DAbsPressTolerance(double v) : TFormattedNumeric<double>(&AbsPressToleranceFmt(), v) {}
};

class CGasAdsPressureOpt : public CDataContainer, public CLinkSubsetOptions {
 public:
  explicit CGasAdsPressureOpt(CCoordSubset* link = nullptr);
  CGasAdsPressureOpt(const CGasAdsPressureOpt&) = default;
  CGasAdsPressureOpt& operator=(const CGasAdsPressureOpt&) = default;

  void Reset() override;
  uint8_t GetVersion() const override { return 5; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  CReportDataItemBase* AddReportTable(CReportPageData* page, CReportDataItemBase* after, bool absolute,
                                      bool showLabels) const;

  // In the order of the body's fields 1 to 12 as written: 1-4 the range,
  // 5-6 the dose, 7-8 the volume increment, 9-10 the tolerances, 11 the
  // decants, 12 the delay. Declared in the order the settings are edited.
  uint16_t LowPressureDoseOn = 0;
  double LowPressureDose = 0.01;
  uint16_t VolumeIncrementOn = 0;
  double MaxVolumeIncrement = 25.0;
  double AbsoluteTolerance = 5.0;
  double RelativeTolerance = 5.0;
  uint16_t LowPressureRangeOn = 0;
  double LowPressureRangeDose = 0.01;
  double RangeLowerBound = 0.0;
  double RangeUpperBound = 999.0;
  DMaxDecants MaxDecants;
  DHighPressureEquilDelay HighPressureDelay;
};
