#include "porosimetry/JaxtilCollectedData.h"

#include <istream>
#include <ostream>

#include "documents/HrxHub.h"
#include "documents/SubsetFile.h"
#include "porosimetry/JaxtilAnalysisCond.h"

CJaxtilCollectedData::CJaxtilCollectedData(CCoordSubset* sample) : CollectedDataBase(sample) {
  NHgPoro::EnsureMetaRegistered();
  Reset();  // before the penetrometer exists: it reads itself from the file
  PenetrometerProp = std::make_shared<CJaxtilPenetrometerProp>(this);
  if (PenetrometerProp->IsValid()) {
    RegisterKey();
    CCoordSubset::ReadFromFile(GetSubsetFile());
  }
}

CJaxtilCollectedData::~CJaxtilCollectedData() = default;

void CJaxtilCollectedData::Reset() {
  if (PenetrometerProp) PenetrometerProp->Reset();
  CollectedDataBase::Reset();
  LowPressureAnalyzerId.Empty();
  HighPressureAnalyzerId.Empty();
  LowPressurePort = HighPressurePort = 0;
  MarkedPointNumber = 0;
  LowPressureStart.Clear();
  LowPressureEnd.Clear();
  HighPressureStart.Clear();
  HighPressureEnd.Clear();
  IntrusionData.Clear();
}

void CJaxtilCollectedData::AddStartPoint() {
  IntrusionData.Clear();
  IntrusionData.AddPoint(0, 0.1, 0, 0, false);
  IntrusionData.FindSegments(PenetrometerProp->GetConstants());
}

bool CJaxtilCollectedData::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!CollectedDataBase::Read(is)) return false;
  SStreamRef ref(&is);
  if (v < 3) {
    SerializeAnsi(ref, LowPressureAnalyzerId, 32);
    SerializeAnsi(ref, HighPressureAnalyzerId, 32);
  } else {
    ::Serialize(ref, LowPressureAnalyzerId);
    ::Serialize(ref, HighPressureAnalyzerId);
  }
  ref.Value(LowPressurePort);
  ref.Value(HighPressurePort);
  MarkedPointNumber = 0;
  if (v >= 2) ref.Value(MarkedPointNumber);
  if (!ref.IsGood() || !LowPressureStart.Read(is) || !LowPressureEnd.Read(is) || !HighPressureStart.Read(is) ||
      !HighPressureEnd.Read(is))
    return false;
  if (!IntrusionData.Read(is, PenetrometerProp->GetConstants())) return false;
  TemperatureKnown = 0;
  Temperature = DHGTemperature();
  if (v >= 4) {
    ref.Value(TemperatureKnown);
    ::Serialize(ref, Temperature);
    // Only models that keep a density table measured the temperature.
    if (TemperatureKnown && !IsDensityTableModel(this)) TemperatureKnown = 0;
  }
  return ref.IsGood();
}

bool CJaxtilCollectedData::Write(std::ostream& os) {
  if (!CollectedDataBase::Write(os)) return false;
  SStreamRef ref(&os);
  ::Serialize(ref, LowPressureAnalyzerId);
  ::Serialize(ref, HighPressureAnalyzerId);
  ref.Value(LowPressurePort);
  ref.Value(HighPressurePort);
  ref.Value(MarkedPointNumber);
  if (!ref.IsGood()) return false;
  LowPressureStart.Write(os);
  LowPressureEnd.Write(os);
  HighPressureStart.Write(os);
  HighPressureEnd.Write(os);
  if (!IntrusionData.Write(os)) return false;
  ref.Value(TemperatureKnown);
  ::Serialize(ref, Temperature);
  return ref.IsGood();
}

uint16_t CJaxtilCollectedData::ReadFromFile(CSubsetFile* file) {
  const uint16_t pen = PenetrometerProp->ReadFromFile(file);
  const uint16_t own = CCoordSubset::ReadFromFile(file);
  return pen && own ? 1 : 0;
}

int CJaxtilCollectedData::WriteToFile(CSubsetFile* file) {
  const int pen = PenetrometerProp->WriteToFile(file);
  const int own = CollectedDataBase::WriteToFile(file);
  return pen && own ? 1 : 0;
}

int CJaxtilCollectedData::WriteOwnPart(CSubsetFile* file) {
  const EHrxState st = GetHubState();
  if (st == HRX_EDIT || st == HRX_DEGAS_CREATE) {
    // Another holder owns the measured data: store what it wrote.
    if (!ReadFromHub()) return 0;
    return CCoordSubset::WriteToFile(file);
  }
  if (st == HRX_DEGAS_ATTACH) {
    const int r = CCoordSubset::WriteToFile(file);
    if (r && !GetOwnKey().IsNull())
      if (CHrxHub* hub = CHrxHub::Get()) hub->CDWriteAllNotify(this, GetOwnKey(), HRX_NONE);
    return r;
  }
  return 1;  // nothing of this holder's to write
}

void CJaxtilCollectedData::OnCDWriteAllNotify(const CHrxKey& key, EHrxState /*state*/) {
  const EHrxState st = GetHubState();
  if (key != GetOwnKey() || (st != HRX_EDIT && st != HRX_DEGAS_CREATE)) return;
  ReadFromHub();
  if (CHrxHub* hub = CHrxHub::Get()) hub->DataNewValueNotify(this, key);
}
