// The typed quantities of the mercury porosimetry records: each type only
// picks its format descriptor (unit, edit and display format, limits,
// default), so records, editors and reports limit and show a value alike.
// Stored values are the internal value alone.
#pragma once
#include "core/FormattedNumeric.h"

// Fixed units of the family: one choice each, label shown.
const CUnits& UT_Degrees();
const CUnits& UT_Dynes_per_cm();
const CUnits& UT_Grams_per_mL();
const CUnits& UT_uL_per_pF();
const CUnits& UT_MinutesPerDecade();
const CUnits& UT_Minutes();
const CUnits& UT_Seconds();
const CUnits& UT_microMetersHg();

namespace NHgPoro {
const CFmtNum& BETSurfaceAreaFmt();
const CFmtNum& ContactAngleFmt();
const CFmtNum& EvacFastCrossoverFmt();
const CFmtNum& EvacTimeFmt();
const CFmtNum& FillPressureFmt();
const CFmtNum& FractalDimFmt();
const CFmtNum& HGEvacPressureFmt();
const CFmtNum& HGEvacRateFmt();
const CFmtNum& HGPoreSizeFmt();
const CFmtNum& HGTemperatureFmt();
const CFmtNum& HgDensityFmt();
const CFmtNum& HgSurfaceTensionFmt();
const CFmtNum& IntrScanRateFmt();
const CFmtNum& IntrusionVolFmt();
const CFmtNum& LinearCompressibilityFmt();
const CFmtNum& MediumCrossoverPressureFmt();
const CFmtNum& MediumCrossoverVacuumFmt();
const CFmtNum& PenConstantFmt();
const CFmtNum& PenHeadPressFmt();
const CFmtNum& PenStemVolumeFmt();
const CFmtNum& PenVolumeFmt();
const CFmtNum& PressScanRateFmt();
const CFmtNum& QuadraticCompressibilityFmt();
const CFmtNum& ReverberiPoreSizeFmt();
const CFmtNum& SpecificIntVolFmt();
const CFmtNum& EquilIntervalFmt();
// Plain seconds (the SPC variables' equilibration times).
const CFmtNum& SecondsFormat();
const CFmtNum& EvacTimeShortFmt();
const CFmtNum& PointsPerDecadeFmt();
const CFmtNum& ReverberiSizesFmt();
const CFmtNum& JaxtilDensityFmt();
const CFmtNum& JaxtilPressureFmt();
const CFmtNum& JaxtilPressureIncrementFmt();
const CFmtNum& AssemblyMassFmt();
const CFmtNum& CondFormationFactFmt();
const CFmtNum& EquilRateFmt();
}  // namespace NHgPoro

#define ZAD_HGPORO_QUANTITY(Name, T, FmtFn)                                 \
  class Name : public TFormattedNumeric<T> {                                \
   public:                                                                  \
    Name() : TFormattedNumeric<T>(&NHgPoro::FmtFn()) {}                     \
    explicit Name(T v) : TFormattedNumeric<T>(&NHgPoro::FmtFn(), v) {}      \
  };

ZAD_HGPORO_QUANTITY(DBETSurfaceArea, double, BETSurfaceAreaFmt)
ZAD_HGPORO_QUANTITY(DContactAngle, double, ContactAngleFmt)
ZAD_HGPORO_QUANTITY(DEvacFastCrossover, double, EvacFastCrossoverFmt)
ZAD_HGPORO_QUANTITY(DEvacTime, double, EvacTimeFmt)
ZAD_HGPORO_QUANTITY(DFillPressure, double, FillPressureFmt)
ZAD_HGPORO_QUANTITY(DFractalDim, double, FractalDimFmt)
ZAD_HGPORO_QUANTITY(DHGEvacPressure, double, HGEvacPressureFmt)
ZAD_HGPORO_QUANTITY(DHGEvacRate, double, HGEvacRateFmt)
ZAD_HGPORO_QUANTITY(DHGPoreSize, double, HGPoreSizeFmt)
ZAD_HGPORO_QUANTITY(DHGTemperature, double, HGTemperatureFmt)
ZAD_HGPORO_QUANTITY(DHgDensity, double, HgDensityFmt)
ZAD_HGPORO_QUANTITY(DHgSurfaceTension, double, HgSurfaceTensionFmt)
ZAD_HGPORO_QUANTITY(DIntrScanRate, double, IntrScanRateFmt)
ZAD_HGPORO_QUANTITY(DIntrusionVol, double, IntrusionVolFmt)
ZAD_HGPORO_QUANTITY(DLinearCompressibility, double, LinearCompressibilityFmt)
ZAD_HGPORO_QUANTITY(DMediumCrossoverPressure, double, MediumCrossoverPressureFmt)
ZAD_HGPORO_QUANTITY(DMediumCrossoverVacuum, double, MediumCrossoverVacuumFmt)
ZAD_HGPORO_QUANTITY(DPenConstant, double, PenConstantFmt)
ZAD_HGPORO_QUANTITY(DPenHeadPress, double, PenHeadPressFmt)
ZAD_HGPORO_QUANTITY(DPenStemVolume, double, PenStemVolumeFmt)
ZAD_HGPORO_QUANTITY(DPenVolume, double, PenVolumeFmt)
ZAD_HGPORO_QUANTITY(DPressScanRate, double, PressScanRateFmt)
ZAD_HGPORO_QUANTITY(DQuadraticCompressibility, double, QuadraticCompressibilityFmt)
ZAD_HGPORO_QUANTITY(DReverberiPoreSize, double, ReverberiPoreSizeFmt)
ZAD_HGPORO_QUANTITY(DSpecificIntVol, double, SpecificIntVolFmt)
ZAD_HGPORO_QUANTITY(UEquilInterval, unsigned short, EquilIntervalFmt)
ZAD_HGPORO_QUANTITY(UEvacTime, unsigned short, EvacTimeShortFmt)
ZAD_HGPORO_QUANTITY(UPointsPerDecade, unsigned short, PointsPerDecadeFmt)
ZAD_HGPORO_QUANTITY(UReverberiSizes, unsigned short, ReverberiSizesFmt)
ZAD_HGPORO_QUANTITY(DJaxtilDensity, double, JaxtilDensityFmt)
ZAD_HGPORO_QUANTITY(DJaxtilPressure, double, JaxtilPressureFmt)
ZAD_HGPORO_QUANTITY(DJaxtilPressureIncrement, double, JaxtilPressureIncrementFmt)
ZAD_HGPORO_QUANTITY(DAssemblyMass, double, AssemblyMassFmt)
ZAD_HGPORO_QUANTITY(DCondFormationFact, double, CondFormationFactFmt)
ZAD_HGPORO_QUANTITY(DEquilRate, double, EquilRateFmt)

#undef ZAD_HGPORO_QUANTITY

namespace NHgPoro {
// The bullet and blank that list lines of the penetrometer texts start with.
const CStr& BulletPrefix();
// True when other is greater than value, or both show the same text in
// value's display format.
bool IsAtMostAtDisplayPrecision(const TFormattedNumeric<double>& value, double other);
// Registers the reflection of the family's records; the records call it
// when they are built, so it is in place wherever a record exists.
void EnsureMetaRegistered();
// The word that names pore sizes for the "Poresize" display choice: the
// lower-case "diameter" for choice 2, "radius" for any other.
CStr PoreSizeWord(int32_t choice);

}  // namespace NHgPoro
