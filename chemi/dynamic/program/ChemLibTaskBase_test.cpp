#include "chemi/dynamic/program/ChemLibTaskBase.h"

#include <gtest/gtest.h>

#include <sstream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/FlowChemSampleGases.h"
#include "chemi/dynamic/program/TvorAnalysisSteps.h"
#include "chemi/dynamic/program/TvorExperimentStep.h"
#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "chemi/dynamic/program/TvorTrapRegenerationStep.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/StepProgramBytes.h"

namespace {

namespace st = zadtest::steps;
using namespace NFlowTvor;

std::shared_ptr<CChemLibTaskList> TvorPrototypes() { return CreatePrototypeListForCode(5, nullptr, nullptr); }

bool LoadList(CChemLibTaskList& list, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  return list.Load(is);
}

std::string SaveList(CChemLibTaskList& list) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(list.Save(os));
  return os.str();
}

TEST(ChemLibTaskList, EmptyListIsThreeBytesAndReadsBackEmpty) {
  CChemLibTaskList list(nullptr, TvorPrototypes());
  const std::string bytes = SaveList(list);
  EXPECT_EQ(std::string("\x01\x00\x00", 3), bytes);
  list.Reset();
  ASSERT_TRUE(LoadList(list, bytes));
  EXPECT_TRUE(list.IsEmpty());
}

TEST(ChemLibTaskList, WithoutPrototypesNothingIsReadAndResetLeavesItEmpty) {
  CChemLibTaskList list(nullptr, nullptr);
  EXPECT_FALSE(LoadList(list, st::StepList({})));
  list.Reset();
  EXPECT_TRUE(list.IsEmpty());
}

// Each family's new program holds its closing step alone; a family whose
// steps are still to come holds nothing and reads no step.
TEST(ChemLibTaskList, ResetGivesTheFamilysClosingStep) {
  struct Case {
    int code;
    int count;
    uint16_t first;
  };
  for (const Case c : {Case{5, 1, kCodeClosingSettings}, Case{6, 1, CChemLibTaskBase::kCodeBaseTermination},
                       Case{-1, 1, CChemLibTaskBase::kCodeBaseTermination}, Case{2, 1, 14}, Case{4, 1, 103}}) {
    CChemLibTaskList list(nullptr, CreatePrototypeListForCode(c.code, nullptr, nullptr));
    list.Reset();
    ASSERT_EQ(c.count, list.GetCount()) << c.code;
    if (c.count) {
      EXPECT_EQ(c.first, list.GetItem(0)->GetTypeCode()) << c.code;
    }
  }
}

TEST(ChemLibTaskList, ModelNamesChooseTheFamily) {
  struct Case {
    const char16_t* name;
    int code;
  };
  for (const Case c : {Case{u"Tvor", 5}, Case{u"Dobz Dynamic Chemi", 4}, Case{u"Zorp", 0}, Case{u"Zorp Zadoravo", 1},
                       Case{u"Jevk", 2}, Case{u"Jevk Zadoravo", 3}, Case{u"Breakthrough", 6},
                       Case{u"Zadoravo Dynamic Chemi", 6}, Case{u"Other", -1}})
    EXPECT_EQ(c.code, GetModelCodeForName(CStr(c.name))) << CStr(c.name);
}

// An unknown code ends the read with a failed stream and a message naming
// the code and the step; a step of a family not yet built is such a code.
TEST(ChemLibTaskList, UnknownCodeFailsTheReadWithAMessage) {
  CChemLibTaskList list(nullptr, TvorPrototypes());
  const std::string bytes = st::StepList({{kCodeStartRecord, st::StartRecord()}, {105, st::StopMarker()},
                                          {kCodeClosingSettings, st::Settings()}});
  std::istringstream is(bytes, std::ios::binary);
  EXPECT_FALSE(list.Load(is));
  EXPECT_FALSE(is.good());
  const std::string message = list.GetReadError().ToUtf8();
  EXPECT_NE(std::string::npos, message.find("105")) << message;
  EXPECT_NE(std::string::npos, message.find("step 2")) << message;
}

