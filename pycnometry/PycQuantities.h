// The typed quantities of the pycnometry family, its two fixed count units
// and its two unit types of absolute pressure and thermal expansion, the
// water-density table of the specific gravities and the small label
// functions the records and reports share. Each type only picks its format
// descriptor; stored values are the internal value alone (cm³, g, g/cm³,
// psi, °C, s, percent).
#pragma once
#include <cstdint>

#include "core/FormattedNumeric.h"
#include "core/Str.h"

// Fixed units of the family (one choice, label shown).
const CUnits& UT_PycCycles();
const CUnits& UT_PycPoints();
const CUnits& UT_PycThermalExpansion();
// Absolute pressures, shown in the user's gauge-pressure choice (psia, kPa).
const CUnits& UT_AbsPressure();

namespace NPyc {

// psi → kPa: the factor of the gauge-pressure units, so that an absolute
// and a gauge pressure shown in kPa agree with each other.
inline constexpr double kKPaPerPsi = 6.8947332607512255;

const CFmtNum& EquilTimeFmt();
const CFmtNum& CellVolumeFmt();  // cell and expansion volumes
const CFmtNum& VezavuPercentFmt();
const CFmtNum& ActiveAreaFmt();
const CFmtNum& DensityFmt();
const CFmtNum& EquilRateFmt();
const CFmtNum& LengthFmt();
const CFmtNum& AbsPressureFmt();
const CFmtNum& GaugePressureFmt();  // equilibration readings
const CFmtNum& RunPrecisionFmt();
const CFmtNum& SampleMassFmt();
const CFmtNum& ThermalExpansionInsertFmt();
const CFmtNum& SPCVezavuPercentageFmt();
const CFmtNum& SPCUserParameterFmt();
const CFmtNum& EquilCyclesFmt();
const CFmtNum& EquilPointsFmt();
const CFmtNum& NumCyclesFmt();
const CFmtNum& NumPurgesFmt();
const CFmtNum& PieceCountFmt();
const CFmtNum& FacesFmt();      // cylinder ends and block face pairs
const CFmtNum& CubeFacesFmt();
const CFmtNum& AreaFmt();       // entered surface area
// The report quantities.
const CFmtNum& ConcentrationFmt();
const CFmtNum& PercentPorosityFmt();
const CFmtNum& PoreVolumeFmt();
const CFmtNum& RunNumberFmt();
const CFmtNum& SpecificGravityFmt();
const CFmtNum& TimeSecondsFmt();
const CFmtNum& FillPressureFmt();  // fill pressures (psig) of the conditions
const CFmtNum& TemperatureFmt();
const CFmtNum& VolumeFmt();
const CFmtNum& PycMinutesFormat();
const CFmtNum& EquilReportCyclesFmt();
const CFmtNum& EquilReportPointsFmt();
const CFmtNum& CycleFmt();
// A graph's range values before they take the format of what is plotted.
const CFmtNum& GraphRangeFmt();
const CFmtNum& NSigmaFmt();  // multiples of the standard deviation

// Density of water (g/cm³) at t °C: straight lines between the tabulated
// whole degrees 1 to 99, the end segments extended beyond them.
double WaterDensity(double celsius);

}  // namespace NPyc

#define ZAD_PYC_QUANTITY(Name, T, FmtFn)                           \
  class Name : public TFormattedNumeric<T> {                       \
   public:                                                         \
    Name() : TFormattedNumeric<T>(&NPyc::FmtFn()) {}               \
    explicit Name(T v) : TFormattedNumeric<T>(&NPyc::FmtFn(), v) {} \
  };

