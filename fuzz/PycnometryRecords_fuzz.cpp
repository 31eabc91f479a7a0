// The pycnometry record bodies, the first byte choosing the reader: the
// analysis conditions, the collected data, the sample information (with its
// cup, material and geometry blocks), the cup, and the equilibration stream
// read from a sequential segment of a record file. What reads is written,
// and that form reads back to the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "core/FileSpec.h"
#include "documents/SeqFileSegment.h"
#include "documents/SubsetFile.h"
#include "fuzz/FuzzRecords.h"
#include "fuzz/FuzzTarget.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycSampleInfo.h"

namespace {

constexpr uint8_t kPycKinds = 5;

std::unique_ptr<CDataContainer> MakePycRecord(uint8_t kind) {
  switch (kind) {
    case 0: return std::make_unique<NPyc::CAnalysisCondZiri>(nullptr);
    case 1: return std::make_unique<NPyc::CCollectedDataZiri>();
    case 2: return std::make_unique<NPyc::CSampleInfoZiri>(nullptr);
    default: return std::make_unique<CCupProperties>();
  }
}

void ReadEquilibrationStream(const std::string& bytes) {
  const std::string path = zadfuzz::ScratchDir() + "/pyc_equil.smp";
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
  zadfuzz::CRawRecord root(SUBSET_PYC_SAMPLE);
  if (!f.WriteSubset(root)) return;
  uint16_t id = 0;
  {
    auto w = f.OpenWriteSegment(&root, 0);
    if (!w || !w->IsOpen()) return;
    if (!bytes.empty() && w->Write(bytes.data(), static_cast<uint32_t>(bytes.size())) != SEG_OPEN) return;
    id = w->GetId();
  }
  for (uint16_t kind : {0, 1, 2}) {
    auto r = f.OpenReadSegment(&root, id, false);
    size_t total = 0;
    for (int n = 0; n < 100000; ++n) {
      const NPyc::SEquilibrationSet set = NPyc::CCollectedDataZiri::ReadNextEquilibrationSet(r, kind);
      if (!set.valid) break;
      total += set.pressures.size() * 4;
      ZAD_FUZZ_CHECK(total <= bytes.size());
    }
  }
}

}  // namespace

ZAD_FUZZ_TARGET(pycnometry_records) {
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const uint8_t kind = data[0] % kPycKinds;
  if (kind == 4) {
    ReadEquilibrationStream(bytes);
    return 0;
  }
  auto record = MakePycRecord(kind);
  std::istringstream is(bytes);
  if (!record->Load(is)) return 0;
  std::ostringstream os;
  ZAD_FUZZ_CHECK(record->Save(os));
  auto again = MakePycRecord(kind);
  std::istringstream back(os.str());
  ZAD_FUZZ_CHECK(again->Load(back));
  std::ostringstream os2;
  ZAD_FUZZ_CHECK(again->Save(os2));
  ZAD_FUZZ_CHECK(os.str() == os2.str());
  return 0;
}