// A cut step record fails the list read.
TEST(ChemLibTaskList, CutStepRecordFailsTheRead) {
  CChemLibTaskList list(nullptr, TvorPrototypes());
  std::string bytes = st::StepList({{kCodeClosingSettings, st::Settings()}});
  bytes.resize(bytes.size() - 5);
  EXPECT_FALSE(LoadList(list, bytes));
}

CChemLibTaskList::StepPtr Make(const CChemLibTaskList& protos, uint16_t code) {
  return std::shared_ptr<CChemLibTaskBase>(protos.FindByTypeCode(code)->CreateNew(nullptr));
}

TEST(StepNumbering, ExperimentsAndTheirStepsAreNumbered) {
  auto protos = TvorPrototypes();
  CChemLibTaskList list(nullptr, protos);
  for (uint16_t code : {kCodeExperiment, kCodeWait, kCodeWait, kCodeExperiment, kCodeWait, kCodeClosingSettings})
    list.Append(Make(*protos, code));
  CStepNumbering n;
  std::vector<CStr> labels;
  for (const auto& s : list) labels.push_back(n.NextNumber(*s));
  EXPECT_EQ((std::vector<CStr>{CStr(u"1.01"), CStr(u"1.02"), CStr(u"1.03"), CStr(u"2.01"), CStr(u"2.02"), CStr()}),
            labels);
  CStepNumbering named;
  for (int i = 0; i < 5; ++i) named.Next(*list.GetItem(i));
  EXPECT_EQ(list.GetItem(5)->GetNameId(), named.Next(*list.GetItem(5)));
  EXPECT_EQ(2, list.CountExperimentsUpTo(4));
  EXPECT_EQ(1, list.StepsSinceExperimentStart(4));
  EXPECT_EQ(0, list.StepsSinceExperimentStart(5));
  EXPECT_EQ(3, FindExperimentStep(1, list));
  EXPECT_EQ(0, FindExperimentStep(0, list));
  EXPECT_EQ(6, FindExperimentStep(2, list));
}

TEST(GasDescriptionSet, KeepsOneGasPerMnemonicWhateverTheCase) {
  CGasDescriptionSet set;
  set.Add(GasDescription(CStr(u"Hydrogen"), CStr(u"H2"), 1, 925));
  set.Add(GasDescription(CStr(u"hydrogen"), CStr(u"h2"), 1, 925));
  set.Add(GasDescription::Default());
  set.Add(GasDescription(CStr(u"x"), CStr(u"None"), 1, 925));
  set.Add(GasDescription(CStr(u"Argon"), CStr(u"Ar"), 1, 925));
  ASSERT_EQ(2, set.GetCount());
  EXPECT_EQ(CStr(u"H2"), set.Get(0).GetMnemonic());
}

// A new step takes the settings in force at its position: the last full
// copy of its own type, then what every later step implies.
TEST(ApplyPrecedingSettings, ReplaysTheStepsInFront) {
  auto protos = TvorPrototypes();
  CChemLibTaskList list(nullptr, protos);
  auto exp = Make(*protos, kCodeExperiment);
  auto settings = std::dynamic_pointer_cast<CInstrumentSettingsStep>(Make(*protos, kCodeSettings));
  settings->zoneTemp = DZoneTemp(123);
  settings->trapValve = 1;
  auto ramp = std::dynamic_pointer_cast<CTempRampStep>(Make(*protos, kCodeTempRamp));
  ramp->rampType = 0;
  ramp->target = DSampleTempTvor(400);
  list.Append(exp);
  list.Append(settings);
  list.Append(ramp);
  list.Append(Make(*protos, kCodeClosingSettings));

  CInstrumentSettingsStep fresh(nullptr, false);
  ApplyPrecedingSettings(list, fresh, 3);
  EXPECT_DOUBLE_EQ(123, fresh.zoneTemp.GetValue());
  EXPECT_EQ(1, fresh.trapValve);
  EXPECT_DOUBLE_EQ(400, fresh.sampleTemp.GetValue());
  EXPECT_EQ(0, fresh.tempControlState);

  // Out of range: nothing happens.
  CInstrumentSettingsStep untouched(nullptr, false);
  ApplyPrecedingSettings(list, untouched, 5);
  EXPECT_DOUBLE_EQ(110, untouched.zoneTemp.GetValue());
}

