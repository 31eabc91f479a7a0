// Mass-spectrometer files taken into a sample without the file chooser: a
// sample with room gets one parent and a linked experiment per mass channel
// and is saved; a sample already holding the hundred experiments it may
// hold gets nothing (the parent that would stand empty goes again), is not
// saved, and the import answers none.
#include "chemi/dynamic/ui/MassSpecImport.h"

#include <gtest/gtest.h>

#include <string>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/MSExperiment.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemReportSample.h"

namespace {

class MassSpecImportTest : public zadtest::flowchem::ReportSampleTest {};

TEST_F(MassSpecImportTest, ASampleAtTheExperimentLimitTakesNothingAndIsNotSaved) {
  const std::string dat = dir.File("run.DAT");
  plat::WriteFileAtomic(dat, "Time Relative (sec)\tStep\tMass 28\tMass 44\n0\t1\t1\t2\n1\t1\t1.5\t2.5\n");
  struct SCase {
    size_t experiments;
    bool imported;
  } const cases[] = {{2, true}, {100, false}};
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.experiments);
    const std::string name = "s" + std::to_string(k.experiments) + ".SMP";
    zadtest::flowchem::SSampleContent c;
    c.experiments = k.experiments;
    c.linkedToFirst = 0;
    c.points = 4;
    ASSERT_TRUE(Write(name, c));
    std::string before;
    plat::ReadFile(dir.File(name), before);
    sample = Open(name);
    ASSERT_TRUE(sample && sample->GetChemCollectedData());
    CChemLibCollectedData& data = *sample->GetChemCollectedData();
    ASSERT_EQ(data.GetExperimentCount(), k.experiments);
    CExperiment* parent = NFlowChem::ImportMassSpecFiles(*sample, {CFileSpec::FromNative(dat)});
    EXPECT_EQ(parent != nullptr, k.imported);
    EXPECT_EQ(data.GetExperimentCount(), k.experiments + (k.imported ? 1 : 0));
    EXPECT_EQ(data.GetMassSpecExperimentCount(), k.imported ? 2u : 0u);
    sample.reset();
    std::string after;
    plat::ReadFile(dir.File(name), after);
    EXPECT_EQ(after == before, !k.imported) << "saved only with the new experiments";
  }
}

// Times an experiment cannot hold (it keeps unsigned milliseconds), such as
// a clock's absolute seconds, or one too large for any clock: the file is
// refused with one message naming it, and the sample neither changes nor
// is saved. The last time that fits still imports.
TEST_F(MassSpecImportTest, TimesPastTheExperimentsRangeAreRefusedWithAMessage) {
  const seltest::SLogHandles log = seltest::InstallRecordingLog();
  struct SCase {
    const char* times[2];
    bool imported;
  } const cases[] = {
      {{"1797400800", "1797400801"}, false},
      {{"0", "4294968"}, false},
      {{"0", "1e308"}, false},
      {{"0", "4294967.2"}, true},
  };
  int round = 0;
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.times[1]);
    const std::string dat = dir.File("run" + std::to_string(round) + ".DAT");
    plat::WriteFileAtomic(dat, std::string("Time Relative (sec)\tStep\tMass 28\n") + k.times[0] + "\t1\t1\n" + k.times[1] +
                                   "\t1\t1.5\n");
    const std::string name = "t" + std::to_string(round++) + ".SMP";
    zadtest::flowchem::SSampleContent c;
    c.experiments = 1;
    c.linkedToFirst = 0;
    c.points = 4;
    ASSERT_TRUE(Write(name, c));
    std::string before;
    plat::ReadFile(dir.File(name), before);
    sample = Open(name);
    ASSERT_TRUE(sample && sample->GetChemCollectedData());
    CChemLibCollectedData& data = *sample->GetChemCollectedData();
    const size_t shown = log.shown->size();
    CExperiment* parent = NFlowChem::ImportMassSpecFiles(*sample, {CFileSpec::FromNative(dat)});
    EXPECT_EQ(parent != nullptr, k.imported);
    EXPECT_EQ(data.GetMassSpecExperimentCount(), k.imported ? 1u : 0u);
    if (k.imported) {
      const CMSExperiment* ms = data.GetMassSpecExperiment(0);
      ASSERT_TRUE(ms);
      EXPECT_EQ(ms->Recorded().channels[0].times.back(), 4294967200u);
    } else {
      EXPECT_EQ(data.GetExperimentCount(), 1u);
      ASSERT_EQ(log.shown->size(), shown + 1);
      EXPECT_NE(log.shown->back().text.find("run past 4,294,967 s"), std::string::npos) << log.shown->back().text;
      EXPECT_NE(log.shown->back().text.find(".DAT"), std::string::npos);
    }
    sample.reset();
    std::string after;
    plat::ReadFile(dir.File(name), after);
    EXPECT_EQ(after == before, !k.imported);
  }
}

}  // namespace
