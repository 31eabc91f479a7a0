#include "particle/PreparedData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "particle/CumulativeVsSize.h"
#include "particle/ParticleCollectedData.h"
#include "particle/TestData.h"
#include "particle/ParticleQuantities.h"

namespace {

using NPartlib::CBasePreparedTestData;
using NPartlib::CPreparedData;

std::shared_ptr<CBasePreparedTestData> Prepared(const std::vector<double>& sizes, const std::vector<double>& values,
                                                double x = 1.0, uint16_t basis = 3) {
  CCumulativeVsSize table(basis);
  table.Assign(basis, values, sizes);
  return CBasePreparedTestData::CreateFromTable(table, x);
}

TEST(PreparedData, FractionOfTheSampleLiftsTheCurveAndOnlyBetweenZeroAndOne) {
  const struct {
    double x;
    double atZero;
  } cases[] = {{0.8, 0.2}, {0.0, 0.0}, {1.0, 0.0}, {1.5, 0.0}};
  for (const auto& c : cases) {
    const auto t = Prepared({1, 2, 4}, {1.0, 0.5, 0.0}, c.x);
    EXPECT_DOUBLE_EQ(t->GetCumulative(3, 0), 1.0) << c.x;
    EXPECT_DOUBLE_EQ(t->GetCumulative(3, 2), c.atZero) << c.x;
  }
}

TEST(PreparedData, SizeAtCumulativeFollowsTheCurveAndItsFlatStretches) {
  // Sizes 1..32 µm, a flat stretch at 0.5 between 4 and 8 µm.
  const std::vector<double> sizes = {1, 2, 4, 8, 16, 32};
  const auto t = Prepared(sizes, {1.0, 1.0, 0.5, 0.5, 0.2, 0.0});
  const struct {
    double v;
    double size;
  } cases[] = {
      {0.5, std::sqrt(4.0 * 8.0)},  // the flat stretch: its ends' geometric mean
      {0.2, 16.0},                  // one stored point
      {1.0, 2.0},                   // at the top: where the curve starts to fall
      {1.2, 2.0},
      {0.0, 32.0},                  // at the bottom
  };
  for (const auto& c : cases) EXPECT_NEAR(t->SizeAtCumulative(3, c.v), c.size, 1e-9 * c.size) << c.v;
  // Between stored points the bisection lands where the curve has the value.
  const double s = t->SizeAtCumulative(3, 0.35);
  EXPECT_GT(s, 8.0);
  EXPECT_LT(s, 16.0);
  EXPECT_NEAR(t->InterpolateAtSize(3, s), 0.35, 1e-6);
  // Below the last value: the last point where the curve still falls.
  const auto tail = Prepared({1, 2, 4, 8}, {1.0, 0.6, 0.3, 0.3});
  EXPECT_DOUBLE_EQ(tail->SizeAtCumulative(3, 0.1), 4.0);
  EXPECT_TRUE(t->IsUniquelyReached(3, 0.35));
  EXPECT_FALSE(t->IsUniquelyReached(3, 0.5));

  // The values not reached exactly once are listed: the flat stretch at
  // 0.5, not 0.35 nor the ends 0 and 1.
  NPartlib::CPreparedData data;
  data.AddTest(t);
  const CStr note = data.FormatAmbiguousValues(NPartlib::kSelectFirst, 3, {0.35, 0.5, 0.0, 1.0});
  EXPECT_NE(note.Find(CStr(u"0.500")), -1) << note.ToUtf8();
  EXPECT_EQ(note.Find(CStr(u"0.350")), -1) << note.ToUtf8();
  EXPECT_TRUE(data.FormatAmbiguousValues(NPartlib::kSelectFirst, 3, {0.35, 0.2}).IsEmpty());
}

TEST(PreparedData, MassToNumberAndAreaByHandAndTheResults) {
  // Two classes of equal mass, geometric means √2 and √8 µm: numbers in the
  // ratio 8:1 and areas 2:1, so 1/9 and 1/3 of them are coarser than 2 µm.
  const auto t = Prepared({1, 2, 4}, {1.0, 0.5, 0.0});
  t->ComputeBasis(2);
  t->ComputeBasis(1);
  EXPECT_NEAR(t->GetCumulative(2, 1), 1.0 / 9.0, 1e-12);
  EXPECT_NEAR(t->GetCumulative(1, 1), 1.0 / 3.0, 1e-12);
  EXPECT_DOUBLE_EQ(t->GetCumulative(2, 0), 1.0);
  EXPECT_DOUBLE_EQ(t->GetFactorA(2), 1.0);

  const auto r = Prepared({1, 2, 4}, {1.0, 0.5, 0.0});
  r->ComputeResults(2.5, 0.0, false);
  const double s = 0.5 / std::sqrt(8.0) + 0.5 / std::sqrt(2.0);
  DPartSpecificArea area;
  ASSERT_TRUE(r->FindResult(area));
  EXPECT_NEAR(area.GetValue(), s * 6 / 2.5, 1e-12);
  DParticleSize top;
  ASSERT_TRUE(r->FindResult(top));
  EXPECT_DOUBLE_EQ(top.GetValue(), 4.0);
  // The area basis computed after the results carries the specific area as
  // its factor, the scaled value of the prepared data.
  CPreparedData data;
  data.AddTest(r);
  EXPECT_NEAR(data.GetScaledValue(0, 1, 0), s * 6 / 2.5, 1e-12);
  // No density, no specific amount (never an infinity).
  const auto none = Prepared({1, 2, 4}, {1.0, 0.5, 0.0});
  none->ComputeResults(0.0, 0.0, false);
  ASSERT_TRUE(none->FindResult(area));
  EXPECT_EQ(area.GetValue(), 0.0);
}

TEST(PreparedData, SelectorsAveragesAndSizeKinds) {
  CPreparedData data;
  data.AddTest(nullptr);
  data.AddTest(nullptr);
  data.AddTest(Prepared({1, 2, 4}, {1.0, 0.5, 0.0}));
  const struct {
    uint16_t selector;
    unsigned position;
  } resolve[] = {{8, 2}, {9, 2}, {5, 2}, {0, 2}, {2, 2}, {10, 10}};
  for (const auto& c : resolve) EXPECT_EQ(data.ResolveSelector(c.selector), c.position) << c.selector;
  EXPECT_EQ(CPreparedData().ResolveSelector(8), 0u);
  EXPECT_EQ(data.CountTests(), 1u);
  EXPECT_EQ(data.GetLastSizeCount(), 3u);

  // Three tests whose middle value is 0.1, 0.2 and 0.6: the average 0.3.
  CPreparedData three;
  for (double v : {0.1, 0.2, 0.6}) three.AddTest(Prepared({1, 2, 4}, {1.0, v, 0.0}));
  EXPECT_NEAR(three.GetCumulative(10, 3, 1), 0.3, 1e-15);
  EXPECT_NEAR(three.GetCumulative(9, 3, 1), 0.6, 1e-15);
  // Every test meets 0.2 once; the top value 1 is met by a whole stretch.
  EXPECT_TRUE(three.IsUniquelyReached(10, 3, 0.2));
  EXPECT_FALSE(three.IsUniquelyReached(10, 3, 1.0));
  for (auto& t : three.Tests()) t->ComputeResults(2.0, 0.0, false);
  DParticleSize top;
  ASSERT_TRUE(three.GetResult(10, top));
  EXPECT_DOUBLE_EQ(top.GetValue(), 4.0);

  const struct {
    int kind;
    double size;
    double want;
  } kinds[] = {{3, 1000, 0.0}, {3, 0, -20.0}, {3, 250, 2.0}, {1, 2, 3.14159265}, {0, 7, 7}};
  for (const auto& k : kinds) EXPECT_NEAR(data.ConvertSize(k.kind, k.size), k.want, 1e-12) << k.kind;
  EXPECT_EQ(data.ConvertSize(4, 10), 0.0);  // no viscosity
  data.GetTest(2)->SetMaterial(2.65, 0.997, 0.89);
  EXPECT_NEAR(data.ConvertSize(4, 10), 1e-6 * 1.653 * 980 / (0.89 * 0.18), 1e-15);
  // A size of 0 has no decade: the amount over -1e20.
  const auto zero = Prepared({0, 2, 4}, {1.0, 0.5, 0.0});
  EXPECT_DOUBLE_EQ(zero->GetFrequency(3, 0), 0.5 / -1e20);
}

TEST(PreparedData, MergedTablesJoinTheTestBelowTheTablesFirstSize) {
  // A test of mass median 5 µm at the standard classes, a coarse table from
  // 50 to 200 µm holding the last 30 %.
  NPartlib::CVedezeTestData test;
  const std::vector<double>& classes = CStdClasses40PerDecade::Shared().Values();
  for (unsigned k = 0; k < classes.size(); ++k) {
    const double z = std::log(classes[k] / 5.0) / std::log(2.0);
    test.GetReduced().SetCumulativeAt(k, DCumulativeValue(0.5 * std::erfc(z / std::sqrt(2.0))));
  }
  for (uint16_t option : {0, 1}) {
    SCOPED_TRACE(option);
    CMergeData merge;
    merge.MergeOption = option;
    merge.GetTable().Assign(3, {0.3, 0.1, 0.0}, {50.0, 100.0, 200.0});
    const auto t = CBasePreparedTestData::CreateMerged(test, merge);
    EXPECT_EQ(t->IsMerged(), option == 1);
    const unsigned n = t->GetCount();
    ASSERT_GT(n, 3u);
    EXPECT_DOUBLE_EQ(t->GetSize(n - 1), 200.0);
    EXPECT_DOUBLE_EQ(t->GetSize(n - 3), 50.0);
    EXPECT_LT(t->GetSize(n - 4), 50.0);
    EXPECT_NEAR(t->GetCumulative(3, 0), 1.0, 1e-6);
    EXPECT_NEAR(t->GetCumulative(3, n - 1), 0.0, 1e-12);
    for (unsigned i = 0; i + 1 < n; ++i) {
      EXPECT_LT(t->GetSize(i), t->GetSize(i + 1)) << i;
      EXPECT_GE(t->GetCumulative(3, i) + 1e-12, t->GetCumulative(3, i + 1)) << i;
    }
    // Without the merge option the table keeps its values and the test meets
    // it at its first.
    if (option == 0) {
      EXPECT_DOUBLE_EQ(t->GetCumulative(3, n - 3), 0.3);
      EXPECT_DOUBLE_EQ(t->GetCumulative(3, n - 2), 0.1);
      EXPECT_NEAR(t->GetCumulative(3, n - 4), 0.3, 0.01);
    }
  }
  CEnteredData entered;
  entered.GetTable().Assign(3, {1.0, 0.4, 0.0}, {1.0, 2.0, 4.0});
  const auto e = CBasePreparedTestData::CreateFromEntered(entered);
  EXPECT_EQ(e->GetOrigin(), 1);
  EXPECT_DOUBLE_EQ(e->GetCumulative(3, 1), 0.4);
}

}  // namespace
