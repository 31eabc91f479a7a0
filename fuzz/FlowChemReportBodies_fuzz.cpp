// The summary, heat of adsorption, loop calibration, options and
// analysis-log report bodies, the deprecated tabular record, the flow-chemisorption SPC variable
// list, and the reader of report options of older files: the first byte
// chooses the reader (for the older report options also the stored version,
// 1 to 5), the rest is its input. What a body reader takes is written again,
// and that form must read and write back to the same bytes; the older
// report options are only read, into options that hold the family's types.
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "chemi/dynamic/reports/FlowChemSPCVarList.h"
#include "chemi/dynamic/reports/FlowChemUserRpt.h"
#include "chemi/dynamic/reports/HeatRpt.h"
#include "chemi/dynamic/reports/LoopCalRpt.h"
#include "chemi/dynamic/reports/NexilGraph.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "chemi/dynamic/reports/OptionsReport.h"
#include "chemi/dynamic/reports/SummaryRpt.h"
#include "chemi/dynamic/TabularRpt.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"
#include "reports/framework/ReportListBase.h"

namespace {

template <class T>
bool BodyLoadAndSave(const std::string& in, std::string& out) {
  std::unique_ptr<T> record;
  if constexpr (std::is_constructible_v<T, CCoordSubset*>) record = std::make_unique<T>(static_cast<CCoordSubset*>(nullptr));
  else record = std::make_unique<T>();
  std::istringstream is(in, std::ios::binary);
  if (!record->Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  if (!record->Save(os)) return false;
  out = os.str();
  return true;
}

bool RunBodyReader(uint8_t kind, const std::string& in, std::string& out) {
  switch (kind % 9) {
    case 0: return BodyLoadAndSave<CHeatRpt>(in, out);
    case 1: return BodyLoadAndSave<CLoopCalRpt>(in, out);
    case 2: return BodyLoadAndSave<NFlowChem::COptionsReport>(in, out);
    case 3: return BodyLoadAndSave<CAnalysisLogRpt>(in, out);
    case 4: return BodyLoadAndSave<CFlowChemSPCVarList>(in, out);
    case 6: return BodyLoadAndSave<CSummaryRpt>(in, out);
    case 8: return BodyLoadAndSave<NFlowChem::CUDRType>(in, out);
    case 7: {
      CNexilGraph graph(static_cast<CCoordSubset*>(nullptr), 917);
      std::istringstream is(in, std::ios::binary);
      if (!graph.Load(is)) return false;
      std::ostringstream os(std::ios::binary);
      if (!graph.Save(os)) return false;
      out = os.str();
      return true;
    }
    case 5: {
      // Read and dropped; it writes nothing of its own.
      NFlowChem::NDeprecated::CTabularRpt tabular;
      std::istringstream is(in, std::ios::binary);
      tabular.Load(is);
      return false;
    }
    default: return false;
  }
}

// Report options holding the family's types that read bodies of their own.
CNexilReportOptions& LegacyOptions() {
  static CReportListBase* prototypes = [] {
    auto* list = new CReportListBase;
    list->SetOwnsItems(1);
    list->Add(new CHeatRpt(static_cast<CCoordSubset*>(nullptr)));
    list->Add(new CLoopCalRpt(static_cast<CCoordSubset*>(nullptr)));
    list->Add(new NFlowChem::COptionsReport(static_cast<CCoordSubset*>(nullptr)));
    list->Add(new CAnalysisLogRpt(static_cast<CCoordSubset*>(nullptr)));
    return list;
  }();
  static CNexilReportOptions options(nullptr, prototypes);
  return options;
}

}  // namespace

ZAD_FUZZ_TARGET(flowchem_report_bodies) {
  if (size < 1) return 0;
  const uint8_t kind = data[0];
  const std::string in(reinterpret_cast<const char*>(data + 1), size - 1);
  {
    CLogQuietScope quiet;
    if (kind >= 0xF0) {
      // 0xF1 to 0xF5: the older report options of that version.
      const uint8_t version = static_cast<uint8_t>(1 + (kind - 0xF0) % 5);
      std::istringstream is(in, std::ios::binary);
      NFlowChem::ReadLegacyReportOptions(LegacyOptions(), is, version);
    } else {
      std::string once, twice;
      if (RunBodyReader(kind, in, once)) {
        ZAD_FUZZ_CHECK(RunBodyReader(kind, once, twice));
        ZAD_FUZZ_CHECK(twice == once);
      }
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

void BodySeed(const std::string& name, uint8_t kind, const std::string& bytes) {
  const std::string folder = plat::JoinPath(plat::testing::SourceDir(), "fuzz/corpus/flowchem_report_bodies");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  ASSERT_EQ(plat::WriteFileAtomic(plat::JoinPath(folder, name), std::string(1, static_cast<char>(kind)) + bytes), 0);
}

// The report base: the word and an empty selection (default entry v1).
std::string EmptyBase(uint16_t word) {
  return zadtest::CRecordBytes().U16(word).U8(1).U16(0).U16(0).U8(1).U16(1).U8(1).U16(0).U16(0).Get();
}

}  // namespace

TEST(FuzzSeedsFlowChemReportBodies, DISABLED_Write) {
  using zadtest::CRecordBytes;
  BodySeed("heat-v1", 0, CRecordBytes().U8(1).Raw(EmptyBase(1)).Get());
  BodySeed("heat-v2", 0, CRecordBytes().U8(2).Raw(EmptyBase(2)).U8(1).U8(0).Get());
  BodySeed("heat-v3", 0, CRecordBytes().U8(3).Raw(EmptyBase(2)).U8(0).U8(1).U8(1).Get());
  BodySeed("loop-v2", 1, CRecordBytes().U8(2).Raw(EmptyBase(2)).F64(0.25).Get());
  BodySeed("loop-v3", 1, CRecordBytes().U8(3).Raw(EmptyBase(0)).Get());
  BodySeed("options-v2", 2, CRecordBytes().U8(2).Raw(EmptyBase(2)).Get());
  BodySeed("log-v1", 3, CRecordBytes().U8(1).Raw(EmptyBase(1)).Get());
  BodySeed("summary-v1", 6, CRecordBytes().U8(1).Raw(EmptyBase(2)).Get());
  // Graphs: version 6 (one trace, the log word, include-new and label
  // kind) and version 10 (three traces, zoom, six axis records).
  auto axis = [] { return CRecordBytes().U8(2).U16(1).F64(0).F64(100).U16(0).Get(); };
  BodySeed("graph-v6", 7,
           CRecordBytes().U8(6).Raw(EmptyBase(2)).U16(0).U16(1).U16(4).U16(0).U16(1).Raw(axis()).Raw(axis())
               .U16(1).U16(1).U16(0).Get());
  CRecordBytes graph10;
  graph10.U8(10).Raw(EmptyBase(2));
  for (uint16_t w : {1, 5, 8, 7, 7, 0, 1, 1, 2, 0}) graph10.U16(w);
  for (int i = 0; i < 6; ++i) graph10.Raw(axis());
  BodySeed("graph-v10", 7, graph10.U16(0).U16(2).Get());
  // A user-defined report: the base, five slot records (the first one
  // running), a script list of one script.
  CRecordBytes udr;
  udr.U8(2).Raw(EmptyBase(2));
  for (int i = 0; i < 5; ++i) {
    std::ostringstream slot;
    NFlowChem::SUDRConfig c;
    c.hasScript = i == 0;
    c.Save(slot);
    udr.Raw(slot.str());
  }
  {
    std::ostringstream list;
    CUDRScripts scripts;
    scripts.Add(CStr(u"s"), CStr(u"import vqx\n"));
    scripts.Save(list);
    udr.Raw(list.str());
  }
  BodySeed("udr-v2", 8, udr.Get());
  BodySeed("spc-list", 4, CRecordBytes().U8(1).U8(2).U32(2).U16(110).F64(5).F64(0).U16(0x8000).F64(0).F64(0).Get());
  BodySeed("tabular", 5, CRecordBytes().U8(1).U16(0).Raw(EmptyBase(0).substr(2)).U16(3).F64(1.5).Get());
  // Older report options: kind 1, twelve slots, the log in slot 6.
  CRecordBytes legacy;
  legacy.Ansi("Old", 40).Ansi("", 40).U8(1).U16(12);
  for (int i = 0; i < 12; ++i) {
    if (i == 6) legacy.U16(0).U8(1).Raw(EmptyBase(1));
    else legacy.U16(1);
  }
  BodySeed("legacy-v2-short", 0xF1, legacy.Get());
  CRecordBytes bad;
  bad.Ansi("Bad", 40).Ansi("", 40).U8(3).U16(21);
  BodySeed("legacy-v2-kind3", 0xF1, bad.Get());
}
#endif