ZAD_PYC_QUANTITY(DPycEquilTime, double, EquilTimeFmt)
ZAD_PYC_QUANTITY(DPycCellVolume, double, CellVolumeFmt)
ZAD_PYC_QUANTITY(DPycExpansionVolume, double, CellVolumeFmt)
ZAD_PYC_QUANTITY(DVezavuPercent, double, VezavuPercentFmt)
ZAD_PYC_QUANTITY(DPycActiveArea, double, ActiveAreaFmt)
ZAD_PYC_QUANTITY(DPycDensity, double, DensityFmt)
ZAD_PYC_QUANTITY(DPycEquilRate, double, EquilRateFmt)
ZAD_PYC_QUANTITY(DPycSampleMass, double, SampleMassFmt)
ZAD_PYC_QUANTITY(DPycThermalExpansionInsert, double, ThermalExpansionInsertFmt)
ZAD_PYC_QUANTITY(DSPCVezavuPercentage, double, SPCVezavuPercentageFmt)
ZAD_PYC_QUANTITY(DSPCUserParameter, double, SPCUserParameterFmt)
ZAD_PYC_QUANTITY(DPycConcentration, double, ConcentrationFmt)
ZAD_PYC_QUANTITY(DPycPercentPorosity, double, PercentPorosityFmt)
ZAD_PYC_QUANTITY(DPycPoreVolume, double, PoreVolumeFmt)
ZAD_PYC_QUANTITY(DPycRunNumber, double, RunNumberFmt)
ZAD_PYC_QUANTITY(DPycSpecificGravity, double, SpecificGravityFmt)
ZAD_PYC_QUANTITY(DPycTimeSeconds, double, TimeSecondsFmt)
ZAD_PYC_QUANTITY(DPycFillPressure, double, FillPressureFmt)
ZAD_PYC_QUANTITY(DPycTemperature, double, TemperatureFmt)
ZAD_PYC_QUANTITY(DPycVolume, double, VolumeFmt)
ZAD_PYC_QUANTITY(UPycEquilReportCycles, unsigned short, EquilReportCyclesFmt)

// A value of a trend plot's range (target, lower and upper limit): in the
// range format unless its owner points it at the format of what the plot
// shows, which each trend plot keeps for itself.
class DGraphRange : public TFormattedNumeric<double> {
 public:
  DGraphRange() : TFormattedNumeric<double>(&NPyc::GraphRangeFmt()) {}
  explicit DGraphRange(const CFmtNum* fmt, double v = 0) : TFormattedNumeric<double>(fmt, v) {}
  DGraphRange& operator=(const TFormattedNumeric<double>& q) {
    TFormattedNumeric<double>::operator=(q);
    return *this;
  }
};
ZAD_PYC_QUANTITY(UPycEquilReportPoints, unsigned short, EquilReportPointsFmt)
ZAD_PYC_QUANTITY(UPycCycle, unsigned short, CycleFmt)

#undef ZAD_PYC_QUANTITY

namespace NPyc {

enum EAnalType : uint16_t { kStandardAnalysis = 0 };  // 1-5 the foam analyses
enum EExcludeStateType : uint8_t { kExcludeNotSet = 0, kExcludeByInstrument = 1, kExcludedByUser = 2, kIncludedByUser = 3 };
enum ESPCTypeOpt : uint16_t { kSPCStandard = 0, kSPCFoam = 1 };

// Labels of the enumerations; a value outside gives the "not available" text.
CStr AnalTypeText(const EAnalType& v);
CStr ExcludeStateText(const EExcludeStateType& v);
CStr SPCTypeText(const ESPCTypeOpt& v);

// The insert choices that data stored before the insert table had are
// named after the instrument's nominal cell size (1, 10, 100 cm³ or other).
CStr LegacyCellSizeName(int cellSize, int index);
int LegacyCellSizeCount(int cellSize);
// The name an insert choice i gets by default for a cell size (the same
// names; entry 0 is "None").
inline CStr DefaultInsertName(int cellSize, int index) { return LegacyCellSizeName(cellSize, index); }

// Registers the reflection of the family's records and the declarations of
// its plain structures; every record calls it when it is built.
void EnsureRegistered();

}  // namespace NPyc
