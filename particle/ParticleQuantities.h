// The typed quantities of particle sizing: each type only binds its value to
// one format descriptor (unit, edit and display format, limits, default), so
// records, editors and reports limit and show a value alike. Sizes are
// diameters in micrometres everywhere in storage; the "ParticleCircleArea"
// selection only changes what is shown (radius = half the diameter).
#pragma once
#include <cstdint>

#include "core/FormattedNumeric.h"

// Unit types only particle sizing uses; each is built once on first use.
const CUnits& UT_ParticleSize();
const CUnits& UT_ParticleCircleArea();
const CUnits& UT_AreaUnit();
const CUnits& UT_GramsPerCC();
const CUnits& UT_KiloCounts();
const CUnits& UT_MilliGram();
const CUnits& UT_PerGram();
const CUnits& UT_MassUnit();
const CUnits& UT_NumberUnit();
const CUnits& UT_SpecificArea();
const CUnits& UT_SpecificNumber();
const CUnits& UT_PhiSize();
const CUnits& UT_SettlingVelocity();

namespace NPartlib {

// The unit of a particle size: the fixed label with the diameter/radius factor.
const CUnits& ParticleSizeUnits();

const CFmtNum& VedezeStartSizeFmt();
const CFmtNum& VedezeEndingSizeFmt();
const CFmtNum& VedezeCellTemperatureFmt();
const CFmtNum& VedezeKiloCountsFmt();
const CFmtNum& VedezeLiquidDensityFmt();
const CFmtNum& VedezeSampleDensityFmt();
const CFmtNum& VedezeViscosityFmt();
const CFmtNum& VedezeReynoldsNumberFmt();
const CFmtNum& VedezeEndingPercentFmt();
const CFmtNum& VedezeProbeTimeFmt();
const CFmtNum& VedezeStirTimeFmt();
const CFmtNum& VedezePumpSpeedFmt();
const CFmtNum& VedezeRinseCyclesFmt();
const CFmtNum& NumTestsFmt();

const CFmtNum& ParticleSizeFmt();
const CFmtNum& ParticleSizeGraphRangeFmt();
const CFmtNum& PhiSizeFmt();
const CFmtNum& SettlingVelocityFmt();
const CFmtNum& CumulativeValueFmt();
const CFmtNum& FrequencyValueFmt();
const CFmtNum& PartPercentFmt();
const CFmtNum& PartPercentMinimumFmt();
const CFmtNum& PartSpecificAreaFmt();
const CFmtNum& SpecificNumberFmt();
const CFmtNum& ProbabilityFmt();
const CFmtNum& StatisticFmt();
const CFmtNum& PartUserParameterFmt();
const CFmtNum& ConfidenceLevelFmt();
const CFmtNum& PartNSigmaFmt();

// Descriptors the report code picks by role.
const CFmtNum& RowRelationAFmt();   // row variables of kinds 4, 10 and 15
const CFmtNum& RowRelationBFmt();   // kind 5
const CFmtNum& RowRelationCFmt();   // kinds 6 and 7
const CFmtNum& SignedRelationFmt();
const CFmtNum& UnboundedNumberFmt();
// The value format of a size axis: 0 diameter, 1 projected area, 2 volume,
// 3 phi size, 4 settling velocity; any other kind answers the diameter's.
const CFmtNum& SizeAxisFmt(int kind);
// The unit label of a distribution basis (0 volume, 1 area, 2 number,
// 3 mass); any other basis answers that of basis 0.
const CFmtNum& BasisLabelFmt(int basis);
// The amount of a distribution by basis (0-3) and amount kind (0 absolute,
// 1 fraction, 2 per gram, 3 per volume-specific unit); the alternate form is
// signed (range mirrored to the negative side). Out-of-range basis or kind
// answer basis 3 / kind 0.
const CFmtNum& AmountFmt(int basis, int amountKind, bool alternate);

}  // namespace NPartlib

#define ZAD_PARTLIB_QUANTITY(Name, T, FmtFn)                                \
  class Name : public TFormattedNumeric<T> {                                \
   public:                                                                  \
    Name() : TFormattedNumeric<T>(&NPartlib::FmtFn()) {}                    \
    explicit Name(T v) : TFormattedNumeric<T>(&NPartlib::FmtFn(), v) {}     \
  };

