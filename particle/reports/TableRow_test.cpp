#include "particle/reports/TableRow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "particle/CumulativeVsSize.h"
#include "particle/PartReportOptions.h"
#include "particle/ParticleScales.h"
#include "particle/ParticleSizeList.h"
#include "particle/PreparedData.h"

namespace {

using namespace NPartlib;

std::shared_ptr<CBasePreparedTestData> Prepared(const std::vector<double>& sizes, const std::vector<double>& values) {
  CCumulativeVsSize table(3);
  table.Assign(3, values, sizes);
  return CBasePreparedTestData::CreateFromTable(table, 1.0);
}

// Row options with every field the rows read set directly.
class CFixedRowOpt : public CRowOpt {
 public:
  explicit CFixedRowOpt(CPartReportOpt& owner, uint16_t trim = 0, uint16_t sorting = 0, uint16_t test = 10)
      : CRowOpt(owner), trim_(trim), sorting_(sorting), test_(test) {}
  uint16_t GetTrimUnchanged() const override { return trim_; }
  uint16_t GetSorting() const override { return sorting_; }
  uint16_t GetDistType() const override { return 3; }
  uint16_t GetTestSelection() const override { return test_; }

 private:
  uint16_t trim_, sorting_, test_;
};

std::vector<int> Indexes(std::unique_ptr<CTableRow> row) {
  std::vector<int> got;
  if (row) do {
      got.push_back(row->GetIndex());
    } while (row->Next());
  return got;
}

struct SChoiceScope {
  explicit SChoiceScope(int choice) : before(UnitSelection_Cumulative()->GetCurrent()) {
    UnitSelection_Cumulative()->Select(choice);
  }
  ~SChoiceScope() { UnitSelection_Cumulative()->Select(before); }
  int before;
};

TEST(TableRow, RowRangesAndTrimmingAsOneTable) {
  // One test with material between 2 and 8 µm only: flat below and above.
  CPreparedData data;
  data.AddTest(Prepared({1, 2, 4, 8, 16}, {1.0, 1.0, 0.6, 0.0, 0.0}));
  CPreparedData flat;
  flat.AddTest(Prepared({1, 2, 4}, {0.5, 0.5, 0.5}));
  CPartReportOpt owner;
  enum EKind { kSizes, kCumulative, kSieves, kGrid0, kGrid1, kGrid2 };
  const struct {
    const char* name;
    CPreparedData* data;
    EKind kind;
    std::vector<double> list;
    uint16_t trim, sorting;
    std::vector<int> rows;
  } cases[] = {
      {"empty sizes, untrimmed: one row", &data, kSizes, {}, 0, 0, {0}},
      {"empty sizes, trimmed: none", &data, kSizes, {}, 1, 0, {}},
      {"sizes untrimmed", &data, kSizes, {1, 2, 4, 8, 16}, 0, 0, {0, 1, 2, 3, 4}},
      {"sizes trimmed to the changing classes", &data, kSizes, {1, 2, 4, 8, 16}, 1, 0, {1, 2}},
      {"descending visits the same rows reversed", &data, kSizes, {1, 2, 4, 8, 16}, 1, 1, {2, 1}},
      {"no change anywhere: only the open row", &flat, kSizes, {1, 2, 4}, 1, 0, {2}},
      {"no change anywhere, untrimmed: every row", &flat, kSizes, {1, 2, 4}, 0, 0, {0, 1, 2}},
      {"cumulative list: every value, the last row open", &data, kCumulative, {0.9, 0.5, 0.0}, 0, 0, {0, 1, 2}},
      {"sieves trimmed: from the first class with material to the first empty class", &data, kSieves,
       {1, 2, 4, 8, 16}, 1, 0, {1, 2, 3}},
      {"grid mode 2 untrimmed: a row per point", &data, kGrid2, {}, 0, 0, {0, 1, 2, 3, 4}},
      {"grid mode 2 trimmed: the last point kept", &data, kGrid2, {}, 1, 0, {1, 2, 3, 4}},
      {"grid mode 0 trimmed: a row of no content each side", &data, kGrid0, {}, 1, 0, {0, 1, 2, 3}},
      {"grid mode 1 trimmed", &data, kGrid1, {}, 1, 0, {1, 2}},
  };
  for (const auto& c : cases) {
    CFixedRowOpt options(owner, c.trim, c.sorting);
    const CParticleSizeList sizes(c.list);
    const CCumulativeList values(c.list);
    std::unique_ptr<CTableRow> row;
    switch (c.kind) {
      case kSizes: row = CSizeRow::Create(*c.data, options, sizes); break;
      case kCumulative: row = CCumulativeRow::Create(*c.data, options, values); break;
      case kSieves: row = CSieveRow::Create(*c.data, options, sizes); break;
      case kGrid0: row = CStdClassRow::Create(*c.data, options, 0); break;
      case kGrid1: row = CStdClassRow::Create(*c.data, options, 1); break;
      case kGrid2: row = CStdClassRow::Create(*c.data, options, 2); break;
    }
    EXPECT_EQ(Indexes(std::move(row)), c.rows) << c.name;
  }
}

TEST(TableRow, BoundsAtTheEndsOfTheLists) {
  CPreparedData data;
  data.AddTest(Prepared({1, 2, 4, 8}, {1.0, 0.7, 0.2, 0.0}));
  CPartReportOpt owner;
  CFixedRowOpt options(owner);
  const CRowVariable high(1, 0), low(2, 0), cumulative(4, 0), frequency(5, 0);

  // An empty size list: one row of size 0 to 0.
  const CParticleSizeList none;
  auto row = CSizeRow::Create(data, options, none);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->GetValue(low, 10), 0.0);
  EXPECT_EQ(row->GetValue(high, 10), 0.0);

