#include "particle/reports/SizeIntervalSeries.h"
#include "particle/ParticleQuantities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "particle/PreparedData.h"
#include "particle/VedezeSample.h"
#include "platform/testing/TestSupport.h"
#include "tests/ParticleSampleFile.h"

namespace {

using namespace NPartlib;

const std::vector<double> kSisSizes = {5, 10, 20, 40, 80};

TEST(SizeIntervalSeries, ModesGiveTheirIntervalCountsAndWithoutDataEveryValueIsNotANumber) {
  CSizeIntervalSeries s;
  s.Init(kSisSizes, 0, nullptr);
  const std::pair<int, int> cases[] = {{0, 3}, {1, 4}, {2, 5}, {3, 5}};
  for (const auto& [mode, count] : cases) {
    s.Build(mode, false);
    EXPECT_EQ(s.GetIntervalCount(), count) << mode;
  }
  s.Build(1, true);
  // Reversed, interval 0 is the last of the stored order.
  EXPECT_EQ(s.GetBoundary(0, 0), 40.0);
  EXPECT_EQ(s.GetBoundary(3, 0), 5.0);
  EXPECT_TRUE(std::isnan(s.GetValue(0, 3, false)));
  EXPECT_TRUE(std::isnan(s.GetValue(0, 3, true)));
}

TEST(SizeIntervalSeries, ValuesAreTheAmountsInTheIntervalsAndTheCumulativeAtTheirBoundaries) {
  plat::testing::TempDir dir;
  const std::string path = dir.File("quartz.SMP");
  ASSERT_TRUE(zadtest::WriteParticleSample(path, "Quartz 3"));
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    CVedezeSample sample(CFileSpec::FromNative(path), HRX_READER);
    sample.InitAfterCreate(true);
    ASSERT_FALSE(sample.IsReadFailed());
    std::unique_ptr<CPreparedData> data = sample.PrepareData();
    ASSERT_TRUE(data);
    CSizeIntervalSeries s;
    s.Init(kSisSizes, 0, data.get());
    s.Build(2, false);
    // The extra boundary is the test's top size.
    EXPECT_GT(s.GetBoundary(s.GetIntervalCount(), 0), 80.0);
    const double sigma = std::log(2.0);
    for (int i = 0; i < 4; ++i) {
      const double a = zadtest::LogNormalCoarser(kSisSizes[i], 12.0, sigma);
      const double b = zadtest::LogNormalCoarser(kSisSizes[i + 1], 12.0, sigma);
      EXPECT_NEAR(s.GetValue(i, 3, false), a - b, 2e-3) << i;
      EXPECT_NEAR(s.GetValue(i, 3, true), a, 2e-3) << i;
    }
    EXPECT_NEAR(s.GetBoundary(1, 3), -std::log2(10.0 / 1000.0), 1e-9);
    EXPECT_NEAR(s.GetBoundary(1, 2), M_PI * 1000.0 / 6.0, 1e-6);
    // As quantities: a boundary in its size kind's format, a value in the
    // format of its basis and amount kind.
    const TFormattedNumeric<double> phi = s.GetBoundaryQuantity(1, 3);
    EXPECT_EQ(&phi.GetFmt(), &NPartlib::PhiSizeFmt());
    EXPECT_NEAR(phi.GetValue(), -std::log2(10.0 / 1000.0), 1e-9);
    const TFormattedNumeric<double> share = s.GetValueQuantity(0, 3, 1, false);
    EXPECT_EQ(&share.GetFmt(), &NPartlib::CumulativeValueFmt());
    EXPECT_DOUBLE_EQ(share.GetValue(), s.GetValue(0, 3, false));
    EXPECT_EQ(&s.GetValueQuantity(0, 1, 2, false).GetFmt(), &NPartlib::AmountFmt(1, 2, false));
    const int before = UnitSelection_Cumulative()->GetCurrent();
    UnitSelection_Cumulative()->Select(7);
    EXPECT_NEAR(s.GetValue(1, 3, true), 1.0 - zadtest::LogNormalCoarser(10.0, 12.0, sigma), 2e-3);
    UnitSelection_Cumulative()->Select(before);

    // The average of the tests: the extra boundary is the average of their
    // top sizes, so the open last interval holds what lies above the last
    // size, the average of the tests' fractions coarser than 80 um.
    for (const int mode : {2, 3}) {
      SCOPED_TRACE(mode);
      CSizeIntervalSeries avg;
      avg.Init(kSisSizes, kSelectAverage, data.get());
      avg.Build(mode, false);
      ASSERT_EQ(avg.GetIntervalCount(), 5);
      double tops = 0, above = 0;
      for (unsigned k = 0; k < 3; ++k) {
        CSizeIntervalSeries one;
        one.Init(kSisSizes, static_cast<uint16_t>(k), data.get());
        one.Build(mode, false);
        tops += one.GetBoundary(one.GetIntervalCount(), 0) / 3;
        above += zadtest::LogNormalCoarser(80.0, zadtest::kParticleMedians[k], sigma) / 3;
      }
      EXPECT_GT(avg.GetBoundary(avg.GetIntervalCount(), 0), 80.0);
      EXPECT_DOUBLE_EQ(avg.GetBoundary(avg.GetIntervalCount(), 0), tops);
      EXPECT_NEAR(avg.GetValue(4, 3, false), above, 2e-3);
    }
  }
  CFileManager::Destroy();
}

}  // namespace
