// The flow-chemisorption records read from their stored form: the first
// byte chooses the reader (experiment record, the older list body of an
// experiment, recorded-data block, collected data, peak table, fitted-peak
// sets, integration options, experiment selection), the rest is its input.
// What reads is written again, and that form must read and write back to
// the same bytes.
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"

namespace {

template <class T>
bool LoadAndSave(T& record, const std::string& in, std::string& out) {
  std::istringstream is(in, std::ios::binary);
  if (!record.Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  if (!record.Save(os)) return false;
  out = os.str();
  return true;
}

template <class T>
bool LoadAndSave(const std::string& in, std::string& out) {
  auto record = std::make_unique<T>();
  return LoadAndSave(*record, in, out);
}

bool LegacyBody(const std::string& in, std::string& out, bool again) {
  // The second round reads the current record the first one wrote.
  CExperiment e;
  if (again) return LoadAndSave(e, in, out);
  std::istringstream is(in, std::ios::binary);
  if (!e.ReadLegacyBody(is)) return false;
  std::ostringstream os(std::ios::binary);
  if (!e.Save(os)) return false;
  out = os.str();
  return true;
}

bool RecordedBlock(const std::string& in, std::string& out) {
  size_t at = 0;
  auto read = [&](void* p, uint32_t n) {
    if (n > in.size() - at) return false;
    std::memcpy(p, in.data() + at, n);
    at += n;
    return true;
  };
  SRecordedData data;
  if (!ParseRecordedBlock(read, in.size(), data)) return false;
  out.clear();
  auto put = [&](const void* p, uint32_t n) {
    out.append(static_cast<const char*>(p), n);
    return true;
  };
  return WriteRecordedBlock(put, data);
}

bool Run(uint8_t kind, const std::string& in, std::string& out, bool again) {
  switch (kind % 8) {
    case 0: return LoadAndSave<CExperiment>(in, out);
    case 1: return LegacyBody(in, out, again);
    case 2: return RecordedBlock(in, out);
    case 3: {
      CChemLibCollectedData data(nullptr);
      return LoadAndSave(data, in, out);
    }
    case 4: return LoadAndSave<CPeakTable>(in, out);
    case 5: return LoadAndSave<CFitPeakSetTable>(in, out);
    case 6: return LoadAndSave<CIntegrationOptions>(in, out);
    default: return LoadAndSave<CSelectExperiment>(in, out);
  }
}

}  // namespace

ZAD_FUZZ_TARGET(flowchem_records) {
  if (size < 1) return 0;
  const uint8_t kind = data[0];
  std::string once, twice;
  {
    CLogQuietScope quiet;
    if (Run(kind, std::string(reinterpret_cast<const char*>(data + 1), size - 1), once, false)) {
      ZAD_FUZZ_CHECK(Run(kind, once, twice, true));
      ZAD_FUZZ_CHECK(twice == once);
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}
