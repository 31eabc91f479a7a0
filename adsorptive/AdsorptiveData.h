// SAdsorptiveData: the properties of one adsorptive (the analysis gas or
// vapour): identification, dosing settings, molecular data, where
// non-ideality and saturation pressure come from, the saturation table, the
// compressibility data, the mass spectrum and the blend composition. Exactly
// one owner holds it (the adsorptive record or a gas description).
#pragma once
#include <cstdint>
#include <vector>

#include "adsorptive/AdsorptiveQuantities.h"
#include "adsorptive/CompressibilityDataContainer.h"
#include "adsorptive/MassSpecList.h"
#include "adsorptive/PsatVsTDC.h"
#include "core/Str.h"
#include "models/NumVector.h"

enum : unsigned {
  IDS_NEW_ADSORPTIVE_NAME = 3202,
  IDS_DEFAULT_GAS_NAME = 3358,
};

struct SAdsorptiveData {
  static constexpr uint32_t kChannelFactors = 5;
  static constexpr uint32_t kExtraComponents = 4;

  SAdsorptiveData();
  SAdsorptiveData(const SAdsorptiveData& o) : SAdsorptiveData() { *this = o; }
  SAdsorptiveData& operator=(const SAdsorptiveData& o);

  // The values of a new adsorptive (name string 3202; not those of a record
  // that was only constructed).
  void Reset();
  // Every one of the 37 members equal.
  friend bool operator==(const SAdsorptiveData& a, const SAdsorptiveData& b);

  CStr name;
  CStr mnemonic;
  EDosingMode dosingMode = kDosingNormal;
  DManifoldPress maxManifoldPressure;
  uint16_t psatFromTable = 0;
  DNonIdeality nonIdeality;
  DDCF densityConversionFactor;
  double hardSphereDiameter = 0.0;
  DAdsorbateCSArea crossSectionalArea;
  DAdsorbateMolWeight molecularWeight;
  DMFCGasConstant mfcConstant;
  CPsatVsTDC psatVsT;
  CStr referenceFluid;
  EAdsCompressibilityCorrection compressibilityCorrection = kCorrectionFromData;
  EAdsVaporPressureRelation vaporPressureRelation = kVaporPressureFromData;
  DVaporParamA antoineA;
  DVaporParamB antoineB;
  DVaporParamC antoineC;
  DKelvin2 antoineTMin;
  DKelvin2 antoineTMax;
  CMassSpecList massSpecChannels;
  CNumVector<double> channelFactors;
  CCompressibilityDataContainer compressibility;
  uint16_t chargeFromInlet = 0;
  uint16_t purify = 0;
  uint16_t controlVaporTemp = 0;
  DVaporTemperature vaporSourceTemp;
  DThermalConductivity thermalConductivity;
  std::vector<IMSMZRatio> massSpectrumMZ;
  std::vector<IMSIntensity> massSpectrumIntensity;
  uint16_t isBlend = 0;
  DActiveGasPctConc activeGasConcentration;
  CStr balanceGas;
  CStr activeGas;
  std::vector<uint16_t> extraComponentUsed;
  std::vector<CStr> extraComponentName;
  std::vector<DActiveGasPctConc> extraComponentConcentration;
};

// Makes the four extra-component lists exactly four long (extra entries
// dropped, missing ones unused, empty and 0) and the channel factors five.
void NormalizeAdsorptiveLists(SAdsorptiveData& d);

// The reflection description (37 members) of SAdsorptiveData.
void RegisterAdsorptiveDataMeta();
