#include "gasads/GasAdsMethod.h"

#include "documents/SubsetFile.h"

uint16_t CGasAdsMethod::ReadFromFile(CSubsetFile* file) {
  const bool naming = GetNamingControl().ReadFromFile(file) != 0;
  const bool rest = CGasAdsSample::ReadFromFile(file) != 0;
  return naming && rest ? 1 : 0;
}

int CGasAdsMethod::WriteToFile(CSubsetFile* file) {
  return WriteNamingControl(file) && CGasAdsSample::WriteToFile(file) ? 1 : 0;
}

void CGasAdsMethod::InitNew() {
  CGasAdsSample::InitNew();
  CSubsetFile* f = GetSubsetFile();
  if (f && !GetParent() && GetHubState() == HRX_EDIT) f->SetAttribute(FATTR_KIND, CStr(u"Method"));
}
