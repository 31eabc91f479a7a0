// The records of the peak analysis read from their stored form: the first
// byte chooses the reader (one integrated peak, the peak table, the
// integration options, the baseline options of either instrument family,
// one fitted peak, one fitted set, the fitted-set table, a working fitted
// set bound to a small signal), the rest is its input. What reads is
// written again, and that form must read and write back to the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "chemi/dynamic/BaselineOptions.h"
#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/PeakSet.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"

namespace {

template <class T>
bool PeakLoadAndSave(T& record, const std::string& in, std::string& out) {
  std::istringstream is(in, std::ios::binary);
  if (!record.Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  if (!record.Save(os)) return false;
  out = os.str();
  return true;
}

template <class T>
bool PeakLoadAndSave(const std::string& in, std::string& out) {
  auto record = std::make_unique<T>();
  return PeakLoadAndSave(*record, in, out);
}

bool RunPeakReader(uint8_t kind, const std::string& in, std::string& out) {
  switch (kind % 9) {
    case 0: return PeakLoadAndSave<NFlowChem::CPeak>(in, out);
    case 1: return PeakLoadAndSave<CPeakTable>(in, out);
    case 2: return PeakLoadAndSave<CIntegrationOptions>(in, out);
    case 3: {
      CBaselineOptions o = MakePlainBaselineOptions();
      return PeakLoadAndSave(o, in, out);
    }
    case 4: {
      CBaselineOptions o = MakeZorpBaselineOptions();
      return PeakLoadAndSave(o, in, out);
    }
    case 5: return PeakLoadAndSave<CFitPeak>(in, out);
    case 6: return PeakLoadAndSave<CFitPeakSet>(in, out);
    case 7: return PeakLoadAndSave<CFitPeakSetTable>(in, out);
    default: {
      static const std::vector<double> times{0, 0.5, 1, 1.5, 2, 2.5, 3}, temps(7, 30.0),
          signal{0, 0.2, 1, 0.4, 0.1, 0, 0};
      CPeakSet set(&times, &temps, &signal);
      return PeakLoadAndSave(set, in, out);
    }
  }
}

}  // namespace

ZAD_FUZZ_TARGET(flowchem_peaks) {
  if (size < 1) return 0;
  const uint8_t kind = data[0];
  std::string once, twice;
  {
    CLogQuietScope quiet;
    if (RunPeakReader(kind, std::string(reinterpret_cast<const char*>(data + 1), size - 1), once)) {
      ZAD_FUZZ_CHECK(RunPeakReader(kind, once, twice));
      ZAD_FUZZ_CHECK(twice == once);
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}

#ifndef ZAD_LIBFUZZER
// The seeds of this target, from the layouts put together field by field
// (tests/FlowChemRecordBytes.h); run by hand with the disabled tests.
#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemRecordBytes.h"

namespace {

void PeakSeed(const std::string& name, uint8_t kind, const std::string& bytes) {
  const std::string folder = plat::JoinPath(plat::testing::SourceDir(), "fuzz/corpus/flowchem_peaks");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  ASSERT_EQ(plat::WriteFileAtomic(plat::JoinPath(folder, name), std::string(1, static_cast<char>(kind)) + bytes), 0);
}

}  // namespace

TEST(FuzzSeedsFlowChemPeaks, DISABLED_Write) {
  namespace fc = zadtest::flowchem;
  for (uint8_t v : {1, 3, 4, 5}) PeakSeed("peak-v" + std::to_string(v), 0, fc::Peak(fc::SPeak{}, v));
  PeakSeed("peak-table", 1, fc::PeakTable({fc::SPeak{}, fc::SPeak{180000, 240000, 200000}}));
  PeakSeed("integration-v6", 2, fc::Integration());
  zadtest::CRecordBytes v5;
  v5.U8(5).F64(0.25).U16(0).F64(0.01).U16(1).U16(33).U16(33).F64(2.0).F64(1.0).F64(0.1);
  PeakSeed("integration-v5", 2, v5.Get());
  zadtest::CRecordBytes base;
  base.U8(2);
  for (double v : {0.2, 0.1, 0.05, 1.0, 0.01, 5.0}) base.F64(v);
  PeakSeed("baseline-plain", 3, base.Get());
  PeakSeed("baseline-zorp", 4, base.Get());
  PeakSeed("fit-peak", 5, fc::FitPeak());
  PeakSeed("fit-set", 6, fc::FitSet(fc::SFitSet{}));
  PeakSeed("fit-set-table", 7, fc::FitSetTable({fc::SFitSet{}, fc::SFitSet{}}));
  zadtest::CRecordBytes set;
  set.U8(1).F64(0.2).F64(0.0).F64(2.8).F64(0.0).U16(1);
  set.U8(2).U16(0).F64(1.0).F64(1.0).F64(0.3).U8(0).U8(0).U8(0).F64(0.5);
  PeakSeed("peak-set", 8, set.Get());
}
#endif
