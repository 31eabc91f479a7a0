#include "documents/CollectedDataBase.h"

#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/FAttrGroup.h"
#include "documents/SubsetFile.h"

namespace {
constexpr unsigned char kMarker = 0xE0;
constexpr int kLegacyOriginBytes = 24;
}  // namespace

CollectedDataBase::CollectedDataBase(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, true) {
  CollectedDataBase::Reset();
}

CollectedDataBase::CollectedDataBase(CCoordSubset* parent) : CCoordSubset(parent) { CollectedDataBase::Reset(); }

CollectedDataBase::CollectedDataBase() { CollectedDataBase::Reset(); }

void CollectedDataBase::Reset() {
  dataCode_ = 32;
  mode_ = 0;
  flagWord_ = 0;
  driverName_.Empty();
  comment_.Empty();
  origin_.Empty();
  modelText_.Empty();
  extraText_.Empty();
  count_ = 0;
  startTime_.Clear();
  endTime_.Clear();
  value64_ = 0;
  thirdTime_.Clear();
}

bool CollectedDataBase::Read(std::istream& is) {
  uint16_t v = 1;
  const bool marked = is.peek() == kMarker;
  if (marked) {
    is.get();
    if (!zad::ReadLE(is, v)) return false;
  }
  if (!zad::ReadLE(is, dataCode_) || !zad::ReadLE(is, mode_)) return false;
  if (v < 2) {
    flagWord_ = 0;
    driverName_.Empty();
    comment_.Empty();
  } else {
    zad::ReadLE(is, flagWord_);
    driverName_.Read(is);
    comment_.Read(is);
  }
  if (marked) origin_.Read(is);
  else origin_.ReadAnsi(is, kLegacyOriginBytes);
  if (v > 3) extraText_.Read(is);
  zad::ReadLE(is, count_);
  startTime_.Read(is);
  endTime_.Read(is);
  if (v < 3) {
    value64_ = 0;
    thirdTime_.Clear();
  } else {
    zad::ReadLE(is, value64_);
    thirdTime_.Read(is);
  }
  modelText_.Empty();
  if (v > 4) modelText_.Read(is);
  return static_cast<bool>(is);
}

bool CollectedDataBase::Write(std::ostream& os) {
  os.put(static_cast<char>(kMarker));
  zad::WriteLE<uint16_t>(os, kHeaderVersion);
  zad::WriteLE<uint8_t>(os, dataCode_);
  zad::WriteLE<uint16_t>(os, mode_);
  zad::WriteLE<uint16_t>(os, flagWord_);
  driverName_.Write(os);
  comment_.Write(os);
  origin_.Write(os);
  extraText_.Write(os);
  zad::WriteLE<int16_t>(os, count_);
  startTime_.Write(os);
  endTime_.Write(os);
  zad::WriteLE<uint64_t>(os, value64_);
  thirdTime_.Write(os);
  modelText_.Write(os);
  return static_cast<bool>(os);
}

EHrxResponse CollectedDataBase::OnCDWriteAllRequest(const CHrxKey& key, EHrxState state) {
  if (key != GetOwnKey()) return HRX_NO_OBJECTION;
  const EHrxState st = GetHubState();
  return st >= HRX_EDIT && st <= HRX_EDIT_OTHER ? HRX_REFUSED : HRX_ACCEPTED;
}

int CollectedDataBase::WriteToFile(CSubsetFile* file) {
  if (!file) return 0;
  CHrxHub* hub = CHrxHub::Get();
  if (!hub) return 0;
  const bool wasRegistered = hub->IsRegistered(this, CHrxKey(GetTypeId(), file->GetPath()));
  CHrxKey key = hub->HubRegister(this, GetTypeId(), file->GetPath(), HRX_HOLDER);
  if (key.IsNull()) return 0;
  const int r = hub->CDWriteAllRequest(this, key, HRX_NONE) == HRX_REFUSED ? WriteOwnPart(file)
                                                                         : CCoordSubset::WriteToFile(file);
  // A registration made only for this write goes again; one the record held
  // before (its own key) stays.
  if (key != GetOwnKey() && !wasRegistered) hub->HubUnregister(this, key);
  return r ? 1 : 0;
}

double CollectedDataBase::GetPerGramImportMass() const {
  double m = 0;
  static_assert(sizeof(m) == sizeof(value64_));
  std::memcpy(&m, &value64_, sizeof(m));
  return std::isfinite(m) && m > 0 ? m : 0.0;
}

void CollectedDataBase::SetPerGramImportMass(double mass) {
  if (!(std::isfinite(mass) && mass > 0)) {
    value64_ = 0;
    return;
  }
  std::memcpy(&value64_, &mass, sizeof(mass));
}

char CollectedDataBase::GetDataCodeLetter() const {
  if (dataCode_ < 32) return static_cast<char>('A' + dataCode_);
  if (dataCode_ < 127) return static_cast<char>(dataCode_);
  return 'Z';
}

void CollectedDataBase::SetStartTime(int64_t seconds) {
  startTime_.FromTime(seconds);
  if (CSubsetFile* f = GetSubsetFile())
    f->SetAttribute(FATTR_START_TIME, CStr::FromUtf8(std::to_string(static_cast<uint64_t>(seconds))));
}

void CollectedDataBase::SetEndTime(int64_t seconds) { endTime_.FromTime(seconds); }

CStr CollectedDataBase::GetStartTimeText() const { return startTime_.IsEmpty() ? CStr() : startTime_.Format(); }
CStr CollectedDataBase::GetEndTimeText() const { return endTime_.IsEmpty() ? CStr() : endTime_.Format(); }

bool CollectedDataBase::ReadFromHub() {
  CSubsetFile* f = GetSubsetFile();
  if (!f) return false;
  bool ok = f->ReadSubset(*this, false);
  if (!ok) Reset();
  return ok;
}

void CollectedDataBase::RegisterMeta() {
  // Exports and scripts that walk a sample see none of the header's fields.
  NMeta::Register<CollectedDataBase>({});
}

namespace {
[[maybe_unused]] const bool g_collectedDataMeta = (CollectedDataBase::RegisterMeta(), true);
}  // namespace
