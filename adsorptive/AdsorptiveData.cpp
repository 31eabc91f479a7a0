#include "adsorptive/AdsorptiveData.h"

SAdsorptiveData::SAdsorptiveData()
    : extraComponentUsed(kExtraComponents, 0),
      extraComponentName(kExtraComponents),
      extraComponentConcentration(kExtraComponents) {
  // A record that is only constructed holds an empty saturation table; its
  // reset (and so every new or read record) holds the default rows.
  psatVsT.Clear();
  antoineA = DVaporParamA(0.0);
  antoineB = DVaporParamB(0.0);
  antoineC = DVaporParamC(0.0);
  antoineTMin = DKelvin2(0.0);
  antoineTMax = DKelvin2(0.0);
  activeGasConcentration = DActiveGasPctConc(0.0);
}

SAdsorptiveData& SAdsorptiveData::operator=(const SAdsorptiveData& o) {
  if (this == &o) return *this;
  name = o.name;
  mnemonic = o.mnemonic;
  dosingMode = o.dosingMode;
  maxManifoldPressure = o.maxManifoldPressure;
  psatFromTable = o.psatFromTable;
  nonIdeality = o.nonIdeality;
  densityConversionFactor = o.densityConversionFactor;
  hardSphereDiameter = o.hardSphereDiameter;
  crossSectionalArea = o.crossSectionalArea;
  molecularWeight = o.molecularWeight;
  mfcConstant = o.mfcConstant;
  psatVsT = o.psatVsT;
  referenceFluid = o.referenceFluid;
  compressibilityCorrection = o.compressibilityCorrection;
  vaporPressureRelation = o.vaporPressureRelation;
  antoineA = o.antoineA;
  antoineB = o.antoineB;
  antoineC = o.antoineC;
  antoineTMin = o.antoineTMin;
  antoineTMax = o.antoineTMax;
  massSpecChannels = o.massSpecChannels;
  channelFactors = o.channelFactors;
  compressibility = o.compressibility;
  chargeFromInlet = o.chargeFromInlet;
  purify = o.purify;
  controlVaporTemp = o.controlVaporTemp;
  vaporSourceTemp = o.vaporSourceTemp;
  thermalConductivity = o.thermalConductivity;
  massSpectrumMZ = o.massSpectrumMZ;
  massSpectrumIntensity = o.massSpectrumIntensity;
  isBlend = o.isBlend;
  activeGasConcentration = o.activeGasConcentration;
  balanceGas = o.balanceGas;
  activeGas = o.activeGas;
  extraComponentUsed = o.extraComponentUsed;
  extraComponentName = o.extraComponentName;
  extraComponentConcentration = o.extraComponentConcentration;
  return *this;
}

void SAdsorptiveData::Reset() {
  name = CStr(IDS_NEW_ADSORPTIVE_NAME);
  mnemonic.Empty();
  dosingMode = kDosingNormal;
  psatFromTable = 0;
  maxManifoldPressure = DManifoldPress();
  nonIdeality = DNonIdeality();
  densityConversionFactor = DDCF();
  crossSectionalArea = DAdsorbateCSArea();
  molecularWeight = DAdsorbateMolWeight();
  mfcConstant = DMFCGasConstant();
  antoineA = DVaporParamA();
  antoineB = DVaporParamB();
  antoineC = DVaporParamC();
  antoineTMin = DKelvin2();
  antoineTMax = DKelvin2();
  vaporSourceTemp = DVaporTemperature();
  thermalConductivity = DThermalConductivity();
  activeGasConcentration = DActiveGasPctConc();
  hardSphereDiameter = 3.86;
  psatVsT.Reset();
  referenceFluid.Empty();
  channelFactors.Fill(kChannelFactors, 0.0);
  massSpecChannels.Clear();
  compressibility.Reset();
  compressibilityCorrection = kCorrectionFromData;
  vaporPressureRelation = kVaporPressureFromData;
  chargeFromInlet = purify = controlVaporTemp = 0;
  massSpectrumMZ.clear();
  massSpectrumIntensity.clear();
  isBlend = 0;
  balanceGas.Empty();
  activeGas.Empty();
  extraComponentUsed.assign(kExtraComponents, 0);
  extraComponentName.assign(kExtraComponents, CStr());
  extraComponentConcentration.assign(kExtraComponents, DActiveGasPctConc());
}

