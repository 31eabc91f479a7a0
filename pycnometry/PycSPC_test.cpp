// SPC over pycnometer samples: the values of one sample file for the
// variables of a standard and of a foam series (a sample of the other kind
// gives none), the first-to-third run difference only from three runs on,
// the stored variable list with its type, the names and the removal of the
// variables of the other kind after the user's answer.
#include "pycnometry/PycSPC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "models/NumStats.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "reports/spc/SPCData.h"

using NPyc::CSPCVariable;
using NPyc::CSPCVarList;
using NPyc::CSampleZiri;

namespace {

constexpr const char16_t* kApp = u"Zadoravo";

class CAnsweringLog : public CLogUIInterface {
 public:
  int32_t answer = 0;
  int asked = 0;
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry&) override {}
  int32_t ShowMessage(const SLogEntry&, plat::Window*) override {
    ++asked;
    return answer;
  }
};

std::vector<std::shared_ptr<CBaseSPCVariable>> Variables(uint16_t first, uint16_t last) {
  std::vector<std::shared_ptr<CBaseSPCVariable>> v;
  for (uint16_t id = first; id <= last; ++id) v.push_back(std::make_shared<CSPCVariable>(id));
  return v;
}

class PycSPCTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(kApp));
    CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(kApp));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }

  // An analysed sample: runs of beads in helium (P2 per run), the third
  // excluded; technique 0 standard, else a foam analysis of a 2 cm cube.
  CFileSpec Write(const char* name, int technique, std::vector<float> p2, int excluded = -1) {
    const CFileSpec spec = Spec(name);
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    NPyc::CSampleInfoZiri& info = *s->GetPycSampleInfo();
    info.SetDescription(CStr(u"Beads"));
    info.SetSampleMass(12.5);
    info.Material.solidsDensity = 2.6;
    info.Material.liquidDensity = 1.0;
    info.Material.envelopeDensity = 1.5;
    info.Material.bulkDensity = 1.2;
    info.Geometry.cubeSide = 2.0;
    NPyc::SAnalCondZiriData& d = s->GetAnalysisCond()->Data();
    d.technique = NPyc::EAnalType(technique);
    d.numCycles = static_cast<uint16_t>(p2.size());
    d.resinDensity = 1.1;
    NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    c.SetTechnique(NPyc::EAnalType(technique));
    c.SetInsert(0, {CStr(u"Medium"), 12.0, 8.0});
    c.SetInsertChoice(0, 1);
    for (size_t i = 0; i < p2.size(); ++i)
      c.SetExpansionCycle(19.5f - 0.1f * static_cast<float>(i), p2[i], 0, 22.0f + static_cast<float>(i), 22.0f,
                          60u * static_cast<uint32_t>(i + 1), static_cast<int>(i) == excluded, static_cast<uint16_t>(i));
    s->SetStatus(1);
    EXPECT_TRUE(s->SaveAs(CFileSpec()));
    return spec;
  }
  std::unique_ptr<CSampleZiri> Read(const CFileSpec& spec) {
    return std::unique_ptr<CSampleZiri>(static_cast<CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_READER)));
  }

  plat::testing::TempDir dir;
};

TEST_F(PycSPCTest, AStandardSampleGivesItsValuesOverTheIncludedRuns) {
  const CFileSpec spec = Write("std.SMP", 0, {10.21f, 10.22f, 10.35f, 10.21f, 10.2f}, 2);
  std::unique_ptr<CSampleZiri> s = Read(spec);
  const std::vector<double> v = s->GetCycleVolumes();
  ASSERT_EQ(v.size(), 5u);
  CNumStats counted;
  for (size_t i : {0u, 1u, 3u, 4u}) counted.Add(v[i]);
  std::shared_ptr<CSPCData> r = NPyc::ComputePycSPCData(spec, Variables(100, 179), false);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->GetText(), u"Beads");
  auto value = [&](uint16_t id) { return r->GetValue(id); };
  EXPECT_DOUBLE_EQ(value(100).second, 12.5);
  EXPECT_DOUBLE_EQ(value(101).second, 2.6);
  EXPECT_DOUBLE_EQ(value(102).second, 1.0);
  EXPECT_DOUBLE_EQ(value(103).second, 1.5);
  EXPECT_DOUBLE_EQ(value(104).second, 1.2);
  EXPECT_DOUBLE_EQ(value(111).second, 5);
  EXPECT_DOUBLE_EQ(value(114).second, 12.0);
  EXPECT_DOUBLE_EQ(value(115).second, 8.0);
  // The excluded third run counts in no statistic; the four groups agree.
  for (uint16_t id : {116, 138, 145, 157}) EXPECT_NEAR(value(id).second, counted.Mean(), 1e-12) << id;
  for (uint16_t id : {117, 139, 146, 158}) EXPECT_NEAR(value(id).second, counted.StdDev(), 1e-12) << id;
  for (uint16_t id : {118, 140, 147, 159}) EXPECT_NEAR(value(id).second, counted.RelativeStdDev(), 1e-12) << id;
  CNumStats densities;
  for (size_t i : {0u, 1u, 3u, 4u}) densities.Add(12.5 / v[i]);
  EXPECT_NEAR(value(119).second, densities.Mean(), 1e-9);
  // Temperatures 22, 23, 25 and 26 (°C) of the counted runs.
  EXPECT_NEAR(value(134).second, 24.0, 1e-5);
  // Solids denser than the liquid: concentrations exist.
  EXPECT_TRUE(value(128).first);
  // Every id up to 170 that the sample allows, none past it.
  for (uint16_t id = 100; id <= 170; ++id)
    if (id != 131 && id != 132 && id != 133) {
      EXPECT_TRUE(value(id).first) << id;
    }
  EXPECT_EQ(value(131).first, s->ArePorosityResultsInRange());
  for (uint16_t id = 171; id <= 179; ++id) EXPECT_FALSE(value(id).first) << id;
}

