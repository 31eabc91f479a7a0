#include "app/PlainSample.h"

#include <set>

#include "documents/CollectedDataBase.h"
#include "documents/Directory.h"
#include "documents/RawSubset.h"
#include "documents/SampleInformation.h"
#include "documents/SampleLog.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"

class CPlainSampleInfo : public CSampleInformationBase {
 public:
  explicit CPlainSampleInfo(CCoordSubset* parent) : CSampleInformationBase(parent) {
    InitNew();
    Register();
  }
  EFMDataID GetTypeId() const override { return 301; }
};

class CPlainSampleData : public CollectedDataBase {
 public:
  explicit CPlainSampleData(CCoordSubset* parent) : CollectedDataBase(parent) { Register(); }
  EFMDataID GetTypeId() const override { return 303; }
  int WriteOwnPart(CSubsetFile*) override { return 1; }
};


CPlainSample::CPlainSample(const CFileSpec& path, EHrxState mode) : CSampleBase(path, mode) {
  info_ = std::make_unique<CPlainSampleInfo>(this);
  data_ = std::make_unique<CPlainSampleData>(this);
  CreateSampleLog();
  Register();
}

CPlainSample::~CPlainSample() = default;

void CPlainSample::InitNew() {
  CSampleBase::InitNew();
  if (info_) info_->InitNew();
  if (data_) data_->Reset();
}

int CPlainSample::WriteToFile(CSubsetFile* f) {
  if (!f) return 0;
  int r = CCoordSubset::WriteToFile(f);
  r = r && GetNamingControl().WriteToFile(f);
  r = r && info_->WriteToFile(f);
  r = r && data_->WriteToFile(f);
  r = r && GetSampleLog()->WriteToFile(f);
  if (r && carryFrom_ && carryFrom_ != f) {
    // The records this class does not know go over as they are stored.
    std::set<uint16_t> source, written;
    carryFrom_->GetSubsetIds(source);
    f->GetSubsetIds(written);
    for (uint16_t id : source) {
      if (id <= 102 || written.count(id)) continue;
      // Sequential segments (measured data) are copied as segments.
      if (IsSegmentId(id)) {
        if (!carryFrom_->CopySegment(id, this, *f)) {
          r = 0;
          break;
        }
        continue;
      }
      CRawSubset raw(id);
      if (!carryFrom_->ReadSubsetFromFile(raw) || !f->WriteSubset(raw)) {
        r = 0;
        break;
      }
    }
  }
  return r && CSampleBase::WriteToFile(f);
}

int CPlainSample::SaveAs(const CFileSpec& path) {
  CSubsetFile* own = GetSubsetFile();
  carryFrom_ = (!path.IsEmpty() && own && !(path == own->GetPath()) && own->HasStream()) ? own : nullptr;
  int r = CSampleBase::SaveAs(path);
  carryFrom_ = nullptr;
  return r;
}

CSampleInformationBase* CPlainSample::GetSampleInfo() { return info_.get(); }
const CSampleInformationBase* CPlainSample::GetSampleInfo() const { return info_.get(); }
CollectedDataBase* CPlainSample::GetCollectedData() { return data_.get(); }
const CollectedDataBase* CPlainSample::GetCollectedData() const { return data_.get(); }

void CPlainSample::MakeNamingControl(NewSampleIDControl& out, CFileSpec&, const CFileSpec&) {
  out.CopySettings(GetNamingControl());
}

void CPlainSample::RegisterSampleType() {
  ::RegisterSampleType(300, [](const CFileSpec& path, EHrxState mode) -> CCoordSubset* {
    return new CPlainSample(path, mode);
  }, SAMPLE_KIND_SAMPLE);
}