void NormalizeAdsorptiveLists(SAdsorptiveData& d) {
  d.extraComponentUsed.resize(SAdsorptiveData::kExtraComponents, 0);
  d.extraComponentName.resize(SAdsorptiveData::kExtraComponents);
  d.extraComponentConcentration.resize(SAdsorptiveData::kExtraComponents, DActiveGasPctConc(0.0));
  CNumVector<double> f(SAdsorptiveData::kChannelFactors, 0.0);
  for (uint32_t i = 0; i < SAdsorptiveData::kChannelFactors && i < d.channelFactors.GetCount(); ++i)
    f[i] = d.channelFactors[i];
  d.channelFactors = f;
}

namespace {
template <class Q>
bool SameValues(const std::vector<Q>& a, const std::vector<Q>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].GetValue() != b[i].GetValue()) return false;
  return true;
}
bool SameVector(const CNumVector<double>& a, const CNumVector<double>& b) {
  if (a.GetCount() != b.GetCount()) return false;
  for (uint32_t i = 0; i < a.GetCount(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}
bool SameList(const CMassSpecList& a, const CMassSpecList& b) {
  if (a.GetCount() != b.GetCount()) return false;
  for (int i = 0; i < a.GetCount(); ++i)
    if (a.GetAt(i) != b.GetAt(i)) return false;
  return true;
}
}  // namespace

bool operator==(const SAdsorptiveData& a, const SAdsorptiveData& b) {
  return a.name == b.name && a.mnemonic == b.mnemonic && a.dosingMode == b.dosingMode &&
         a.maxManifoldPressure.GetValue() == b.maxManifoldPressure.GetValue() &&
         a.psatFromTable == b.psatFromTable && a.nonIdeality.GetValue() == b.nonIdeality.GetValue() &&
         a.densityConversionFactor.GetValue() == b.densityConversionFactor.GetValue() &&
         a.hardSphereDiameter == b.hardSphereDiameter &&
         a.crossSectionalArea.GetValue() == b.crossSectionalArea.GetValue() &&
         a.molecularWeight.GetValue() == b.molecularWeight.GetValue() &&
         a.mfcConstant.GetValue() == b.mfcConstant.GetValue() && a.psatVsT == b.psatVsT &&
         a.referenceFluid == b.referenceFluid && a.compressibilityCorrection == b.compressibilityCorrection &&
         a.vaporPressureRelation == b.vaporPressureRelation && a.antoineA.GetValue() == b.antoineA.GetValue() &&
         a.antoineB.GetValue() == b.antoineB.GetValue() && a.antoineC.GetValue() == b.antoineC.GetValue() &&
         a.antoineTMin.GetValue() == b.antoineTMin.GetValue() &&
         a.antoineTMax.GetValue() == b.antoineTMax.GetValue() && SameList(a.massSpecChannels, b.massSpecChannels) &&
         SameVector(a.channelFactors, b.channelFactors) &&
         SameCompressibilityTable(a.compressibility.table, b.compressibility.table) &&
         a.compressibility.CorrectFreeSpace == b.compressibility.CorrectFreeSpace &&
         a.chargeFromInlet == b.chargeFromInlet && a.purify == b.purify && a.controlVaporTemp == b.controlVaporTemp &&
         a.vaporSourceTemp.GetValue() == b.vaporSourceTemp.GetValue() &&
         a.thermalConductivity.GetValue() == b.thermalConductivity.GetValue() &&
         SameValues(a.massSpectrumMZ, b.massSpectrumMZ) &&
         SameValues(a.massSpectrumIntensity, b.massSpectrumIntensity) && a.isBlend == b.isBlend &&
         a.activeGasConcentration.GetValue() == b.activeGasConcentration.GetValue() &&
         a.balanceGas == b.balanceGas && a.activeGas == b.activeGas &&
         a.extraComponentUsed == b.extraComponentUsed && a.extraComponentName == b.extraComponentName &&
         SameValues(a.extraComponentConcentration, b.extraComponentConcentration);
}