// The sample's metals reach its experiments: each experiment's table
// becomes the sample's, keeping the stoichiometry the experiment chose for a
// metal of the same name; a step that is no sample experiment keeps its own.
TEST(MergeMetalTableIntoSteps, ExperimentsTakeTheSamplesMetalsWithTheirOwnStoichiometry) {
  auto metal = [](const char16_t* name) {
    Metal m;
    m.name = CStr(name);
    return m;
  };
  MetalTable sample;
  sample.Clear();
  sample.Append(metal(u"Platinum"));
  sample.Append(metal(u"Nickel"));
  CChemLibTaskList list(nullptr, nullptr);
  auto experiment = std::make_shared<NFlowTvor::CExperimentStep>(nullptr, std::shared_ptr<MetalTable>());
  experiment->type = 1;
  experiment->metals.Clear();
  Metal platinum = metal(u"Platinum");
  platinum.sto.SetItem(GasDescription(CStr(u"Hydrogen"), CStr(u"H2"), 1, 100), 2.0);
  experiment->metals.Append(platinum);
  experiment->metals.Append(metal(u"Palladium"));
  list.Append(experiment);
  auto regeneration = std::make_shared<NFlowTvor::CTrapRegenerationStep>(nullptr);
  list.Append(regeneration);
  MergeMetalTableIntoSteps(sample, list);
  const MetalTable& merged = experiment->metals;
  ASSERT_EQ(merged.GetCount(), 2);
  EXPECT_EQ(merged.GetAt(0).name, CStr(u"Platinum"));
  EXPECT_EQ(merged.GetAt(1).name, CStr(u"Nickel"));
  EXPECT_EQ(merged.GetAt(0).sto.GetItem(0).gas.GetMnemonic(), CStr(u"H2"));
  EXPECT_DOUBLE_EQ(merged.GetAt(0).sto.GetItem(0).factor, 2.0);
  EXPECT_FALSE(merged.GetAt(1).sto.HasItems());
}

}  // namespace

namespace {

// The user reports get the adsorptive file of each gas of the program that
// has one in the adsorptive folder, once per gas, whatever its letter case.
TEST(CGasDescriptionSet, AdsorptiveJsonOfEachGasWithAFile) {
  plat::testing::TempDir dir;
  CFileSubsystem files(CStr(u"Zadoravo"));
  plat::MakeDirs(dir.File("ads"));
  files.GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
  {
    // The family's own adsorptive record writes the file the set reads.
    CFlowChemAdsorptiveData he(CFileSpec::FromNative(dir.File("ads/He.ADP")), HRX_EDIT);
    EXPECT_EQ(320, he.GetTypeId());
    he.SetName(CStr(u"Helium"));
    he.SetMnemonic(CStr(u"He"));
    ASSERT_TRUE(he.SaveAs(CFileSpec()));
  }
  CGasDescriptionSet set;
  set.Add(GasDescription(CStr(u"Helium"), CStr(u"He"), 1.0, 1000.0));
  set.Add(GasDescription(CStr(u"helium"), CStr(u"HE"), 1.0, 1000.0));
  set.Add(GasDescription(CStr(u"Krypton"), CStr(u"Kr"), 2.0, 1000.0));
  set.Add(GasDescription::Default());
  std::vector<std::string> texts;
  set.GetAdsorptiveJson(texts);
  ASSERT_EQ(texts.size(), 1u) << "krypton has no file, the default gas is none";
  EXPECT_NE(texts[0].find("Helium"), std::string::npos) << texts[0];
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
}

}  // namespace
