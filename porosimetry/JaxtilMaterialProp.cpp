#include "porosimetry/JaxtilMaterialProp.h"

#include <istream>
#include <ostream>

#include "documents/SubsetFile.h"
#include "reports/framework/ReportTables.h"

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

CReportDataItemBase* CJaxtilMaterialProp::AddExportTable(CReportPageData& page, bool labels,
                                                         CReportDataItemBase* anchor) const {
  enum : unsigned { IDS_TITLE = 19105, IDS_NAME = 19106, IDS_BET = 19864, IDS_HAS_DENSITIES = 19865,
                    IDS_TRUE = 19866, IDS_BULK = 19867, IDS_HAS_FACTOR = 19868, IDS_FACTOR = 19869,
                    IDS_HAS_THRESHOLD = 19870, IDS_THRESHOLD = 19871, IDS_PARTICLE = 19872, IDS_LINEAR = 19893,
                    IDS_QUADRATIC = 19894 };
  auto table = CReportOptionsTable::CreateWithLabels(labels, &page, CFormattedText(CStr(IDS_TITLE)), 75, 775);
  CReportDataItemBase* item = table->GetItem(anchor);
  table->AddIdRow(IDS_NAME, Description);
  AddReportValueRowById(*table, IDS_BET, BetSurfaceArea, nullptr);
  table->AddBoolRow(IDS_HAS_DENSITIES, HasDensities);
  if (HasDensities) {
    AddReportValueRowById(*table, IDS_BULK, BulkDensity, nullptr);
    AddReportValueRowById(*table, IDS_TRUE, TrueDensity, nullptr);
    AddReportValueRowById(*table, IDS_PARTICLE, ParticleDensity, nullptr);
  }
  table->AddBoolRow(IDS_HAS_FACTOR, HasConductivityFactor);
  if (HasConductivityFactor) AddReportValueRowById(*table, IDS_FACTOR, ConductivityFactor, nullptr);
  table->AddBoolRow(IDS_HAS_THRESHOLD, HasThresholdPressure);
  if (HasThresholdPressure) AddReportValueRowById(*table, IDS_THRESHOLD, ThresholdPressure, nullptr);
  AddReportValueRowById(*table, IDS_LINEAR, LinearCompressibility, nullptr);
  AddReportValueRowById(*table, IDS_QUADRATIC, QuadraticCompressibility, nullptr);
  return item;
}
