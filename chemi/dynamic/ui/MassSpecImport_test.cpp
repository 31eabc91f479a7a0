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
  // The count takes the linked spectrometer experiments with the others:
  // with 99, the new parent makes 100, the first channel's experiment 101,
  // and the second channel is refused.
  struct SCase {
    size_t experiments;
    bool imported;
    size_t linked;
  } const cases[] = {{2, true, 2}, {99, true, 1}, {100, false, 0}};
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
    EXPECT_EQ(data.GetMassSpecExperimentCount(), k.linked);
    sample.reset();
    std::string after;
    plat::ReadFile(dir.File(name), after);
    EXPECT_EQ(after == before, !k.imported) << "saved only with the new experiments";
  }
}

// The import knows a file by the kind table alone: its extension in any
// case finds the kind and the file is read as that kind; an extension the
// table lacks (or none) ends the import with nothing made and no message.
TEST_F(MassSpecImportTest, FilesAreKnownByTheKindTableWhateverTheCase) {
  const seltest::SLogHandles log = seltest::InstallRecordingLog();
  const std::string text = "Time Relative (sec)\tStep\tMass 28\tMass 44\n0\t1\t1\t2\n1\t1\t1.5\t2.5\n";
  struct SCase {
    const char* file;
    bool imported;
  } const cases[] = {{"lower.dat", true}, {"mixed.Dat", true}, {"wide.DATX", false}, {"bare", false}};
  int round = 0;
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.file);
    const std::string path = dir.File(k.file);
    plat::WriteFileAtomic(path, text);
    const std::string name = "k" + std::to_string(round++) + ".SMP";
    zadtest::flowchem::SSampleContent c;
    c.experiments = 1;
    c.linkedToFirst = 0;
    c.points = 4;
    ASSERT_TRUE(Write(name, c));
    sample = Open(name);
    ASSERT_TRUE(sample && sample->GetChemCollectedData());
    log.shown->clear();
    CExperiment* parent = NFlowChem::ImportMassSpecFiles(*sample, {CFileSpec::FromNative(path)});
    EXPECT_EQ(parent != nullptr, k.imported);
    EXPECT_EQ(sample->GetChemCollectedData()->GetMassSpecExperimentCount(), k.imported ? 2u : 0u);
    if (!k.imported) {
      EXPECT_TRUE(log.shown->empty()) << log.shown->front().text;
    }
    sample.reset();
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

// Files added to an experiment the sample already recorded: its channels
// are linked to it, no parent is made and nothing is saved; the file's
// temperature column is taken only when the user does not keep the
// experiment's own (asked once per file); an unusable file changes nothing.
TEST_F(MassSpecImportTest, FilesAddedToARecordedExperiment) {
  const seltest::SLogHandles log = seltest::InstallRecordingLog();
  const std::string dat = dir.File("add.DAT");
  plat::WriteFileAtomic(dat, "Time Relative (sec)\tStep\tMass 28\tT inC\n0\t1\t1\t31\n1\t1\t1.5\t32\n");
  const std::string bad = dir.File("bad.DAT");
  plat::WriteFileAtomic(bad, "nothing here\n");
  const std::string other = dir.File("notes.ASC");
  plat::WriteFileAtomic(other, "Shopping list\n");
  struct SCase {
    int32_t answer;  // 0 yes: keep the experiment's temperature
    bool fileTemperature;
  } const cases[] = {{0, false}, {1, true}};
  int round = 0;
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.answer);
    const std::string name = "r" + std::to_string(round++) + ".SMP";
    zadtest::flowchem::SSampleContent c;
    c.experiments = 1;
    c.linkedToFirst = 0;
    c.points = 4;
    ASSERT_TRUE(Write(name, c));
    std::string before;
    plat::ReadFile(dir.File(name), before);
    sample = Open(name);
    CChemLibCollectedData& data = *sample->GetChemCollectedData();
    CExperiment* recorded = data.GetExperiment(0);
    ASSERT_TRUE(recorded && recorded->GetPointCount() > 0);
    EXPECT_FALSE(NFlowChem::ImportMassSpecFilesIntoExperiment(*sample, *recorded, {CFileSpec::FromNative(bad)}));
    EXPECT_EQ(data.GetMassSpecExperimentCount(), 0u);
    // A text file that is no spectrometer file of its kind says so.
    log.shown->clear();
    EXPECT_FALSE(NFlowChem::ImportMassSpecFilesIntoExperiment(*sample, *recorded, {CFileSpec::FromNative(other)}));
    ASSERT_EQ(log.shown->size(), 1u);
    EXPECT_NE(log.shown->back().text.find("not a mass-spectrometer data file of its kind"), std::string::npos)
        << log.shown->back().text;
    EXPECT_NE(log.shown->back().text.find("notes.ASC"), std::string::npos);
    EXPECT_EQ(data.GetMassSpecExperimentCount(), 0u);
    const size_t asked = log.shown->size();
    log.answers->push_back(0);  // the reader's note on the file, shown first
    log.answers->push_back(k.answer);
    ASSERT_TRUE(NFlowChem::ImportMassSpecFilesIntoExperiment(*sample, *recorded, {CFileSpec::FromNative(dat)}));
    int questions = 0;
    for (size_t i = asked; i < log.shown->size(); ++i)
      questions += (*log.shown)[i].text.find("temperature column") != std::string::npos ? 1 : 0;
    EXPECT_EQ(questions, 1) << "one question for the file";
    EXPECT_EQ(data.GetExperimentCount(), 1u) << "no parent made";
    ASSERT_EQ(data.GetMassSpecExperimentCount(), 1u);
    const CMSExperiment* ms = data.GetMassSpecExperiment(0);
    EXPECT_EQ(ms->HasOwnTemperature(), k.fileTemperature ? 1 : 0);
    EXPECT_EQ(data.GetLinkCount(recorded->GetGuid()), 1);
    sample.reset();
    std::string after;
    plat::ReadFile(dir.File(name), after);
    EXPECT_TRUE(after == before) << "not saved";
  }
}

}  // namespace