// A run whose volume is not positive (its P2 too high for the cup) has
// failed: like an excluded run it counts in no statistic, so the density
// mean is that of the other runs, as on the report pages.
TEST_F(PycSPCTest, AFailedRunCountsInNoStatistic) {
  const CFileSpec spec = Write("failed.SMP", 0, {10.21f, 12.5f, 10.35f, 10.21f});
  std::unique_ptr<CSampleZiri> s = Read(spec);
  const std::vector<double> v = s->GetCycleVolumes();
  ASSERT_EQ(v.size(), 4u);
  ASSERT_LT(v[1], 0.0);
  CNumStats volumes, densities;
  for (size_t i : {0u, 2u, 3u}) {
    volumes.Add(v[i]);
    densities.Add(12.5 / v[i]);
  }
  std::shared_ptr<CSPCData> r = NPyc::ComputePycSPCData(spec, Variables(100, 179), false);
  ASSERT_TRUE(r);
  EXPECT_NEAR(r->GetValue(116).second, volumes.Mean(), 1e-12);
  EXPECT_NEAR(r->GetValue(119).second, densities.Mean(), 1e-9);
  EXPECT_NEAR(r->GetValue(120).second, densities.StdDev(), 1e-9);
}

TEST_F(PycSPCTest, AFoamSampleGivesItsValuesAndTheRunDifferenceOnlyFromThreeRuns) {
  const CFileSpec three = Write("foam3.SMP", 5, {10.2f, 10.3f, 10.4f});
  const CFileSpec two = Write("foam2.SMP", 5, {10.2f, 10.3f});
  std::shared_ptr<CSPCData> r3 = NPyc::ComputePycSPCData(three, Variables(100, 170), true);
  std::shared_ptr<CSPCData> r2 = NPyc::ComputePycSPCData(two, Variables(100, 170), true);
  std::unique_ptr<CSampleZiri> s = Read(three);
  const std::vector<double> v = s->GetCycleVolumes();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_DOUBLE_EQ(r3->GetValue(137).second, 1.1);
  // The resin of 12.5 g at 1.1 g/cm³ in a cube of 8 cm³.
  EXPECT_NEAR(r3->GetValue(142).second, 12.5 / 1.1, 1e-9);
  EXPECT_NEAR(r3->GetValue(143).second, 100 * (12.5 / 1.1) / 8.0, 1e-9);
  // The fill pressures of the first and third run, not their volumes.
  const std::vector<double> p1 = s->GetCycleData().p1;
  ASSERT_EQ(p1.size(), 3u);
  EXPECT_NEAR(r3->GetValue(168).second, p1[2] - p1[0], 1e-12);
  EXPECT_NEAR(r3->GetValue(169).second, (p1[2] - p1[0]) / 8.0 * 100, 1e-9);
  // The geometry's open- and closed-cell figures at the resin volume.
  EXPECT_NEAR(r3->GetValue(162).second, (8.0 - 12.5 / 1.1) / 8.0 * 100, 1e-9);
  EXPECT_NEAR(r3->GetValue(153).second, 2 * (12.5 / 1.1) - 8.0, 1e-9);
  EXPECT_NEAR(r3->GetValue(151).second, 8.0 - (2 * (12.5 / 1.1) - 8.0), 1e-9);
  for (uint16_t id = 100; id <= 170; ++id) {
    if (id == 103 || (id >= 131 && id <= 133)) continue;  // standard series only, but computed all the same
    if (id == 168 || id == 169) {
      EXPECT_FALSE(r2->GetValue(id).first) << id << ": two runs have no third";
      continue;
    }
    EXPECT_TRUE(r2->GetValue(id).first) << id;
  }
}

