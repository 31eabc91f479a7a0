#include "porosimetry/JaxtilMaterialProp.h"

#include <istream>
#include <ostream>

#include "documents/SubsetFile.h"

CJaxtilMaterialProp::CJaxtilMaterialProp(const CFileSpec& spec, EHrxState mode) : CCoordSubset(spec, mode, false) {
  Construct();
}

CJaxtilMaterialProp::CJaxtilMaterialProp(CCoordSubset* parent) : CCoordSubset(parent) { Construct(); }

void CJaxtilMaterialProp::Construct() {
  NHgPoro::EnsureMetaRegistered();
  if (GetParent()) {
    RegisterKey();
    ReadFromFile(GetSubsetFile());
  } else {
    Register();
  }
}

void CJaxtilMaterialProp::Reset() {
  Description = CStr(u"Garnet");
  BetSurfaceArea = DBETSurfaceArea();
  HasDensities = false;
  BulkDensity = DJaxtilDensity();
  TrueDensity = DJaxtilDensity();
  ParticleDensity = DJaxtilDensity();
  HasConductivityFactor = false;
  ConductivityFactor = DCondFormationFact();
  HasThresholdPressure = false;
  ThresholdPressure = DJaxtilPressure();
  LinearCompressibility = DLinearCompressibility();
  QuadraticCompressibility = DQuadraticCompressibility();
}

bool CJaxtilMaterialProp::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  ::Serialize(ref, Description);
  ::Serialize(ref, BetSurfaceArea);
  ::Serialize(ref, HasDensities);
  ::Serialize(ref, BulkDensity);
  ::Serialize(ref, TrueDensity);
  if (v >= 3) ::Serialize(ref, ParticleDensity);
  else ParticleDensity = TrueDensity;
  ::Serialize(ref, HasConductivityFactor);
  ::Serialize(ref, ConductivityFactor);
  ::Serialize(ref, HasThresholdPressure);
  ::Serialize(ref, ThresholdPressure);
  LinearCompressibility = DLinearCompressibility();
  QuadraticCompressibility = DQuadraticCompressibility();
  if (v >= 2) {
    ::Serialize(ref, LinearCompressibility);
    ::Serialize(ref, QuadraticCompressibility);
  }
  return ref.IsGood();
}

bool CJaxtilMaterialProp::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, Description);
  ::Serialize(ref, BetSurfaceArea);
  ::Serialize(ref, HasDensities);
  ::Serialize(ref, BulkDensity);
  ::Serialize(ref, TrueDensity);
  ::Serialize(ref, ParticleDensity);
  ::Serialize(ref, HasConductivityFactor);
  ::Serialize(ref, ConductivityFactor);
  ::Serialize(ref, HasThresholdPressure);
  ::Serialize(ref, ThresholdPressure);
  ::Serialize(ref, LinearCompressibility);
  ::Serialize(ref, QuadraticCompressibility);
  return ref.IsGood();
}

int CJaxtilMaterialProp::WriteToFile(CSubsetFile* file) {
  const int r = CCoordSubset::WriteToFile(file);
  if (GetParent()) return r;
  if (!r || !file) return 0;
  WriteRootAttributes(*file, CStr(u"MtrlProp"));
  return r;
}

void CJaxtilMaterialProp::SetValues(const CStr& name, double betSurfaceArea, uint16_t hasDensities, double bulkDensity,
                                    double trueDensity, uint16_t hasFactor, double conductivityFactor,
                                    uint16_t hasThreshold, double thresholdPressure) {
  Description = name;
  BetSurfaceArea.SetValue(betSurfaceArea);
  HasDensities = hasDensities != 0;
  BulkDensity.SetValue(bulkDensity);
  TrueDensity.SetValue(trueDensity);
  ParticleDensity = TrueDensity;
  HasConductivityFactor = hasFactor != 0;
  ConductivityFactor.SetValue(conductivityFactor);
  HasThresholdPressure = hasThreshold != 0;
  ThresholdPressure.SetValue(thresholdPressure);
  LinearCompressibility = DLinearCompressibility();
  QuadraticCompressibility = DQuadraticCompressibility();
}
