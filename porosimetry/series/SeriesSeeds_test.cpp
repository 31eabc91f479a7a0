// Writes the seed corpus of the porosimetry SPC target from the program's own
// writers: a variable list, PSD-history records, an options record, and the
// four bodies of the older SPC data file. Not part of the normal run:
// scripts/fuzz.sh --seeds runs it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/series/HgporoSPCOpt.h"
#include "porosimetry/series/SulvekSPCPSDHistory.h"
#include "porosimetry/series/testing/LegacySPCBytes.h"

namespace {

void HgSeed(const std::string& name, uint8_t kind, const std::string& bytes) {
  const std::string folder = plat::JoinPath(plat::testing::SourceDir(), "fuzz/corpus/porosimetry_series");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  ASSERT_EQ(plat::WriteFileAtomic(plat::JoinPath(folder, name), std::string(1, static_cast<char>(kind)) + bytes), 0);
}

template <class T>
std::string Saved(T& record) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(record.Save(os));
  return os.str();
}

}  // namespace

TEST(FuzzSeedsHgSeries, DISABLED_Write) {
  using hgseries::LegacyAxis;
  using hgseries::LegacyBytes;
  using hgseries::LegacyCommon;
  CSulvekSPCVarList list;
  for (uint16_t id : {100, 113, 120}) list.AddVariable(CSulvekSPCVariable(id, 0, 0));
  list.AddVariable(CSulvekSPCVariable(118, 250, 0));
  HgSeed("variables", 0, Saved(list));
  CSulvekSPCPSDHistory history(CFileSpec(), HRX_NONE);
  HgSeed("history-default", 1, Saved(history));
  history.SetSettings(1, 2, 1, 1);
  HgSeed("history-extrusion-area", 1, Saved(history));
  CHgporoSPCOpt options(CFileSpec(), nullptr, HRX_NONE);
  options.GetVarList()->AddVariable(CSulvekSPCVariable(113, 0, 0));
  options.GetSampleList().SetFiles({CFileSpec(u"C:\\lab\\a.SMP"), CFileSpec(u"C:\\lab\\b.SMP")});
  HgSeed("options", 2, Saved(options));
  const std::vector<CFileSpec> files{CFileSpec(u"C:\\lab\\old1.SMP")};
  HgSeed("legacy-variables", 3, hgseries::LegacyVars());
  LegacyBytes regression;
  regression.raw(LegacyCommon(files, 1)).put<int16_t>(1).put<int16_t>(113).put(0.0).put(0.0).raw(LegacyAxis());
  for (int16_t y : {115, 0, 0}) regression.put<int16_t>(y).put(0.0).put(0.0).raw(LegacyAxis());
  HgSeed("legacy-regression", 4, regression.bytes());
  LegacyBytes control;
  control.raw(LegacyCommon(files, 0)).put<uint16_t>(1);
  for (int16_t y : {113, 0, 0})
    control.put<int16_t>(y).put(0.0).put(0.0).raw(LegacyAxis()).put<uint16_t>(2).put<uint16_t>(1).put(3.0).put(1.0).put(2.0).put(0.5);
  HgSeed("legacy-control", 5, control.bytes());
  HgSeed("legacy-psd-history", 6,
         LegacyBytes().raw(LegacyCommon(files, 0)).put<uint16_t>(1).put<uint16_t>(2).put<uint16_t>(1).put<uint16_t>(1).bytes());
}
