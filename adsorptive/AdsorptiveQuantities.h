// The typed quantities of an adsorptive's properties and of its saturation
// table: each type only picks its format descriptor (unit, edit and display
// format, limits, default), so the record, its files, the editors and the
// reports all show and limit a property the same way. Also the label texts of
// the record's three enumerations.
#pragma once
#include <cstdint>

#include "core/FormattedNumeric.h"
#include "core/Str.h"

const CFmtNum& ManifoldPressFmt();
const CFmtNum& NonIdealityFmt();
const CFmtNum& DCFFmt();
const CFmtNum& AdsorbateCSAreaFmt();
const CFmtNum& AdsorbateMolWeightFmt();
const CFmtNum& MFCGasConstantFmt();
const CFmtNum& MFCGasInertFmt();
const CFmtNum& VaporParamAFmt();
const CFmtNum& VaporParamBFmt();
const CFmtNum& VaporParamCFmt();
const CFmtNum& Kelvin2Fmt();
const CFmtNum& Kelvin3Fmt();
const CFmtNum& VaporTemperatureFmt();
const CFmtNum& ThermalConductivityFmt();
const CFmtNum& ActiveGasPctConcFmt();
const CFmtNum& HardSphereDiameterFmt();
const CFmtNum& LengthFmt();
const CFmtNum& MSMZRatioFmt();
const CFmtNum& MSIntensityFmt();
const CFmtNum& PoPressFmt();
const CFmtNum& PsatTemperatureFmt();

#define ZAD_ADS_QUANTITY(Name, Base, FmtFn)                              \
  class Name : public TFormattedNumeric<Base> {                          \
   public:                                                               \
    Name() : TFormattedNumeric<Base>(&FmtFn()) {}                        \
    explicit Name(Base v) : TFormattedNumeric<Base>(&FmtFn(), v) {}      \
  };

ZAD_ADS_QUANTITY(DManifoldPress, double, ManifoldPressFmt)
ZAD_ADS_QUANTITY(DNonIdeality, double, NonIdealityFmt)
ZAD_ADS_QUANTITY(DDCF, double, DCFFmt)
ZAD_ADS_QUANTITY(DAdsorbateCSArea, double, AdsorbateCSAreaFmt)
ZAD_ADS_QUANTITY(DAdsorbateMolWeight, double, AdsorbateMolWeightFmt)
ZAD_ADS_QUANTITY(DMFCGasConstant, double, MFCGasConstantFmt)
ZAD_ADS_QUANTITY(DMFCGasInert, double, MFCGasInertFmt)
ZAD_ADS_QUANTITY(DVaporParamA, double, VaporParamAFmt)
ZAD_ADS_QUANTITY(DVaporParamB, double, VaporParamBFmt)
ZAD_ADS_QUANTITY(DVaporParamC, double, VaporParamCFmt)
ZAD_ADS_QUANTITY(DKelvin2, double, Kelvin2Fmt)
ZAD_ADS_QUANTITY(DKelvin3, double, Kelvin3Fmt)
ZAD_ADS_QUANTITY(DVaporTemperature, double, VaporTemperatureFmt)
ZAD_ADS_QUANTITY(DThermalConductivity, double, ThermalConductivityFmt)
ZAD_ADS_QUANTITY(DActiveGasPctConc, double, ActiveGasPctConcFmt)
ZAD_ADS_QUANTITY(DHardSphereDiameter, double, HardSphereDiameterFmt)
ZAD_ADS_QUANTITY(DLength, double, LengthFmt)
ZAD_ADS_QUANTITY(IMSMZRatio, short, MSMZRatioFmt)
ZAD_ADS_QUANTITY(IMSIntensity, short, MSIntensityFmt)
ZAD_ADS_QUANTITY(DPoPress, double, PoPressFmt)
ZAD_ADS_QUANTITY(DPsatTemperature, double, PsatTemperatureFmt)

#undef ZAD_ADS_QUANTITY

// How the analyzer doses the adsorptive.
enum EDosingMode : uint16_t {
  kDosingNormal = 0,
  kDosingFromPsat = 1,
  kDosingFromSamplePort = 2,
  kDosingVapor = 3,
  kDosingMode4 = 4,
};
// Where non-ideality and density conversion come from.
enum EAdsCompressibilityCorrection : uint16_t {
  kCorrectionFromData = 0,
  kCorrectionFromFactors = 1,
};
// How the saturation pressure is computed.
enum EAdsVaporPressureRelation : uint16_t {
  kVaporPressureFromData = 0,
  kVaporPressureAntoine = 1,
};

enum : unsigned {
  IDS_DOSING_NORMAL = 3472,
  IDS_DOSING_FROM_PSAT = 3479,
  IDS_DOSING_FROM_SAMPLE_PORT = 3480,
  IDS_DOSING_VAPOR = 3473,
  IDS_DOSING_MODE4 = 3481,
  IDS_CORRECTION_FROM_DATA = 3466,
  IDS_CORRECTION_FROM_FACTORS = 3484,
  IDS_VAPOR_FROM_DATA = 3474,
  IDS_VAPOR_ANTOINE = 3495,
  IDS_ADS_NOT_AVAILABLE = 10400,
};

CStr DosingModeLabel(const EDosingMode& mode);
CStr CompressibilityCorrectionLabel(const EAdsCompressibilityCorrection& c);
CStr VaporPressureRelationLabel(const EAdsVaporPressureRelation& r);

// True when x shows the same display text as q in q's unit and format.
bool DisplaysEqual(const TFormattedNumeric<double>& q, double x);