TEST_F(PycSPCTest, ASampleOfTheOtherKindOrWithoutDataGivesNothing) {
  const CFileSpec standard = Write("s.SMP", 0, {10.2f, 10.3f, 10.4f});
  const CFileSpec foam = Write("f.SMP", 1, {10.2f, 10.3f, 10.4f});
  struct SCase {
    CFileSpec file;
    bool foamSeries;
  };
  for (const SCase& c : {SCase{standard, true}, SCase{foam, false}, SCase{Spec("missing.SMP"), false}}) {
    std::shared_ptr<CSPCData> r = NPyc::ComputePycSPCData(c.file, Variables(100, 170), c.foamSeries);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->IsEmpty()) << c.file.GetFileName().ToUtf8();
    EXPECT_TRUE(r->GetText().IsEmpty());
  }
  {
    std::unique_ptr<CSampleZiri> s(static_cast<CSampleZiri*>(NPyc::CreatePycSample(standard, HRX_EDIT)));
    s->SetStatus(8);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  EXPECT_TRUE(NPyc::ComputePycSPCData(standard, Variables(100, 170), false)->IsEmpty());
}

TEST_F(PycSPCTest, TheListKeepsItsTypeAndItsVariablesAndIgnoresTheByteBefore) {
  CSPCVarList list;
  for (uint16_t id : {100, 116, 141}) EXPECT_TRUE(list.AddVariable(CSPCVariable(id)));
  EXPECT_FALSE(list.AddVariable(CSPCVariable(180))) << "no such variable";
  list.SetSPCType(NPyc::kSPCFoam);
  std::stringstream out;
  ASSERT_TRUE(list.Save(out));
  std::string bytes = out.str();
  // The type is the last u16; the byte before it is written as 1.
  ASSERT_GE(bytes.size(), 3u);
  EXPECT_EQ(bytes[bytes.size() - 3], 1);
  EXPECT_EQ(bytes[bytes.size() - 2], 1);
  EXPECT_EQ(bytes[bytes.size() - 1], 0);
  bytes[bytes.size() - 3] = 77;
  CSPCVarList back;
  std::stringstream in(bytes);
  ASSERT_TRUE(back.Load(in));
  EXPECT_TRUE(back.IsFoam());
  EXPECT_EQ(back.GetVariableIds(), (std::vector<uint16_t>{0, 100, 116, 141}));
  EXPECT_EQ(back.GetFamilyCode(), 7);
  back.Reset();
  EXPECT_EQ(back.GetSPCType(), NPyc::kSPCStandard);
  EXPECT_EQ(back.GetVariableIds(), (std::vector<uint16_t>{0}));
}

TEST_F(PycSPCTest, NamesComeFromTheirStringsWithTheUnit) {
  // 153 borrows the texts of 155: its table name is string 23555.
  EXPECT_EQ(CSPCVariable(153).GetName(0).ToUtf8().rfind(CStr(23555u).ToUtf8().substr(0, 10), 0), 0u);
  EXPECT_EQ(CSPCVariable(100).GetName(1), CStr(23400u));
  EXPECT_NE(CSPCVariable(100).GetName(0).Std().find(u"(g)"), std::u16string::npos) << CSPCVariable(100).GetName(0).ToUtf8();
  EXPECT_EQ(CSPCVariable(0).GetName(0), CStr(2101u));
  EXPECT_TRUE(CSPCVariable(999).GetName(0).IsEmpty());
  EXPECT_FALSE(CSPCVariable().AcceptsId(180));
  EXPECT_TRUE(CSPCVariable().AcceptsId(179));
}

TEST_F(PycSPCTest, TheOtherKindsVariablesGoOnlyWhenTheUserAgrees) {
  for (const int32_t answer : {0, 1}) {
    auto log = std::make_unique<CAnsweringLog>();
    CAnsweringLog* seen = log.get();
    log->answer = answer;
    ASSERT_EQ(SetLogUI(std::move(log)), 3);
    CSPCVarList list;
    for (uint16_t id : {100, 103, 131}) list.AddVariable(CSPCVariable(id));
    list.SetSPCType(NPyc::kSPCFoam);
    list.RemoveIncompatibleVariables();
    EXPECT_EQ(seen->asked, 1) << "asked once";
    if (answer == 0) {
      EXPECT_EQ(list.GetVariableIds(), (std::vector<uint16_t>{0, 100}));
      EXPECT_TRUE(list.IsFoam());
    } else {
      EXPECT_EQ(list.GetVariableIds(), (std::vector<uint16_t>{0, 100, 103, 131}));
      EXPECT_EQ(list.GetSPCType(), NPyc::kSPCStandard);
    }
    ResetLogFrontEndForTests();
  }
}

}  // namespace
