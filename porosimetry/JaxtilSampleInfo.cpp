#include "porosimetry/JaxtilSampleInfo.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetFile.h"
#include "documents/FAttrGroup.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "reports/framework/ReportTables.h"

void CMaterialDesc::Reset() {
  Name = CStr(u"Garnet");
  BetSurfaceArea = DBETSurfaceArea();
  SurfaceAreaEntered = false;
  FirstDensity = DJaxtilDensity();
  SecondDensity = DJaxtilDensity();
  DensitiesEntered = false;
  FormationFactor = DCondFormationFact();
  FormationFactorEntered = false;
  Pressure = DJaxtilPressure();
}

bool CMaterialDesc::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  if (v <= 2) SerializeAnsi(ref, Name, 21);
  else ::Serialize(ref, Name);
  ::Serialize(ref, SurfaceAreaEntered);
  ::Serialize(ref, DensitiesEntered);
  ::Serialize(ref, FirstDensity);
  ::Serialize(ref, SecondDensity);
  ::Serialize(ref, BetSurfaceArea);
  ::Serialize(ref, FormationFactor);
  FormationFactorEntered = false;
  Pressure = DJaxtilPressure();
  if (v >= 2) {
    ::Serialize(ref, FormationFactorEntered);
    ::Serialize(ref, Pressure);
  }
  return ref.IsGood();
}

bool CMaterialDesc::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, Name);
  ::Serialize(ref, SurfaceAreaEntered);
  ::Serialize(ref, DensitiesEntered);
  ::Serialize(ref, FirstDensity);
  ::Serialize(ref, SecondDensity);
  ::Serialize(ref, BetSurfaceArea);
  ::Serialize(ref, FormationFactor);
  ::Serialize(ref, FormationFactorEntered);
  ::Serialize(ref, Pressure);
  return ref.IsGood();
}

bool CMaterialParameters::Write(std::ostream& os) {
  os.setstate(std::ios::failbit);
  return false;
}

CJaxtilSampleInfo::CJaxtilSampleInfo(CCoordSubset* sample) : CSampleInformationBase(sample) {
  NHgPoro::EnsureMetaRegistered();
  CJaxtilSampleInfo::InitNew();
  MaterialProp = std::make_shared<CJaxtilMaterialProp>(this);
  RegisterKey();
  ReadFromFile(GetSubsetFile());
}

CJaxtilSampleInfo::~CJaxtilSampleInfo() = default;

void CJaxtilSampleInfo::InitNew() {
  CSampleInformationBase::InitNew();
  AssemblyMass = DAssemblyMass();
  UserParameters.Reset();
}

uint16_t CJaxtilSampleInfo::ReadFromFile(CSubsetFile* file) {
  if (!MaterialProp || !file) return 0;
  uint16_t own = 1;
  if (!GetParent() || FileHasSubset(file, GetTypeId())) own = CSampleInformationBase::ReadFromFile(file);
  else InitNew();
  const uint16_t material = MaterialProp->ReadFromFile(file);
  return own && material ? 1 : 0;
}

int CJaxtilSampleInfo::WriteToFile(CSubsetFile* file) {
  if (!MaterialProp) return 0;
  const int own = CSampleInformationBase::WriteToFile(file);
  const int material = MaterialProp->WriteToFile(file);
  return own && material ? 1 : 0;
}

bool CJaxtilSampleInfo::Read(std::istream& is) {
  if (!CSampleInformationBase::Read(is)) return false;
  SStreamRef ref(&is);
  ::Serialize(ref, AssemblyMass);
  if (!ref.IsGood()) return false;
  if (GetStoredVersion() < 7) {
    UserParameters.Reset();
    return true;
  }
  uint8_t form = 0;
  if (!zad::ReadLE(is, form) || !UserParameters.Load(is)) return false;
  if (form < kParameterForm) {
    CMaterialParameters legacy;
    if (!legacy.Load(is)) return false;
    const CMaterialDesc& d = legacy.Description;
    // Each flag goes to the value it describes: passed in the order the
    // description holds them, the surface-area flag would claim densities
    // and the densities flag a formation factor. The threshold pressure
    // came with the formation factor and shares its flag.
    if (MaterialProp)
      MaterialProp->SetValues(d.Name, d.BetSurfaceArea, d.DensitiesEntered, d.FirstDensity, d.SecondDensity,
                              d.FormationFactorEntered, d.FormationFactor, d.FormationFactorEntered, d.Pressure);
  }
  return !is.fail();
}

bool CJaxtilSampleInfo::Write(std::ostream& os) {
  if (!CSampleInformationBase::Write(os)) return false;
  SStreamRef ref(&os);
  ::Serialize(ref, AssemblyMass);
  zad::WriteLE<uint8_t>(os, kParameterForm);
  return ref.IsGood() && UserParameters.Save(os);
}

CReportDataItemBase* CJaxtilSampleInfo::AddExportTables(CReportPageData& page, bool labels,
                                                        CReportDataItemBase* anchor) const {
  enum : unsigned { IDS_TITLE = 1821, IDS_METHOD = 3090, IDS_DATA = 1824, IDS_ANALYSED = 1825, IDS_ENTERED = 1828,
                    IDS_APPLICATION = 1831, IDS_SECOND_NAME = 1832, IDS_COMMENTS = 10346, IDS_PEN_MASS = 19094,
                    IDS_MASS = 3091, IDS_ASSEMBLY = 20207 };
  auto table = CReportOptionsTable::CreateWithLabels(labels, &page, CFormattedText(CStr(IDS_TITLE)), 75, 775);
  CReportDataItemBase* last = table->GetItem(anchor);
  if (!GetMethodName().IsEmpty()) table->AddIdRow(IDS_METHOD, GetMethodName());
  // User texts count from 1 (the identifier) to 4.
  for (int n = 1; n <= 4; ++n)
    if (GetUserTextOption(n) == 0) table->AddTextRow(GetUserTextLabel(n), GetUserText(n));
  table->AddIdIdRow(IDS_DATA, GetDataKind() == 1 ? IDS_ENTERED : IDS_ANALYSED);
  const CSubsetFile* file = const_cast<CJaxtilSampleInfo*>(this)->GetSubsetFile();
  table->AddIdRow(IDS_APPLICATION, file ? file->GetAttribute(FATTR_APP_NAME) : CStr());
  const CStr second = file ? file->GetAttribute(FATTR_SECOND_NAME) : CStr();
  if (!second.IsEmpty()) table->AddIdRow(IDS_SECOND_NAME, second);
  table->AddIdRow(IDS_COMMENTS, GetComment());
  if (PenetrometerProp) AddReportValueRowById(*table, IDS_PEN_MASS, PenetrometerProp->AssemblyMass, nullptr);
  AddReportValueRowById(*table, IDS_MASS, GetSampleMass(), nullptr);
  AddReportValueRowById(*table, IDS_ASSEMBLY, AssemblyMass, nullptr);
  if (MaterialProp) last = MaterialProp->AddExportTable(page, labels, last);
  if (PenetrometerProp) last = PenetrometerProp->AddExportTable(page, labels, last);
  return last;
}
