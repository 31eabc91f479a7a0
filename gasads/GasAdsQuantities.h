// The typed quantities of the gas-adsorption records: each class binds one
// static numeric-format descriptor (unit, edit and display format, minimum,
// maximum, default) and starts at its default. Quantities shared with other
// families (DPressureRel, DPressureAbs, DVolumeAds, DDoseIncrement,
// DSampleMass, DNonIdeality) live in core/, documents/ and adsorptive/.
#pragma once
#include "adsorptive/AdsorptiveQuantities.h"  // DNonIdeality
#include "core/FormattedNumeric.h"

const CFmtNum& AmbientTemperatureFmt();
class DAmbientTemperature : public TFormattedNumeric<double> {
 public:
  DAmbientTemperature() : TFormattedNumeric<double>(&AmbientTemperatureFmt()) {}
  explicit DAmbientTemperature(double v) : TFormattedNumeric<double>(&AmbientTemperatureFmt(), v) {}
};

const CFmtNum& DFTPoreVolumeFmt();
class DDFTPoreVolume : public TFormattedNumeric<double> {
 public:
  DDFTPoreVolume() : TFormattedNumeric<double>(&DFTPoreVolumeFmt()) {}
  explicit DDFTPoreVolume(double v) : TFormattedNumeric<double>(&DFTPoreVolumeFmt(), v) {}
};

const CFmtNum& DFTSurfaceAreaFmt();
class DDFTSurfaceArea : public TFormattedNumeric<double> {
 public:
  DDFTSurfaceArea() : TFormattedNumeric<double>(&DFTSurfaceAreaFmt()) {}
  explicit DDFTSurfaceArea(double v) : TFormattedNumeric<double>(&DFTSurfaceAreaFmt(), v) {}
};

const CFmtNum& FreespaceVolumeFmt();
class DFreespaceVolume : public TFormattedNumeric<double> {
 public:
  DFreespaceVolume() : TFormattedNumeric<double>(&FreespaceVolumeFmt()) {}
  explicit DFreespaceVolume(double v) : TFormattedNumeric<double>(&FreespaceVolumeFmt(), v) {}
};

const CFmtNum& FreespaceVolumeCorrectionFmt();
class DFreespaceVolumeCorrection : public TFormattedNumeric<double> {
 public:
  DFreespaceVolumeCorrection() : TFormattedNumeric<double>(&FreespaceVolumeCorrectionFmt()) {}
  explicit DFreespaceVolumeCorrection(double v) : TFormattedNumeric<double>(&FreespaceVolumeCorrectionFmt(), v) {}
};

const CFmtNum& HighPressureEquilDelayFmt();
class DHighPressureEquilDelay : public TFormattedNumeric<double> {
 public:
  DHighPressureEquilDelay() : TFormattedNumeric<double>(&HighPressureEquilDelayFmt()) {}
  explicit DHighPressureEquilDelay(double v) : TFormattedNumeric<double>(&HighPressureEquilDelayFmt(), v) {}
};

const CFmtNum& LowPressDoseFmt();
class DLowPressDose : public TFormattedNumeric<double> {
 public:
  DLowPressDose() : TFormattedNumeric<double>(&LowPressDoseFmt()) {}
  explicit DLowPressDose(double v) : TFormattedNumeric<double>(&LowPressDoseFmt(), v) {}
};

const CFmtNum& MaxDecantsFmt();
class DMaxDecants : public TFormattedNumeric<double> {
 public:
  DMaxDecants() : TFormattedNumeric<double>(&MaxDecantsFmt()) {}
  explicit DMaxDecants(double v) : TFormattedNumeric<double>(&MaxDecantsFmt(), v) {}
};

const CFmtNum& MonolayerCapacityFmt();
class DMonolayerCapacity : public TFormattedNumeric<double> {
 public:
  DMonolayerCapacity() : TFormattedNumeric<double>(&MonolayerCapacityFmt()) {}
  explicit DMonolayerCapacity(double v) : TFormattedNumeric<double>(&MonolayerCapacityFmt(), v) {}
};