  // A cumulative list ending with 0: the last row has no width, at the top.
  const CCumulativeList values({0.7, 0.2, 0.0});
  row = CCumulativeRow::Create(data, options, values);
  ASSERT_TRUE(row);
  EXPECT_NEAR(row->GetValue(low, 10), 2.0, 1e-6);
  EXPECT_NEAR(row->GetValue(high, 10), 4.0, 1e-6);
  EXPECT_NEAR(row->GetValue(frequency, 10), 0.5, 1e-9);
  ASSERT_TRUE(row->Next());
  ASSERT_TRUE(row->Next());
  EXPECT_NEAR(row->GetValue(low, 10), 8.0, 1e-6);
  EXPECT_DOUBLE_EQ(row->GetValue(high, 10), row->GetValue(low, 10));
  EXPECT_DOUBLE_EQ(row->GetValue(frequency, 10), 0.0);
  EXPECT_FALSE(row->Next());

  // Grid mode 2: the last row sits on the last point.
  row = CStdClassRow::Create(data, options, 2);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(row->Next());
  EXPECT_DOUBLE_EQ(row->GetValue(low, 10), 8.0);
  EXPECT_DOUBLE_EQ(row->GetValue(high, 10), 8.0);
  EXPECT_DOUBLE_EQ(row->GetValue(cumulative, 10), 0.0);
}

