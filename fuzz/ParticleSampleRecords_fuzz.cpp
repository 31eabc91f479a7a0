// The records of a particle-sizing sample file as the sample reads them, in
// file order from one stream: the sample information, the analysis
// conditions, the analysis options, the liquid, the report descriptions,
// the collected data and the entered data. The first byte says which record
// the stream starts with; it holds that one and every later one (those
// before keep their defaults). What reads is written, and that form reads
// back and writes the same bytes.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "fuzz/FuzzTarget.h"
#include "particle/ParticleAnalysisCond.h"
#include "particle/ParticleCollectedData.h"
#include "particle/ParticleReportDesc.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/VedezeSample.h"

namespace {

constexpr unsigned kRecords = 7;

void InstallOnce() {
  static bool done = [] {
    if (!CFileManager::Get()) CFileManager::Create(CStr(u"Zadoravo"));
    return true;
  }();
  (void)done;
}

std::vector<CDataContainer*> RecordsOf(NPartlib::CVedezeSample& s) {
  NPartlib::CVedezeAnalysisCond& c = *s.GetAnalysisCond();
  return {s.GetParticleSampleInfo(), &c, &c.GetOptions(), &c.GetLiquidProperties(), s.GetReportDesc(),
          s.GetVedezeCollectedData(), s.GetEnteredData()};
}

std::unique_ptr<NPartlib::CVedezeSample> NewSample(const char* name) {
  const CFileSpec spec = CFileSpec::FromNative(zadfuzz::ScratchDir() + "/" + name);
  return std::unique_ptr<NPartlib::CVedezeSample>(
      static_cast<NPartlib::CVedezeSample*>(NPartlib::CreateVedezeSample(spec, HRX_EDIT)));
}

}  // namespace

ZAD_FUZZ_TARGET(particle_sample_records) {
  if (size < 1) return 0;
  InstallOnce();
  CLogQuietScope quiet;
  const unsigned first = data[0] % kRecords;
  std::unique_ptr<NPartlib::CVedezeSample> s = NewSample("records-a.SMP");
  if (!s || !s->IsValid()) return 0;
  std::istringstream is(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  const std::vector<CDataContainer*> records = RecordsOf(*s);
  for (unsigned i = first; i < kRecords; ++i)
    if (!records[i]->Load(is)) return 0;
  std::ostringstream os;
  for (unsigned i = first; i < kRecords; ++i) ZAD_FUZZ_CHECK(records[i]->Save(os));
  std::unique_ptr<NPartlib::CVedezeSample> t = NewSample("records-b.SMP");
  ZAD_FUZZ_CHECK(t && t->IsValid());
  const std::vector<CDataContainer*> again = RecordsOf(*t);
  std::istringstream back(os.str());
  for (unsigned i = first; i < kRecords; ++i) ZAD_FUZZ_CHECK(again[i]->Load(back));
  std::ostringstream os2;
  for (unsigned i = first; i < kRecords; ++i) ZAD_FUZZ_CHECK(again[i]->Save(os2));
  ZAD_FUZZ_CHECK(os.str() == os2.str());
  return 0;
}