const CFmtNum& NanoparticleSizeFmt();
class DNanoparticleSize : public TFormattedNumeric<double> {
 public:
  DNanoparticleSize() : TFormattedNumeric<double>(&NanoparticleSizeFmt()) {}
  explicit DNanoparticleSize(double v) : TFormattedNumeric<double>(&NanoparticleSizeFmt(), v) {}
};

const CFmtNum& OutgasDurationFmt();
class DOutgasDuration : public TFormattedNumeric<double> {
 public:
  DOutgasDuration() : TFormattedNumeric<double>(&OutgasDurationFmt()) {}
  explicit DOutgasDuration(double v) : TFormattedNumeric<double>(&OutgasDurationFmt(), v) {}
};

const CFmtNum& PortVolumeFmt();
class DPortVolume : public TFormattedNumeric<double> {
 public:
  DPortVolume() : TFormattedNumeric<double>(&PortVolumeFmt()) {}
  explicit DPortVolume(double v) : TFormattedNumeric<double>(&PortVolumeFmt(), v) {}
};

const CFmtNum& PressureFmt();
class DPressure : public TFormattedNumeric<double> {
 public:
  DPressure() : TFormattedNumeric<double>(&PressureFmt()) {}
  explicit DPressure(double v) : TFormattedNumeric<double>(&PressureFmt(), v) {}
};

const CFmtNum& QuantityDosedFmt();
class DQuantityDosed : public TFormattedNumeric<double> {
 public:
  DQuantityDosed() : TFormattedNumeric<double>(&QuantityDosedFmt()) {}
  explicit DQuantityDosed(double v) : TFormattedNumeric<double>(&QuantityDosedFmt(), v) {}
};

const CFmtNum& VolumeAdsErrFmt();
class DVolumeAdsErr : public TFormattedNumeric<double> {
 public:
  DVolumeAdsErr() : TFormattedNumeric<double>(&VolumeAdsErrFmt()) {}
  explicit DVolumeAdsErr(double v) : TFormattedNumeric<double>(&VolumeAdsErrFmt(), v) {}
};

const CFmtNum& VolumeOverPressureFmt();
class DVolumeOverPressure : public TFormattedNumeric<double> {
 public:
  DVolumeOverPressure() : TFormattedNumeric<double>(&VolumeOverPressureFmt()) {}
  explicit DVolumeOverPressure(double v) : TFormattedNumeric<double>(&VolumeOverPressureFmt(), v) {}
};

const CFmtNum& OvkEvacRateFmt();
class DOvkEvacRate : public TFormattedNumeric<double> {
 public:
  DOvkEvacRate() : TFormattedNumeric<double>(&OvkEvacRateFmt()) {}
  explicit DOvkEvacRate(double v) : TFormattedNumeric<double>(&OvkEvacRateFmt(), v) {}
};

const CFmtNum& OvkEvacTimeFmt();
class DOvkEvacTime : public TFormattedNumeric<double> {
 public:
  DOvkEvacTime() : TFormattedNumeric<double>(&OvkEvacTimeFmt()) {}
  explicit DOvkEvacTime(double v) : TFormattedNumeric<double>(&OvkEvacTimeFmt(), v) {}
};

const CFmtNum& OvkHoldPressFmt();
class DOvkHoldPress : public TFormattedNumeric<double> {
 public:
  DOvkHoldPress() : TFormattedNumeric<double>(&OvkHoldPressFmt()) {}
  explicit DOvkHoldPress(double v) : TFormattedNumeric<double>(&OvkHoldPressFmt(), v) {}
};

const CFmtNum& OvkRampRateFmt();
class DOvkRampRate : public TFormattedNumeric<double> {
 public:
  DOvkRampRate() : TFormattedNumeric<double>(&OvkRampRateFmt()) {}
  explicit DOvkRampRate(double v) : TFormattedNumeric<double>(&OvkRampRateFmt(), v) {}
};

const CFmtNum& OvkTempTargetFmt();
class DOvkTempTarget : public TFormattedNumeric<double> {
 public:
  DOvkTempTarget() : TFormattedNumeric<double>(&OvkTempTargetFmt()) {}
  explicit DOvkTempTarget(double v) : TFormattedNumeric<double>(&OvkTempTargetFmt(), v) {}
};

