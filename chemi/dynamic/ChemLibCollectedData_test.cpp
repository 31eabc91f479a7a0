#include "chemi/dynamic/ChemLibCollectedData.h"

#include <gtest/gtest.h>

#include <sstream>

#include "chemi/dynamic/ExperimentList.h"
#include "tests/FlowChemRecordBytes.h"

namespace {

using zadtest::flowchem::SCollected;

struct SVersionCase {
  uint8_t version;
  double pressure;      // the ambient pressure read, mmHg
  size_t gases;         // gas records: names only at 8 and 9, whole from 10
  bool fullComponents;  // the gases' own components (10)
  size_t links;         // link entries from 7 on
};

class CollectedDataVersions : public ::testing::TestWithParam<SVersionCase> {};

TEST_P(CollectedDataVersions, ReadThenSavedAsVersionTen) {
  const SVersionCase& c = GetParam();
  CChemLibCollectedData data(nullptr);
  std::istringstream is(zadtest::flowchem::CollectedData(SCollected{}, c.version), std::ios::binary);
  ASSERT_TRUE(data.Load(is)) << int(c.version);
  EXPECT_NEAR(data.GetAmbientPressure().GetValue(), c.pressure, 1e-9);
  EXPECT_DOUBLE_EQ(data.GetAmbientTemperature().GetValue(), 23.0);
  ASSERT_EQ(data.GetGasInfos().size(), c.gases);
  if (c.gases) {
    EXPECT_EQ(data.GetGasInfos()[1].name, CStr(u"N2O"));
    if (c.fullComponents) {
      EXPECT_EQ(data.GetGasInfos()[0].components.size(), 2u);
      EXPECT_DOUBLE_EQ(data.GetGasInfos()[0].components[1].percentage, 90.0);
      EXPECT_EQ(data.GetGasInfos()[0].components[1].massToCharge, 4);
      EXPECT_EQ(data.GetGasInfos()[1].components[0].massToCharge, 44);
    } else {
      // Names only: one component each, named after the gas's position.
      ASSERT_EQ(data.GetGasInfos()[1].components.size(), 1u);
      EXPECT_EQ(data.GetGasInfos()[1].components[0].name, CStr(u"Gas 2"));
      EXPECT_DOUBLE_EQ(data.GetGasInfos()[1].components[0].percentage, 100.0);
    }
  }
  EXPECT_EQ(data.GetLinkTable().size(), c.links);
  if (c.links) { EXPECT_EQ(data.GetLinkCount(CChemLibCollectedData::Guid{1}), 1); }
  EXPECT_EQ(data.GetExperimentList().GetStoredCount(), 2);

  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(data.Save(os));
  EXPECT_EQ(static_cast<uint8_t>(os.str()[0]), 10);
  CChemLibCollectedData again(nullptr);
  std::istringstream back(os.str(), std::ios::binary);
  ASSERT_TRUE(again.Load(back));
  EXPECT_NEAR(again.GetAmbientPressure().GetValue(), c.pressure, 1e-9);
  EXPECT_EQ(again.GetGasInfos().size(), c.gases);
  if (c.fullComponents) { EXPECT_EQ(again.GetGasInfos()[0].components[0].massToCharge, 28); }
}

// 14.696 psi reads as 760.00467 mmHg.
constexpr double kPsiRead = 14.696 * 51.71507;

INSTANTIATE_TEST_SUITE_P(AllVersions, CollectedDataVersions,
                         ::testing::Values(SVersionCase{1, kPsiRead, 0, false, 0}, SVersionCase{2, kPsiRead, 0, false, 0},
                                           SVersionCase{3, kPsiRead, 0, false, 0}, SVersionCase{4, kPsiRead, 0, false, 0},
                                           SVersionCase{5, kPsiRead, 0, false, 0}, SVersionCase{6, 14.696, 0, false, 0},
                                           SVersionCase{7, 14.696, 0, false, 2}, SVersionCase{8, 14.696, 2, false, 2},
                                           SVersionCase{9, 14.696, 2, false, 2}, SVersionCase{10, 14.696, 2, true, 2}),
                         [](const auto& info) { return "v" + std::to_string(info.param.version); });

TEST(CollectedDataVersions, PsiConversionValue) {
  EXPECT_NEAR(kPsiRead, 760.00467, 5e-6);
}

TEST(CollectedDataDamage, CountsPastTheEndAndCutBodiesFail) {
  SCollected c;
  std::string bytes = zadtest::flowchem::CollectedData(c, 10);
  // Cut anywhere inside the body: the read fails.
  for (size_t cut : {bytes.size() - 1, bytes.size() - 20, bytes.size() / 2}) {
    CChemLibCollectedData data(nullptr);
    std::istringstream is(bytes.substr(0, cut), std::ios::binary);
    EXPECT_FALSE(data.Load(is)) << cut;
  }
  // A gas count far larger than the bytes left.
  c.gases.clear();
  std::string noGases = zadtest::flowchem::CollectedData(c, 10);
  const std::string header = zadtest::flowchem::CollectedHeader();
  const size_t countAt = 1 + header.size() + 24;
  noGases[countAt] = '\xFF';
  noGases[countAt + 1] = '\xFF';
  noGases[countAt + 2] = '\xFF';
  noGases[countAt + 3] = '\x0F';
  CChemLibCollectedData data(nullptr);
  std::istringstream is(noGases, std::ios::binary);
  EXPECT_FALSE(data.Load(is));
}

// Experiment n is record 800 + n: a count past 170 would read the
// breakthrough gases (970 on) as experiments, in either list form.
TEST(CollectedDataDamage, ExperimentCountPastTheRecordIdsFails) {
  for (uint8_t version : {uint8_t(4), uint8_t(10)}) {
    for (uint16_t count : {uint16_t(170), uint16_t(171), uint16_t(65535)}) {
      SCOPED_TRACE(::testing::Message() << "version " << int(version) << " count " << count);
      SCollected c;
      c.experiments = count;
      // One link entry per experiment follows the list.
      c.links.assign(count, {{}, 0});
      CChemLibCollectedData data(nullptr);
      std::istringstream is(zadtest::flowchem::CollectedData(c, version), std::ios::binary);
      EXPECT_EQ(data.Load(is), count <= 170);
      if (count <= 170) {
        EXPECT_EQ(data.GetExperimentList().GetStoredCount(), count);
      }
    }
  }
}

}  // namespace
