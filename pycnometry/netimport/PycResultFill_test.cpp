#include "pycnometry/netimport/PycResultFill.h"

#include <gtest/gtest.h>

#include <memory>

#include <rapidjson/pointer.h>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/netimport/RestJson.h"

using NPyc::CSampleZiri;

namespace {

class PycResultFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo"));
    std::string text;
    plat::ReadFile(plat::testing::SourceDir() + "/tests/data/netimport/result.json", text);
    ASSERT_TRUE(NRestImport::ParseJson(text, doc));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  std::unique_ptr<CSampleZiri> New(const char* name) {
    const CFileSpec spec = CFileSpec::FromNative(dir.File(name));
    return std::unique_ptr<CSampleZiri>(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
  }
  void Set(const char* pointer, const char* json) {
    rapidjson::Document v(&doc.GetAllocator());
    v.Parse(json);
    rapidjson::Pointer(pointer).Set(doc, v);
  }
  plat::testing::TempDir dir;
  rapidjson::Document doc;
};

}  // namespace

TEST_F(PycResultFillTest, TheResultReopensWithEveryValueWhereTheSampleKeepsIt) {
  {
    auto s = New("a.SMP");
    ASSERT_TRUE(s && s->IsValid());
    ASSERT_TRUE(NRestImport::FillPycSampleFromResult(s.get(), doc));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  auto s = New("a.SMP");
  ASSERT_TRUE(s && s->IsValid());
  const NPyc::CSampleInfoZiri& info = *s->GetPycSampleInfo();
  EXPECT_EQ(info.GetUserText(1), CStr(u"Alumina  lot 7 "));
  EXPECT_EQ(info.GetUserText(2), CStr(u"R. Ivo"));
  EXPECT_DOUBLE_EQ(info.GetMass().GetSampleMass(), 2.5);
  EXPECT_EQ(info.Geometry.computeVolume, NPyc::Entered);
  EXPECT_EQ(info.Geometry.shape, NPyc::Cylinder);
  EXPECT_EQ(info.Geometry.measureBy, NPyc::ByCellSizeAlt);
  EXPECT_DOUBLE_EQ(info.Geometry.cylinderLength, 3.5);
  EXPECT_DOUBLE_EQ(info.Geometry.cellSizeAlt, 0.3);
  EXPECT_EQ(info.Geometry.cylinderEndsExcluded, 2);

  const NPyc::SAnalCondZiriData& c = s->GetAnalysisCond()->Data();
  EXPECT_EQ(c.name, CStr(u"Alumina  lot 7 "));
  EXPECT_EQ(c.gas, CStr(u"He"));
  EXPECT_EQ(c.fillDirection, NPyc::SAnalCondZiriData::kFillReverse);
  EXPECT_EQ(c.endBy, NPyc::kEquilByTime);
  EXPECT_DOUBLE_EQ(c.runPrecisionTolerance, 0.05);
  EXPECT_DOUBLE_EQ(c.intervalTime, 30.0);
  EXPECT_TRUE(c.doPrePurges);
  EXPECT_EQ(c.technique, NPyc::kStandardAnalysis);

  const NPyc::CCollectedDataZiri& d = *s->GetPycCollectedData();
  EXPECT_TRUE(d.IsNetworkResult());
  ASSERT_EQ(d.GetCycleCount(), 3u);
  const CNumVector<float>& pressures1 = d.GetP1Pressures();
  EXPECT_EQ(std::vector<float>(pressures1.begin(), pressures1.end()), (std::vector<float>{19.5f, 19.6f, 19.4f}));
  EXPECT_EQ(d.GetP2Pressures()[1], 10.25f);
  EXPECT_EQ(d.GetP0Pressures()[2], 0.015f);
  const CNumVector<unsigned int>& times = d.GetCycleTimes();
  EXPECT_EQ(std::vector<uint32_t>(times.begin(), times.end()), (std::vector<uint32_t>{12, 25, 37}));
  const CNumVector<unsigned char>& excluded = d.GetExcludedFlags();
  EXPECT_EQ(std::vector<uint8_t>(excluded.begin(), excluded.end()), (std::vector<uint8_t>{1, 0, 0}));
  EXPECT_TRUE(d.GetRepeatP1Pressures().IsEmpty());
  // Forward-fill cell volume null: 1.0; the reverse fill is in force.
  EXPECT_DOUBLE_EQ(d.GetCalibration().cellVolumeForward, 1.0);
  EXPECT_DOUBLE_EQ(d.GetCalibration().expansionVolumeForward, 8.5);
  EXPECT_DOUBLE_EQ(d.GetCalibration().cellVolumeReverse, 11.25);
  EXPECT_DOUBLE_EQ(d.GetCalibration().thermalExpansion, 23.4e-6);
  EXPECT_TRUE(d.IsReverseFill());
  // SS with an explicit coefficient: the explicit one; an unknown material:
  // the "other" coefficient in µm/(m K).
  EXPECT_DOUBLE_EQ(d.GetCup().thermalExpansion, 2e-5);
  EXPECT_EQ(d.GetCup().name, CStr(u"Cup 10"));
  EXPECT_DOUBLE_EQ(d.GetInsertPart().thermalExpansion, 19e-6);
  EXPECT_DOUBLE_EQ(d.GetInsertPart().volume, 3.25);
  EXPECT_EQ(d.GetCellSize(), 10.0f);
  EXPECT_TRUE(d.IsTemperatureControlled());
  EXPECT_EQ(d.GetDriverName(), CStr(u"Zeze"));
  EXPECT_EQ(d.GetOrigin(), CStr(u"1042"));
  // Equilibration sets by kind: only the exact text "1" is a P1 set.
  EXPECT_EQ(d.GetP1EquilCount(), 1);
  EXPECT_EQ(d.GetP2EquilCount(), 1);
  auto stream = d.OpenEquilibrationStream();
  ASSERT_TRUE(stream);
  const NPyc::SEquilibrationSet p1 = NPyc::CCollectedDataZiri::ReadNextEquilibrationSet(stream, 1);
  ASSERT_TRUE(p1.valid);
  EXPECT_EQ(p1.pressures, (std::vector<float>{19.1f, 19.3f, 19.5f}));
  EXPECT_EQ(p1.time, 12u);
  EXPECT_EQ(s->GetStatusBits(), 1);
}

TEST_F(PycResultFillTest, PartCoefficientsFollowTheMaterialTable) {
  struct Case {
    const char* part;
    double want;
  } cases[] = {
      {R"({"name":"c","volume":1,"temperature":20,"material":"SS","other_expansion_um_per_mk":50})", 1.01e-5},
      {R"({"name":"c","volume":1,"temperature":20,"material":"Al","other_expansion_um_per_mk":50})", 2.34e-5},
      {R"({"name":"c","volume":1,"temperature":20,"material":"TC","other_expansion_um_per_mk":50})", 5.9e-6},
      {R"({"name":"c","volume":1,"temperature":20,"material":"ss","other_expansion_um_per_mk":50})", 50e-6},
      {R"({"name":"c","volume":1,"temperature":20,"material":"Al","other_expansion_um_per_mk":5,"thermal_expansion":3e-6})", 3e-6},
  };
  for (const Case& c : cases) {
    rapidjson::Document part;
    part.Parse(c.part);
    EXPECT_DOUBLE_EQ(NRestImport::ReadPycPartVolume(&part).thermalExpansion, c.want) << c.part;
  }
  const NPyc::SPycPartVolume none = NRestImport::ReadPycPartVolume(nullptr);
  EXPECT_EQ(none.volume, 0);
  EXPECT_EQ(none.temperature, 20);
}

TEST_F(PycResultFillTest, ARefusedDocumentLeavesTheSampleAsItWas) {
  struct Case {
    const char* pointer;
    const char* value;
  } cases[] = {
      {"/expansion/num", "4"},                                 // arrays hold 3
      {"/expansion/times", "[1000, 2000]"},                    // one array short
      {"/expansion/num", "-1"},
      {"/expansion/num", "999"},                               // past the cycles kept
      {"/equilibration_set/1/num_points", "3"},                // two pressures
      {"/equilibration_set/0/cycle", "3"},                     // no such cycle
      {"/expansion_repeat", R"({"num":2,"p1s":[1],"p2s":[1],"p0s":[1],"excludes":[0],"temp_anl_block":[1],"temp_valve_block":[1],"times":[1]})"},
      {"/mass", "\"heavy\""},                                  // the schema
      // Integers the schema admits but no instrument sends.
      {"/expansion/times/0", "18446744073709551615"},
      {"/expansion/excludes/1", "9223372036854775808"},
      {"/expansion/times/2", "-5"},
      {"/start_time", "99999999999"},
      {"/end_time", "-1"},
      {"/parameters/num_cycles", "70000"},
      {"/parameters/interval_time", "4294967296"},
      // Counts and cycles past 32 bits are not their low 32 bits.
      {"/equilibration_set/0/cycle", "4294967296"},
      {"/equilibration_set/1/cycle", "4294967297"},
      {"/equilibration_set/0/cycle", "-1"},
      {"/equilibration_set/1/num_points", "4294967298"},
      {"/equilibration_set/1/num_points", "-4294967294"},
      {"/expansion/num", "4294967299"},
      {"/expansion/num", "18446744073709551615"},
      {"/equilibration_set/0/cycle", "1.5"},
      // Numbers beyond what a balance, a thermometer or a gauge reads.
      {"/mass", "-1e308"},
      {"/mass", "-0.5"},
      {"/expansion/temp_anl_block/0", "1e308"},
      {"/calibration/temperature", "-300"},
      {"/parameters/cup/temperature", "1e308"},
      {"/expansion/p1s/1", "1e300"},
      {"/equilibration_set/0/pressures/0", "-1e300"},
  };
  std::string original;
  plat::ReadFile(plat::testing::SourceDir() + "/tests/data/netimport/result.json", original);
  for (const Case& c : cases) {
    ASSERT_TRUE(NRestImport::ParseJson(original, doc));
    Set(c.pointer, c.value);
    auto s = New("r.SMP");
    ASSERT_TRUE(s && s->IsValid());
    const CStr name = s->GetPycSampleInfo()->GetUserText(1);
    EXPECT_FALSE(NRestImport::FillPycSampleFromResult(s.get(), doc)) << c.pointer << " " << c.value;
    EXPECT_EQ(s->GetPycCollectedData()->GetCycleCount(), 0u);
    EXPECT_FALSE(s->GetPycCollectedData()->IsNetworkResult());
    EXPECT_EQ(s->GetPycSampleInfo()->GetUserText(1), name);
  }
}

TEST_F(PycResultFillTest, AStartTimePastTwentyThirtyEightKeepsItsDate) {
  Set("/start_time", "4000000000");
  Set("/end_time", "4000000900");
  auto s = New("t.SMP");
  ASSERT_TRUE(NRestImport::FillPycSampleFromResult(s.get(), doc));
  EXPECT_EQ(s->GetPycCollectedData()->GetStartTime().ToTime(), 4000000000);
  EXPECT_EQ(s->GetPycCollectedData()->GetEndTime().ToTime(), 4000000900);
}

TEST_F(PycResultFillTest, CodesAndDefaultsOfTheConditions) {
  Set("/parameters/do_pre_purges", "false");
  Set("/parameters/technique", "\"C\"");
  Set("/parameters/fill_direction", "\"Rx\"");
  Set("/instrument/kind", "\"H\"");
  rapidjson::Pointer("/gas").Set(doc, "N2");
  auto s = New("c.SMP");
  ASSERT_TRUE(NRestImport::FillPycSampleFromResult(s.get(), doc));
  const NPyc::SAnalCondZiriData& c = s->GetAnalysisCond()->Data();
  EXPECT_FALSE(c.doPrePurges);
  EXPECT_EQ(c.technique, 3);
  EXPECT_EQ(c.gas, CStr(u"N2"));
  // The conditions look at the first letter; the collected data at the whole text.
  EXPECT_EQ(c.fillDirection, NPyc::SAnalCondZiriData::kFillReverse);
  EXPECT_FALSE(s->GetPycCollectedData()->IsReverseFill());
  EXPECT_EQ(s->GetPycCollectedData()->GetCellSize(), 100.0f);
}
