#include "pycnometry/PycSampleInfo.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/SubsetFile.h"
#include "gasads/GasAdsRecordHolders.h"
#include "pycnometry/PycDataContext.h"

namespace NPyc {

CSampleInfoZiri::CSampleInfoZiri(CCoordSubset* sample) : CSampleInformationBase(sample) {
  EnsureRegistered();
  cup_ = std::make_unique<CCupProperties>(this);
  CSampleInfoZiri::InitNew();
  // The initial values of a record about to be read; a reset gives the
  // declared defaults, which leave fewer faces out.
  Material = SMaterialProperties();
  Geometry = SSampleGeometry();
  RegisterKey();
  ReadFromFile(GetSubsetFile());
}

CSampleInfoZiri::~CSampleInfoZiri() = default;

void CSampleInfoZiri::InitNew() {
  CSampleInformationBase::InitNew();
  UserParameters.Reset();
  if (cup_) cup_->Reset();
  ApplyDeclaredDefaults(Material);
  ApplyDeclaredDefaults(Geometry);
}

void CSampleInfoZiri::SetSampleMass(double grams) { GetMass().SetSampleMass(grams); }

bool CSampleInfoZiri::Read(std::istream& is) {
  if (!CSampleInformationBase::Read(is)) return false;
  uint8_t extension = 0;
  if (!zad::ReadLE(is, extension) || !UserParameters.Load(is)) return false;
  if (extension >= 2) {
    if (!cup_->Load(is)) return false;
  } else {
    cup_->Reset();
  }
  return Material.ReadBlock(is) && Geometry.ReadBlock(is);
}

bool CSampleInfoZiri::Write(std::ostream& os) {
  if (!CSampleInformationBase::Write(os)) return false;
  zad::WriteLE<uint8_t>(os, kExtensionVersion);
  return UserParameters.Save(os) && cup_->Save(os) && Material.WriteBlock(os) && Geometry.WriteBlock(os);
}

uint16_t CSampleInfoZiri::ReadFromFile(CSubsetFile* file) {
  if (!file) return 0;
  uint16_t own = 1;
  if (!GetParent() || FileHasSubset(file, GetTypeId())) own = CSampleInformationBase::ReadFromFile(file);
  else InitNew();
  // The cup's own record, where the file has one, is the cup in force.
  uint16_t cup = 1;
  if (FileHasSubset(file, cup_->GetTypeId())) cup = cup_->ReadFromFile(file);
  return own && cup ? 1 : 0;
}

int CSampleInfoZiri::WriteToFile(CSubsetFile* file) {
  const int own = CSampleInformationBase::WriteToFile(file);
  const int cup = own ? cup_->WriteToFile(file) : 0;
  return own && cup ? 1 : 0;
}

}  // namespace NPyc
