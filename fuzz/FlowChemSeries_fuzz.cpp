// The experiment recordings read from outside input. The first byte chooses
// the reader: even, a linked mass-spectrometer record (experiment body and
// channel tail), which must write back to a form that reads and writes the
// same bytes, with every channel holding one ascending time per value; odd,
// the older generation's raw stream, whose second byte sets the auxiliary
// inputs and the short form of an older record, and which must give
// channels of equal length on the same times.
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>

#include "chemi/dynamic/MSExperiment.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"
#include "tests/FlowChemRecordBytes.h"

namespace {

bool MassSpec(const std::string& in, std::string& out) {
  CMSExperiment e(nullptr, 0, 1700, 0);
  std::istringstream is(in, std::ios::binary);
  if (!e.Load(is)) return false;
  const SRecordedData& r = e.Recorded();
  for (const SRecordedData::SChannel& c : r.channels) {
    ZAD_FUZZ_CHECK(c.values.size() == c.times.size());
    ZAD_FUZZ_CHECK(std::is_sorted(c.times.begin(), c.times.end()));
  }
  std::ostringstream os(std::ios::binary);
  if (!e.Save(os)) return false;
  out = os.str();
  return true;
}

void RawStream(uint8_t flags, const std::string& in) {
  zadtest::flowchem::SExperiment fixture;
  fixture.aux1 = flags & 1;
  fixture.aux2 = (flags >> 1) & 1;
  fixture.offsetFlag = (flags >> 2) & 1;
  fixture.invertFlag = (flags >> 3) & 1;
  CExperiment e;
  std::istringstream record(zadtest::flowchem::Experiment(fixture, 18), std::ios::binary);
  ZAD_FUZZ_CHECK(e.Load(record));
  size_t at = 0;
  auto read = [&](void* p, uint32_t n) {
    if (n > in.size() - at) return false;
    std::memcpy(p, in.data() + at, n);
    at += n;
    return true;
  };
  ZAD_FUZZ_CHECK(e.ImportLegacyRawStream(read, (flags >> 4) & 1));
  const SRecordedData& r = e.Recorded();
  const size_t n = r.channels[0].values.size();
  ZAD_FUZZ_CHECK(r.channels[1].times == r.channels[0].times);
  for (int k : {0, 1, 5, 6}) ZAD_FUZZ_CHECK(r.channels[k].values.size() == r.channels[k].times.size());
  ZAD_FUZZ_CHECK(r.statusCodes.size() == r.statusTimes.size());
  ZAD_FUZZ_CHECK(n == 0 || r.statusCodes.size() < n);
}

}  // namespace

ZAD_FUZZ_TARGET(flowchem_series) {
  if (size < 2) return 0;
  const uint8_t kind = data[0];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    CLogQuietScope quiet;
    if (kind % 2 == 0) {
      std::string once, twice;
      if (MassSpec(rest, once)) {
        ZAD_FUZZ_CHECK(MassSpec(once, twice));
        ZAD_FUZZ_CHECK(twice == once);
      }
    } else {
      RawStream(static_cast<uint8_t>(rest[0]), rest.substr(1));
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}
