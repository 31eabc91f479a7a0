#include "porosimetry/JaxtilPenetrometerProp.h"

#include <istream>
#include <ostream>

#include "core/Log.h"
#include "documents/HrxHub.h"
#include "documents/SubsetFile.h"

CJaxtilPenetrometerProp::CJaxtilPenetrometerProp(const CFileSpec& spec, EHrxState mode)
    : CCoordSubset(spec, mode, false) {
  Construct();
}

CJaxtilPenetrometerProp::CJaxtilPenetrometerProp(CCoordSubset* collectedData) : CCoordSubset(collectedData) {
  Construct();
}

void CJaxtilPenetrometerProp::Construct() {
  NHgPoro::EnsureMetaRegistered();
  Reset();
  if (!GetParent()) {
    Register();
    return;
  }
  RegisterKey();
  ReadFromFile(GetSubsetFile());
  // Another holder that refuses a write of all collected data edits this
  // record's data: our copy must not overwrite it.
  CHrxHub* hub = CHrxHub::Get();
  const CHrxKey& key = GetOwnKey();
  if (hub && !key.IsNull() && GetHubState() != HRX_DEGAS_ATTACH &&
      hub->CDWriteAllRequest(this, key, GetHubState()) == HRX_REFUSED)
    WriteBlocked = true;
}

void CJaxtilPenetrometerProp::Reset() {
  Description = CStr(u"##### - 0 cc Bulb, 0.000 cc MMV, Solid");
  PenConstant = DPenConstant();
  AssemblyMass = DAssemblyMass();
  PenVolume = DPenVolume();
  StemVolume = DPenStemVolume();
  HeadPressure = DPenHeadPress();
  CorrectionType = kCorrection2;
  BlankDescription = CStr(static_cast<unsigned>(IDS_HGPORO_BLANK_NONE));
  BlankFile = CFileSpec();
  BlankAbsolute = true;
  BlankData.Clear();
}

SPenConstants CJaxtilPenetrometerProp::GetConstants() const {
  SPenConstants c;
  c.constant = PenConstant.GetValue();
  c.stemVolume = StemVolume.GetValue();
  c.headPressure = HeadPressure.GetValue();
  c.constantShowsZero = PenConstant.GetFmt().Format(c.constant) == PenConstant.GetFmt().Format(0.0);
  c.stemShowsZero = StemVolume.GetFmt().Format(c.stemVolume) == StemVolume.GetFmt().Format(0.0);
  return c;
}

bool CJaxtilPenetrometerProp::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  if (v <= 2) SerializeAnsi(ref, Description, 41);
  else ::Serialize(ref, Description);
  ref.Value(CorrectionType);
  if (v >= 3) ::Serialize(ref, BlankDescription);
  else if (v == 2) SerializeAnsi(ref, BlankDescription, 51);
  else BlankDescription = CStr(static_cast<unsigned>(IDS_HGPORO_BLANK_NONE));
  BlankAbsolute = true;
  if (v >= 2) ::Serialize(ref, BlankAbsolute);
  ::Serialize(ref, PenConstant);
  ::Serialize(ref, AssemblyMass);
  ::Serialize(ref, PenVolume);
  ::Serialize(ref, StemVolume);
  ::Serialize(ref, HeadPressure);
  ::Serialize(ref, static_cast<CBaseDataContainer&>(BlankFile));
  if (!ref.IsGood()) return false;
  if (v >= 2) return BlankData.Read(is, GetConstants());
  BlankFile = CFileSpec();
  BlankData.Clear();
  return true;
}

bool CJaxtilPenetrometerProp::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, Description);
  ref.Value(CorrectionType);
  ::Serialize(ref, BlankDescription);
  ::Serialize(ref, BlankAbsolute);
  ::Serialize(ref, PenConstant);
  ::Serialize(ref, AssemblyMass);
  ::Serialize(ref, PenVolume);
  ::Serialize(ref, StemVolume);
  ::Serialize(ref, HeadPressure);
  ::Serialize(ref, static_cast<CBaseDataContainer&>(BlankFile));
  return ref.IsGood() && BlankData.Write(os);
}

EHrxResponse CJaxtilPenetrometerProp::OnCDWriteAllRequest(const CHrxKey& key, EHrxState /*state*/) {
  if (key != GetOwnKey()) return HRX_NO_OBJECTION;
  const EHrxState st = GetHubState();
  if (st == HRX_DEGAS_ATTACH) return HRX_REFUSED;
  if (st == HRX_EDIT) return WriteBlocked ? HRX_ACCEPTED : HRX_REFUSED;
  return HRX_ACCEPTED;
}

void CJaxtilPenetrometerProp::OnCDWriteAllNotify(const CHrxKey& key, EHrxState /*state*/) {
  if (key != GetOwnKey() || GetHubState() != HRX_EDIT) return;
  CSubsetFile* file = GetSubsetFile();
  if (!file) return;
  // Re-read what the other holder wrote, then tell this record's views.
  if (file->GetSubsetLength(GetTypeId()) > 0) ReadFromFile(file);
  if (CHrxHub* hub = CHrxHub::Get()) hub->DataNewValueNotify(this, key);
}

int CJaxtilPenetrometerProp::WriteToFile(CSubsetFile* file) {
  if (!file) return 0;
  CHrxHub* hub = CHrxHub::Get();
  if (GetHubState() == HRX_DEGAS_ATTACH) {
    const int r = CCoordSubset::WriteToFile(file);
    if (hub) {
      const CHrxKey key = hub->HubRegister(this, GetTypeId(), file->GetPath(), HRX_HOLDER);
      if (!key.IsNull()) hub->CDWriteAllNotify(this, key, HRX_NONE);
      if (key != GetOwnKey()) hub->HubUnregister(this, key);
    }
    return r;
  }
  if (WriteBlocked) {
    LogError(CStr::FromUtf8("The penetrometer properties were not saved: " + file->GetPath().GetFullPath().ToUtf8() +
                            " holds them open for editing elsewhere."));
    return 0;
  }
  const int r = CCoordSubset::WriteToFile(file);
  if (r && !GetParent()) WriteRootAttributes(*file, CStr(u"PenProp"));
  return r;
}
