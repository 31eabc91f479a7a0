// The flow-chemisorption report-type bodies and the experiment selection read
// from their stored form: the first byte chooses the reader (one selection
// entry, a peak selection, a whole selection, the BET, Langmuir, total pore
// volume, pulse chemisorption and active surface bodies), the rest is its
// input. What reads is written again,
// and that form must read and write back to the same bytes.
#include <memory>
#include <sstream>
#include <string>

#include "chemi/dynamic/reports/ActiveSurfaceReport.h"
#include "chemi/dynamic/reports/BETRpt.h"
#include "chemi/dynamic/reports/LangmuirRpt.h"
#include "chemi/dynamic/reports/PulseChemi.h"
#include "chemi/dynamic/SelectExperiment.h"
#include "chemi/dynamic/reports/TPVRpt.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"

namespace {

template <class T>
bool ReportLoadAndSave(T& record, const std::string& in, std::string& out) {
  std::istringstream is(in, std::ios::binary);
  if (!record.Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  if (!record.Save(os)) return false;
  out = os.str();
  return true;
}

template <class T>
bool ReportLoadAndSave(const std::string& in, std::string& out) {
  if constexpr (std::is_constructible_v<T, CCoordSubset*>) {
    T record(static_cast<CCoordSubset*>(nullptr));
    return ReportLoadAndSave(record, in, out);
  } else {
    T record;
    return ReportLoadAndSave(record, in, out);
  }
}

bool RunReportReader(uint8_t kind, const std::string& in, std::string& out) {
  switch (kind % 8) {
    case 0: return ReportLoadAndSave<CSelectExperiment>(in, out);
    case 1: return ReportLoadAndSave<CSelectedPeaks>(in, out);
    case 2: return ReportLoadAndSave<CSelectedExperiments>(in, out);
    case 3: return ReportLoadAndSave<CBETRpt>(in, out);
    case 4: return ReportLoadAndSave<CLangmuirRpt>(in, out);
    case 5: return ReportLoadAndSave<CTPVRpt>(in, out);
    case 6: return ReportLoadAndSave<CPulseChemi>(in, out);
    default: return ReportLoadAndSave<CActiveSurfaceReport>(in, out);
  }
}

}  // namespace

ZAD_FUZZ_TARGET(flowchem_reports) {
  if (size < 1) return 0;
  const uint8_t kind = data[0];
  std::string once, twice;
  {
    CLogQuietScope quiet;
    if (RunReportReader(kind, std::string(reinterpret_cast<const char*>(data + 1), size - 1), once)) {
      ZAD_FUZZ_CHECK(RunReportReader(kind, once, twice));
      ZAD_FUZZ_CHECK(twice == once);
    }
  }
  ResetLogFrontEndForTests();
  return 0;
}

#ifndef ZAD_LIBFUZZER
// The seeds of this target, the stored layouts put together field by field;
// run by hand with the disabled tests.
#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemRecordBytes.h"

namespace {

void ReportSeed(const std::string& name, uint8_t kind, const std::string& bytes) {
  const std::string folder = plat::JoinPath(plat::testing::SourceDir(), "fuzz/corpus/flowchem_reports");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  ASSERT_EQ(plat::WriteFileAtomic(plat::JoinPath(folder, name), std::string(1, static_cast<char>(kind)) + bytes), 0);
}

// An entry of version v (1 to 5) with two peak flags.
std::string Entry(uint8_t v) {
  zadtest::CRecordBytes b;
  b.U8(v).U16(1);
  if (v >= 2) b.U16(0);
  if (v >= 3) b.U16(2);
  if (v == 1) b.U8(1).U16(2).U16(0).U16(1).U16(0);
  else b.U8(2).U32(2).U16(1).U16(0);
  if (v >= 4) b.Raw(std::string(16, '\x07'));
  if (v >= 5) b.U16(1);
  return b.Get();
}

// The report base: the word and a selection of one entry.
std::string Base(uint16_t word) {
  zadtest::CRecordBytes b;
  b.U16(word).U8(1).U16(1).U16(0).Raw(Entry(1)).Raw(Entry(5));
  return b.Get();
}

}  // namespace

TEST(FuzzSeedsFlowChemReports, DISABLED_Write) {
  for (uint8_t v = 1; v <= 5; ++v) ReportSeed("entry-v" + std::to_string(v), 0, Entry(v));
  ReportSeed("peaks-v1", 1, zadtest::CRecordBytes().U8(1).U16(1).U16(0).U16(1).Get());
  ReportSeed("peaks-v2", 1, zadtest::CRecordBytes().U8(2).U32(2).U16(1).U16(0).Get());
  ReportSeed("peaks-v2-huge", 1, zadtest::CRecordBytes().U8(2).U32(10000001).U16(1).Get());
  ReportSeed("selection", 2, Base(2).substr(2));
  ReportSeed("bet-v1", 3, zadtest::CRecordBytes().U8(1).Raw(Base(1)).F64(0.16).F64(10).Get());
  ReportSeed("bet-v3", 3, zadtest::CRecordBytes().U8(3).Raw(Base(0)).F64(0.16).U16(1).U16(1).U16(1).U16(0).Get());
  ReportSeed("bet-v4", 3, zadtest::CRecordBytes().U8(4).Raw(Base(2)).U16(2).U16(1).U16(0).U16(1).Get());
  ReportSeed("langmuir-v1", 4, zadtest::CRecordBytes().U8(1).Raw(Base(2)).F64(0.16).U16(1).U16(1).U16(0).Get());
  ReportSeed("langmuir-v2", 4, zadtest::CRecordBytes().U8(2).Raw(Base(2)).U16(0).U16(0).U16(1).Get());
  ReportSeed("tpv-v1", 5, zadtest::CRecordBytes().U8(1).Raw(Base(2)).F64(0.0015468).Get());
}
#endif