const CFmtNum& OvkUnresEvacFmt();
class DOvkUnresEvac : public TFormattedNumeric<double> {
 public:
  DOvkUnresEvac() : TFormattedNumeric<double>(&OvkUnresEvacFmt()) {}
  explicit DOvkUnresEvac(double v) : TFormattedNumeric<double>(&OvkUnresEvacFmt(), v) {}
};

const CFmtNum& OvkVacSetFmt();
class DOvkVacSet : public TFormattedNumeric<double> {
 public:
  DOvkVacSet() : TFormattedNumeric<double>(&OvkVacSetFmt()) {}
  explicit DOvkVacSet(double v) : TFormattedNumeric<double>(&OvkVacSetFmt(), v) {}
};

const CFmtNum& SoakTempFmt();
class DSoakTemp : public TFormattedNumeric<double> {
 public:
  DSoakTemp() : TFormattedNumeric<double>(&SoakTempFmt()) {}
  explicit DSoakTemp(double v) : TFormattedNumeric<double>(&SoakTempFmt(), v) {}
};

const CFmtNum& SampleTubeVolumeFmt();
class DSampleTubeVolume : public TFormattedNumeric<double> {
 public:
  DSampleTubeVolume() : TFormattedNumeric<double>(&SampleTubeVolumeFmt()) {}
  explicit DSampleTubeVolume(double v) : TFormattedNumeric<double>(&SampleTubeVolumeFmt(), v) {}
};

// Bath (analysis) temperature in K, 0 to 999, default 77.3.
const CFmtNum& BathTempFmt();
class DBathTemp : public TFormattedNumeric<double> {
 public:
  DBathTemp() : TFormattedNumeric<double>(&BathTempFmt()) {}
  explicit DBathTemp(double v) : TFormattedNumeric<double>(&BathTempFmt(), v) {}
};

// Hours of evacuation, 0 to 999.99, default 0.1.
const CFmtNum& EvacuationTimeFmt();
class DEvacuationTime : public TFormattedNumeric<double> {
 public:
  DEvacuationTime() : TFormattedNumeric<double>(&EvacuationTimeFmt()) {}
  explicit DEvacuationTime(double v) : TFormattedNumeric<double>(&EvacuationTimeFmt(), v) {}
};

// Minutes between two Po measurements, 1 to 30000, default 120.
const CFmtNum& PoMeasurementIntervalFmt();
class DPoMeasurementInterval : public TFormattedNumeric<double> {
 public:
  DPoMeasurementInterval() : TFormattedNumeric<double>(&PoMeasurementIntervalFmt()) {}
  explicit DPoMeasurementInterval(double v) : TFormattedNumeric<double>(&PoMeasurementIntervalFmt(), v) {}
};

// Whole seconds of equilibration of a target point (1 to 10000 s, default 5).
const CFmtNum& EquilibrationIntervalFmt();
class UIEquilibrationInterval : public TFormattedNumeric<unsigned short> {
 public:
  UIEquilibrationInterval() : TFormattedNumeric<unsigned short>(&EquilibrationIntervalFmt()) {}
  explicit UIEquilibrationInterval(unsigned short v) : TFormattedNumeric<unsigned short>(&EquilibrationIntervalFmt(), v) {}
};

// Descriptors without a quantity class of their own: a field is a plain
// TFormattedNumeric<double> bound to one of them.
const CFmtNum& AltVacuumLevelFmt();  // vacuum level of the evacuation options on the models whose feature flag selects it
const CFmtNum& DegasPressureCoarseFmt();  // one pressure of the degas conditions, coarse choice
const CFmtNum& DegasPressureFineFmt();  // the same pressure, fine choice
const CFmtNum& SpcAreaFmt();  // SPC variables of the Dubinin surface areas
const CFmtNum& SpcUserParameterFmt();  // SPC variables of the user parameters
const CFmtNum& SpcConstantFmt();  // SPC variables of the BET and Langmuir constants
const CFmtNum& SpcCorrelationFmt();  // SPC variables of the BET and Langmuir correlation coefficients
const CFmtNum& SpcMicroporeVolumeFmt();  // SPC variable of the MP-method pore volume
const CFmtNum& SpcGenericFmt();  // any SPC variable without a format of its own
