#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/MSExperiment.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/FlowChemSampleFile.h"

namespace {

class ExperimentGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(FLOWCHEM_SUBSET_SAMPLE, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CFlowChemSample> Open(const std::string& name) {
    return std::unique_ptr<CFlowChemSample>(CreateFlowChemSample(Spec(name), HRX_EDIT, true));
  }
  // A sample the program wrote with `experiments` experiments and no links.
  std::unique_ptr<CFlowChemSample> Sample(const std::string& name, size_t experiments) {
    {
      auto s = Open(name);
      if (!s || !s->SaveAs(CFileSpec())) return nullptr;
    }
    zadtest::flowchem::SSampleContent c;
    c.experiments = experiments;
    c.points = 50;
    c.linkedToFirst = 0;
    if (!zadtest::flowchem::AddFlowChemData(dir.File(name), c)) return nullptr;
    return Open(name);
  }
  static CChemLibCollectedData* Data(CFlowChemSample& s) {
    return dynamic_cast<CChemLibCollectedData*>(s.GetCollectedData());
  }
  static CMSExperiment* Link(CChemLibCollectedData& d, size_t parent, double level) {
    return d.AddLinkedMassSpecExperiment({0, 1, 2, 3}, {}, {level, level + 1, level + 2, level + 3},
                                         d.GetExperiment(parent));
  }
  // The groups as (parent number or linked marker, first signal value).
  static std::vector<std::pair<int, double>> Walk(CChemLibCollectedData& d) {
    std::vector<std::pair<int, double>> out;
    const auto groups = d.BuildExperimentGroups();
  for (CExperiment* e : groups->Items()) {
      const auto& v = e->Recorded().channels[0].values;
      out.emplace_back(e->IsLinkedMassSpec() ? -1 : e->GetNumber(), v.empty() ? -1.0 : v[0]);
    }
    return out;
  }
  static std::vector<uint16_t> Ids(CChemLibCollectedData& d) {
    std::vector<uint16_t> ids;
    for (size_t k = 0; k < d.GetMassSpecExperimentCount(); ++k)
      ids.push_back(static_cast<uint16_t>(d.GetMassSpecExperiment(k)->GetTypeId()));
    return ids;
  }
  plat::testing::TempDir dir;
};

TEST_F(ExperimentGroupsTest, BlocksFollowTheirParentsAndIdsFollowPositions) {
  auto s = Sample("g.SMP", 3);
  ASSERT_TRUE(s);
  CChemLibCollectedData& d = *Data(*s);
  ASSERT_EQ(d.GetExperimentCount(), 3u);
  ASSERT_TRUE(Link(d, 0, 10) && Link(d, 0, 20) && Link(d, 2, 30) && Link(d, 2, 40) && Link(d, 2, 50));
  EXPECT_EQ(d.GetLinkedInsertIndex(d.GetExperiment(2)->GetGuid(), 0), 2);
  // One more for the first parent goes to position 2; the third's block moves.
  ASSERT_TRUE(Link(d, 0, 15));
  EXPECT_EQ(Ids(d), (std::vector<uint16_t>{1700, 1701, 1702, 1703, 1704, 1705}));
  // Parents' signals start at 0 in the fixture.
  EXPECT_EQ(Walk(d), (std::vector<std::pair<int, double>>{
                         {0, 0}, {-1, 10}, {-1, 20}, {-1, 15}, {1, 0}, {2, 0}, {-1, 30}, {-1, 40}, {-1, 50}}));
  d.RemoveLinkedMassSpecExperiment(*d.GetExperiment(2), 0);
  EXPECT_EQ(Ids(d), (std::vector<uint16_t>{1700, 1701, 1702, 1703, 1704}));
  // Each record answers the hub under its new id, and only under it.
  CHrxHub* hub = CHrxHub::Get();
  for (size_t k = 0; k < d.GetMassSpecExperimentCount(); ++k) {
    const CExperiment* ms = d.GetMassSpecExperiment(k);
    ASSERT_FALSE(ms->GetOwnKey().IsNull());
    EXPECT_EQ(ms->GetOwnKey().GetId(), ms->GetTypeId());
    EXPECT_TRUE(hub->IsRegistered(ms, ms->GetOwnKey()));
    if (k + 1 < d.GetMassSpecExperimentCount()) {
      EXPECT_FALSE(hub->IsRegistered(ms, CHrxKey(static_cast<EFMDataID>(ms->GetTypeId() + 1), ms->GetOwnKey().GetFile())));
    }
  }
  EXPECT_EQ(d.GetLinkCount(d.GetExperiment(2)->GetGuid()), 2);
  EXPECT_EQ(d.GetLinkedExperiments(d.GetExperiment(2))->GetCount(), 2u);
  // A parent of type 14 gives only its linked experiments.
  d.GetExperiment(2)->SetExperimentType(14);
  EXPECT_EQ(d.BuildExperimentGroups()->GetCount(), 1u + 3u + 1u + 2u);
  EXPECT_EQ(d.CountGroupedExperiments(*d.GetMassSpecExperiment(0)), 0);
  // Out-of-range removals change nothing.
  d.RemoveLinkedMassSpecExperiment(*d.GetExperiment(1), 0);
  d.RemoveLinkedMassSpecExperiment(*d.GetExperiment(2), 7);
  EXPECT_EQ(d.GetMassSpecExperimentCount(), 5u);
}

TEST_F(ExperimentGroupsTest, LinkedExperimentsSaveAndReopenTheSame) {
  std::vector<std::pair<int, double>> before;
  {
    auto s = Sample("m.SMP", 1);
    ASSERT_TRUE(s);
    CChemLibCollectedData& d = *Data(*s);
    for (double level : {1.0, 2.0, 3.0}) ASSERT_TRUE(Link(d, 0, level));
    before = Walk(d);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  std::string first;
  plat::ReadFile(dir.File("m.SMP"), first);
  {
    auto s = Open("m.SMP");
    ASSERT_TRUE(s && !s->IsDamaged());
    CChemLibCollectedData& d = *Data(*s);
    EXPECT_EQ(Walk(d), before);
    EXPECT_EQ(d.GetMassSpecExperiment(2)->Recorded().channels[0].times, (std::vector<uint32_t>{0, 1000, 2000, 3000}));
    EXPECT_EQ(d.GetMassSpecExperiment(2)->Recorded().channels[1].times, d.GetExperiment(0)->Recorded().channels[0].times);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  std::string second;
  plat::ReadFile(dir.File("m.SMP"), second);
  EXPECT_TRUE(first == second) << "the reopened sample was written differently";
  // Removing the parent takes its linked experiments and its link entry.
  {
    auto s = Open("m.SMP");
    CChemLibCollectedData& d = *Data(*s);
    const auto guid = d.GetExperiment(0)->GetGuid();
    d.RemoveExperiment(0);
    EXPECT_EQ(d.GetMassSpecExperimentCount(), 0u);
    EXPECT_EQ(d.GetLinkTable().count(guid), 0u);
    EXPECT_TRUE(d.BuildExperimentGroups()->Items().empty());
  }
}

TEST_F(ExperimentGroupsTest, AHundredAndFirstLinkIsRefused) {
  auto s = Sample("h.SMP", 1);
  ASSERT_TRUE(s);
  CChemLibCollectedData& d = *Data(*s);
  for (int k = 0; k < 100; ++k) ASSERT_TRUE(Link(d, 0, k)) << k;
  EXPECT_EQ(d.GetMassSpecExperiment(99)->GetTypeId(), 1799);
  EXPECT_EQ(Link(d, 0, 100), nullptr);
  EXPECT_EQ(d.GetMassSpecExperimentCount(), 100u);
  EXPECT_EQ(d.GetLinkCount(d.GetExperiment(0)->GetGuid()), 100);
}

}  // namespace

namespace {

// A linked mass-spectrometer experiment reads the reflux temperature its
// detector experiment recorded; on its own, its own channel.
TEST_F(ExperimentGroupsTest, LinkedExperimentReadsTheRefluxOfItsSource) {
  auto s = Sample("r.SMP", 2);
  ASSERT_TRUE(s);
  CChemLibCollectedData& d = *Data(*s);
  CExperiment* parent = d.GetExperiment(1);
  parent->Recorded().channels[8] = {{80, 90, 100}, {0, 60000, 120000}};
  CMSExperiment* ms = Link(d, 1, 0.5);
  ASSERT_TRUE(ms);
  ms->Recorded().channels[8] = {{20, 20}, {0, 120000}};
  std::vector<double> v, t;
  ms->GetRefluxTemperatureSeries(v, t, 0.5, 2.0);
  EXPECT_EQ(v, (std::vector<double>{90, 100}));
  EXPECT_EQ(t, (std::vector<double>{1.0, 2.0}));
  EXPECT_DOUBLE_EQ(ms->GetRefluxTemperatureAt(0.5), 85.0);
  std::vector<double> at;
  ms->GetRefluxTemperatureAtTimes(at, {1.0, 1.5});
  EXPECT_EQ(at, (std::vector<double>{90, 95}));
  CMSExperiment alone(nullptr, 0, 1700, 1);
  alone.Recorded().channels[8] = {{20, 30}, {0, 120000}};
  alone.GetRefluxTemperatureSeries(v, t, 0, 5);
  EXPECT_EQ(v, (std::vector<double>{20, 30}));
  EXPECT_DOUBLE_EQ(alone.GetRefluxTemperatureAt(1.0), 25.0);
}

}  // namespace
