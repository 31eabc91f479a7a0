// The porosimetry sample's record bodies, the first byte choosing the
// record (analysis conditions, penetrometer, collected data, sample
// information, report options): what reads is written, and that form reads
// back and writes the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "fuzz/FuzzTarget.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"

namespace {

constexpr uint8_t kKinds = 5;

void InstallOnce() {
  static bool done = [] {
    if (!CFileManager::Get()) CFileManager::Create(CStr(u"Zadoravo"));
    RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
    return true;
  }();
  (void)done;
}

// A sample of its own (a file that does not exist) holds the record read.
CDataContainer* RecordOf(CJaxtilSample& s, uint8_t kind) {
  switch (kind) {
    case 0: return s.GetAnalysisCond();
    case 1: return s.GetPenetrometerProp();
    case 2: return s.GetJaxtilCollectedData();
    case 3: return s.GetJaxtilSampleInfo();
    default: return s.GetReportOptions();
  }
}

std::unique_ptr<CJaxtilSample> NewSample(const char* name) {
  const CFileSpec spec = CFileSpec::FromNative(zadfuzz::ScratchDir() + "/" + name);
  return std::unique_ptr<CJaxtilSample>(CJaxtilSample::CreateAndLoad(spec, HRX_EDIT));
}

}  // namespace

ZAD_FUZZ_TARGET(porosimetry_sample_records) {
  if (size < 1) return 0;
  InstallOnce();
  CLogQuietScope quiet;
  const uint8_t kind = data[0] % kKinds;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::unique_ptr<CJaxtilSample> s = NewSample("records-a.SMP");
  if (!s || !s->IsValid()) return 0;
  CDataContainer* record = RecordOf(*s, kind);
  std::istringstream is(bytes);
  if (!record || !record->Load(is)) return 0;
  std::ostringstream os;
  ZAD_FUZZ_CHECK(record->Save(os));
  std::unique_ptr<CJaxtilSample> t = NewSample("records-b.SMP");
  ZAD_FUZZ_CHECK(t && t->IsValid());
  CDataContainer* again = RecordOf(*t, kind);
  std::istringstream back(os.str());
  ZAD_FUZZ_CHECK(again->Load(back));
  std::ostringstream os2;
  ZAD_FUZZ_CHECK(again->Save(os2));
  ZAD_FUZZ_CHECK(os.str() == os2.str());
  return 0;
}