ZAD_PARTLIB_QUANTITY(DVedezeStartSize, double, VedezeStartSizeFmt)
ZAD_PARTLIB_QUANTITY(DVedezeEndingSize, double, VedezeEndingSizeFmt)
ZAD_PARTLIB_QUANTITY(DVedezeCellTemperature, double, VedezeCellTemperatureFmt)
ZAD_PARTLIB_QUANTITY(DVedezeKiloCounts, double, VedezeKiloCountsFmt)
ZAD_PARTLIB_QUANTITY(DVedezeLiquidDensity, double, VedezeLiquidDensityFmt)
ZAD_PARTLIB_QUANTITY(DVedezeSampleDensity, double, VedezeSampleDensityFmt)
ZAD_PARTLIB_QUANTITY(DVedezeViscosity, double, VedezeViscosityFmt)
ZAD_PARTLIB_QUANTITY(DVedezeReynoldsNumber, double, VedezeReynoldsNumberFmt)
ZAD_PARTLIB_QUANTITY(DVedezeEndingPercent, double, VedezeEndingPercentFmt)
ZAD_PARTLIB_QUANTITY(UVedezeProbeTime, unsigned short, VedezeProbeTimeFmt)
ZAD_PARTLIB_QUANTITY(UVedezeStirTime, unsigned short, VedezeStirTimeFmt)
ZAD_PARTLIB_QUANTITY(UVedezePumpSpeed, unsigned short, VedezePumpSpeedFmt)
ZAD_PARTLIB_QUANTITY(UVedezeRinseCycles, unsigned short, VedezeRinseCyclesFmt)
ZAD_PARTLIB_QUANTITY(UNumTests, unsigned short, NumTestsFmt)
ZAD_PARTLIB_QUANTITY(DParticleSize, double, ParticleSizeFmt)
ZAD_PARTLIB_QUANTITY(DParticleSizeGraphRange, double, ParticleSizeGraphRangeFmt)
ZAD_PARTLIB_QUANTITY(DPhiSize, double, PhiSizeFmt)
ZAD_PARTLIB_QUANTITY(DSettlingVelocity, double, SettlingVelocityFmt)
ZAD_PARTLIB_QUANTITY(DCumulativeValue, double, CumulativeValueFmt)
ZAD_PARTLIB_QUANTITY(DFrequencyValue, double, FrequencyValueFmt)
ZAD_PARTLIB_QUANTITY(DPartPercent, double, PartPercentFmt)
ZAD_PARTLIB_QUANTITY(DPartPercentMinimum, double, PartPercentMinimumFmt)
ZAD_PARTLIB_QUANTITY(DPartSpecificArea, double, PartSpecificAreaFmt)
ZAD_PARTLIB_QUANTITY(DSpecificNumber, double, SpecificNumberFmt)
ZAD_PARTLIB_QUANTITY(DProbability, double, ProbabilityFmt)
ZAD_PARTLIB_QUANTITY(DStatistic, double, StatisticFmt)
ZAD_PARTLIB_QUANTITY(DPartUserParameter, double, PartUserParameterFmt)
ZAD_PARTLIB_QUANTITY(DConfidenceLevel, double, ConfidenceLevelFmt)
ZAD_PARTLIB_QUANTITY(DPartNSigma, double, PartNSigmaFmt)

#undef ZAD_PARTLIB_QUANTITY

namespace NPartlib {
// A value of a size axis in that axis's format, held to the axis range.
TFormattedNumeric<double> MakeSizeAxisValue(int kind, double value);
// A size of a size-axis kind (0 diameter, 1 projected area, 2 volume, 3 phi
// size, 4 settling velocity) held to its range; any other kind a diameter.
TFormattedNumeric<double> MakeSizeQuantity(int kind, double value);
// An amount of a distribution by basis (0-3) and kind (0 absolute, 1
// fraction, 2 per gram, 3 per volume-specific unit), normal or alternate;
// kind 1 is a cumulative value (a relation value when alternate); any kind
// or basis outside these a cumulative value.
TFormattedNumeric<double> MakeDistributionQuantity(int basis, int kind, double value, bool alternate);
}  // namespace NPartlib