TEST(TableRow, TestSelectionMeanSpreadAndMirroring) {
  // Three tests whose fraction coarser than 2 µm is 0.1, 0.2 and 0.6, in
  // slots 1, 3 and 4 (slots 0 and 2 empty).
  CPreparedData data;
  data.AddTest(nullptr);
  data.AddTest(Prepared({1, 2, 4}, {1.0, 0.1, 0.0}));
  data.AddTest(nullptr);
  data.AddTest(Prepared({1, 2, 4}, {1.0, 0.2, 0.0}));
  data.AddTest(Prepared({1, 2, 4}, {1.0, 0.6, 0.0}));
  CPartReportOpt owner;
  CFixedRowOpt options(owner);
  const CParticleSizeList sizes({2, 4});
  auto row = CSizeRow::Create(data, options, sizes);
  ASSERT_TRUE(row);
  const CRowVariable cumulative(4, 0), spread(4, 1), difference(6, 0);
  const struct {
    uint16_t test;
    double value;
  } picks[] = {{10, 0.3}, {8, 0.1}, {9, 0.6}, {3, 0.2}, {2, 0.1}, {7, 0.1}};
  for (const auto& p : picks) EXPECT_NEAR(row->GetValue(cumulative, p.test), p.value, 1e-9) << p.test;
  EXPECT_NEAR(row->GetValue(spread, 10), std::sqrt(7.0) / 10, 1e-9);
  EXPECT_EQ(row->GetTestCount(), 3);

  {
    // Fractions finer: a row shows the fraction finer than its high
    // diameter. The 4-2 µm row holds everything below 4 µm; the 2-1 µm row
    // the fraction finer than 2 µm, 0.9, 0.8 and 0.4, mirrored; its spread
    // is not.
    SChoiceScope finer(7);
    EXPECT_NEAR(row->GetCellValue(cumulative).GetValue(), 1.0, 1e-9);
    auto below = CSizeRow::Create(data, options, CParticleSizeList({1, 2}));
    ASSERT_TRUE(below);
    EXPECT_NEAR(below->GetCellValue(cumulative).GetValue(), 0.7, 1e-9);
    EXPECT_NEAR(below->GetCellValue(spread).GetValue(), std::sqrt(7.0) / 10, 1e-9);
    // No reference is loaded: the difference is the value itself, negated.
    EXPECT_NEAR(below->GetCellValue(difference).GetValue(), -0.3, 1e-9);
  }
  EXPECT_NEAR(row->GetCellValue(cumulative).GetValue(), 0.3, 1e-9);

  // One test: its spread is 0.
  CPreparedData one;
  one.AddTest(Prepared({1, 2, 4}, {1.0, 0.2, 0.0}));
  auto single = CSizeRow::Create(one, options, sizes);
  EXPECT_EQ(single->GetValue(spread, 10), 0.0);
}

TEST(TableRow, ValuesOfTheTransformedScales) {
  EXPECT_NEAR(RosinRammlerValue(0.00005), std::log10(4.0), 1e-12);
  EXPECT_NEAR(RosinRammlerValue(1.0), std::log10(std::log10(1.000010000100001)), 1e-12);
  EXPECT_NEAR(FractionToProbability(0.5).GetValue(), 0.0, 1e-12);
  EXPECT_NEAR(FractionToProbability(0.002).GetValue(), -2.88, 1e-9);
  EXPECT_DOUBLE_EQ(PhiSize(1000), 0.0);
  EXPECT_NEAR(PhiSize(250), 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(PhiSize(0), -20.0);

  // Stokes' law for a 10 µm particle of density 2 in a liquid of density 1
  // and viscosity 1; no velocity without a positive viscosity or a denser
  // sample.
  auto test = Prepared({1, 20}, {1.0, 0.0});
  CPreparedData data;
  data.AddTest(test);
  CPartReportOpt owner;
  CFixedRowOpt options(owner);
  const CParticleSizeList sizes({10, 20});
  auto row = CSizeRow::Create(data, options, sizes);
  CInterval interval(*row, test);
  const struct {
    double rs, rl, eta, v;
  } cases[] = {{2, 1, 1, 10.0 * 10 / 1e8 * 980 / 0.18}, {2, 1, 0, 0}, {1, 1, 1, 0}, {1, 2, 1, 0}};
  for (const auto& c : cases) {
    test->SetMaterial(c.rs, c.rl, c.eta);
    EXPECT_NEAR(interval.GetSettlingVelocity(10), c.v, 1e-12) << c.rs << " " << c.rl << " " << c.eta;
  }
  EXPECT_NEAR(10.0 * 10 / 1e8 * 980 / 0.18, 0.005444, 1e-6);
}

}  // namespace
